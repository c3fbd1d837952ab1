// RacePlan: the autoplay's plan for the race: a jump a little before each of the player's
// obstacles, then the result panel's next button. It remembers nothing of its own. Game
// thread only.
#pragma once

#include <string>

#include "platform/autoplay/ScreenPlan.h"

class View6;

namespace pd {

class RacePlan final : public PlanFor<View6> {
protected:
    void plan(View6& scene, PlanTools& tools) override;
    /// The countdown, the obstacles passed on both tracks, and whether the race is over.
    std::string progressOf(const View6& scene) const override;
};

}  // namespace pd
