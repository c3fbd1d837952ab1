// KitchenPlan: the autoplay's plan for the feeding: the food the puppy wishes for, read off
// its thought bubble, to the puppy's mouth, five times; then the next button. It remembers
// nothing of its own. Game thread only.
#pragma once

#include <string>

#include "platform/autoplay/ScreenPlan.h"

class View2;

namespace pd {

class KitchenPlan final : public PlanFor<View2> {
protected:
    void plan(View2& scene, PlanTools& tools) override;
    /// Which wish of the meal the puppy is at.
    std::string progressOf(const View2& scene) const override;
};

}  // namespace pd
