// TowelPlan: the autoplay's plan for the towel drying: the towel held down and moved after the
// nearest drop still on the fur until it is dry; then the next button. It remembers nothing
// of its own. Game thread only.
#pragma once

#include <string>

#include "platform/autoplay/ScreenPlan.h"

class TowelView;

namespace pd {

class TowelPlan final : public PlanFor<TowelView> {
protected:
    void plan(TowelView& scene, PlanTools& tools) override;
    /// Drops wiped away.
    std::string progressOf(const TowelView& scene) const override;
};

}  // namespace pd
