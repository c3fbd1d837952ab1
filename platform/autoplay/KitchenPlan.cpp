/*
 * Makes at most one feeding gesture per call, reading the scene afresh: a wish of 0 leads to the
 * next button, and otherwise the wished food is dragged to the mouth once its bubble has come to
 * rest.
 */
#include "platform/autoplay/KitchenPlan.h"

#include "engine/scene/Sprite.h"
#include "platform/autoplay/Gesture.h"
#include "platform/autoplay/SceneLook.h"
#include "scenes/activities/View2.h"

namespace pd {

void KitchenPlan::plan(View2& s, PlanTools& tools) {
    Gesture& g = tools.gesture;
    if (s.isLeaving()) return;
    const int wanted = s.wantedFood();
    // Zero has to return here, because below this point wanted is used as an index into s.foods.
    if (wanted == 0) {
        tools.doing = "the next button";
        SceneLook::tapNext(s, g);
        return;
    }
    // The wish is read off the thought bubble once it has grown.
    if (s.isTouchLocked || !s.foods[wanted]->isVisible() || !SceneLook::isShown(s.thoughtBubble, 20.0f) ||
        !SceneLook::isSettled(s.thoughtBubble)) {
        return;
    }
    tools.doing = "the wished food to the mouth";
    g.drag(SceneLook::centre(s.foods[wanted]), SceneLook::centre(s.mouthZone));
    g.pause(kThinkPause);
}

std::string KitchenPlan::progressOf(const View2& s) const { return " " + std::to_string(s.wantIndex); }

}  // namespace pd
