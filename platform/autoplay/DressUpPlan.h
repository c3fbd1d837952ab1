// DressUpPlan: the autoplay's plan for the dress-up: one item of each category in turn, the
// wardrobe's page turned where the category is on the other one; the first locked item met is
// asked for by a watched video and worn once it opens, or given up for another after a while
// without the reward; then the next button. Game thread only.
#pragma once

#include <string>

#include "platform/autoplay/ScreenPlan.h"

class View4;

namespace pd {

class DressUpPlan final : public PlanFor<View4> {
protected:
    void plan(View4& scene, PlanTools& tools) override;
    /// The categories dressed, the one open, and what the puppy wears.
    std::string progressOf(const View4& scene) const override;

private:
    int dressed_ = 0;             // categories dressed, in order from the first
    int openCategory_ = 0;        // the category whose items are shown, 0 before one is opened
    bool unlockAsked_ = false;    // a locked item was tapped, which asks for a video
    bool popupAnswered_ = false;  // yes was tapped on the video popup
    int askedItem_ = 0;           // the locked item asked for, worn once its badge goes; 0: none
    double askedAt_ = 0.0;        // the game clock when yes was tapped, seconds
};

}  // namespace pd
