// RoomPlan: the autoplay's plan for the room: rubbish into the bin, clothes into the basket,
// things to their places, the stains mopped, then the next button. It remembers nothing of its
// own: the room's counters say where it is. Game thread only.
#pragma once

#include <string>

#include "platform/autoplay/ScreenPlan.h"

class View1;

namespace pd {

class RoomPlan final : public PlanFor<View1> {
protected:
    void plan(View1& scene, PlanTools& tools) override;
    /// Rubbish, clothes and things put away, and what is left of the stains.
    std::string progressOf(const View1& scene) const override;
};

}  // namespace pd
