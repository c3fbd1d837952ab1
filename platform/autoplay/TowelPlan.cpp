/*
 * Presses on the towel, then moves the held finger one step per call towards the nearest visible
 * drop, lets go once the scene is dry and finally taps the next button.
 */
#include "platform/autoplay/TowelPlan.h"

#include <cmath>
#include <limits>

#include "engine/scene/Sprite.h"
#include "platform/autoplay/Gesture.h"
#include "platform/autoplay/SceneLook.h"
#include "scenes/activities/TowelView.h"

namespace pd {

void TowelPlan::plan(TowelView& s, PlanTools& tools) {
    Gesture& g = tools.gesture;
    if (s.isLeaving()) return;
    if (s.draggingTowel) {
        if (s.isDry()) {
            g.release();
            g.pause(kThinkPause);
            return;
        }
        // The drops run down the fur: the towel goes after the nearest one still there.
        const Vec2 at = g.finger();
        float best = std::numeric_limits<float>::max();
        // Starting from the finger's own position means that with no drop visible the move goes
        // nowhere.
        Vec2 to = at;
        for (int n = 1; n <= TowelView::kDrops; ++n) {
            if (!s.waterDrops[n] || !s.waterDrops[n]->isVisible()) continue;
            const Vec2 drop = SceneLook::centre(s.waterDrops[n]);
            const float d = std::hypot(drop.x - at.x, drop.y - at.y);
            if (d < best) {
                best = d;
                to = drop;
            }
        }
        const float step = Gesture::kDragStep;
        // With a step of 10, a drop 40 away gives a factor of 0.25, a quarter of the way. A drop
        // within one step is reached exactly, which also avoids dividing by a distance of zero.
        g.moveOnce(best <= step ? to : at.lerp(to, step / best));
        return;
    }
    if (s.isDry()) {
        tools.doing = "the next button";
        SceneLook::tapNext(s, g);
        return;
    }
    if (s.isTouchLocked || !s.towel->isVisible()) return;
    tools.doing = "rubbing the drops away";
    g.press(SceneLook::centre(s.towel));
}

std::string TowelPlan::progressOf(const TowelView& s) const { return " " + std::to_string(s.wipedCount); }

}  // namespace pd
