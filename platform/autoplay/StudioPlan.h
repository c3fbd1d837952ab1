// StudioPlan: the autoplay's plan for the photo studio: the backdrop the puppy asks for, the
// camera once the buttons have slid away, the photo looked at and closed, the first one shared;
// two photos, then the next button. Game thread only.
#pragma once

#include <string>

#include "platform/autoplay/ScreenPlan.h"

class View5;

namespace pd {

class StudioPlan final : public PlanFor<View5> {
protected:
    void plan(View5& scene, PlanTools& tools) override;
    /// The backdrop asked for, the photos saved, and whether one shows.
    std::string progressOf(const View5& scene) const override;

private:
    int photos_ = 0;              // photos taken on this visit
    bool backdropRight_ = false;  // the asked-for backdrop was tapped; the camera comes next
    bool shared_ = false;         // a photo of this visit was shared
    double backdropAt_ = 0.0;     // the game clock when the backdrop was tapped, seconds
};

}  // namespace pd
