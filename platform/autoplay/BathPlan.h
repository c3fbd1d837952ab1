// BathPlan: the autoplay's plan for the bath, stage by stage: the tap on and off, a toy into
// the water, the tweezers over every hair ball and leaf and onto the dish, the toothbrush over
// the teeth, the cutter up to each claw, the soap over every bubble's place and the shower
// over every lathered one; then the next button. It remembers nothing of its own: the bath's
// stage and counters say where it is. Game thread only.
#pragma once

#include <string>

#include "platform/autoplay/ScreenPlan.h"

class View3;

namespace pd {

class BathPlan final : public PlanFor<View3> {
protected:
    void plan(View3& scene, PlanTools& tools) override;
    /// Hair balls plucked, claws cut, bubbles lathered.
    std::string progressOf(const View3& scene) const override;

private:
    static void pluck(View3& scene, Gesture& gesture, std::string& doing);
    static void brush(View3& scene, Gesture& gesture, std::string& doing);
    static void clip(View3& scene, Gesture& gesture, std::string& doing);
    static void soap(View3& scene, Gesture& gesture, std::string& doing);
    static void rinse(View3& scene, Gesture& gesture, std::string& doing);
};

}  // namespace pd
