/*
 * Tidies the room one task per call, with the scene's counters choosing the stage: rubbish,
 * clothes, things, then stains. The first three stages return even when no sprite is open to drag,
 * so a later stage cannot start before the earlier counter is full. A stain is mopped by one
 * queued press, a run of small moves and a release.
 */
#include "platform/autoplay/RoomPlan.h"

#include <cmath>

#include "engine/scene/Sprite.h"
#include "platform/autoplay/Gesture.h"
#include "platform/autoplay/SceneLook.h"
#include "scenes/activities/View1.h"
#include "scenes/activities/View1Layout.h"
#include "state/Globals.h"

namespace pd {

namespace {

constexpr float kMopStroke = 9.0f;  // design units of each scrubbing move about a stain
constexpr int kMopScrubs = 64;      // moves over one stain per stroke (a stain takes 47)

// The first of `count` sprites from index 1 that is visible and not done.
template <class Done>
int firstOpen(Sprite* const* sprites, const Done* done, int count) {
    // The arrays are used from index 1, which leaves 0 free to mean that none is open; the callers
    // test the result directly as a condition. Null sprites are passed over.
    for (int n = 1; n <= count; ++n) {
        if (done[n] == 0 && sprites[n] && sprites[n]->isVisible()) return n;
    }
    return 0;
}

}  // namespace

void RoomPlan::plan(View1& s, PlanTools& tools) {
    Gesture& g = tools.gesture;
    if (s.isLeaving()) return;
    if (s.moppedCount == View1::kDirts) {
        // The tidy room stays locked: only the next button answers.
        tools.doing = "the next button";
        SceneLook::tapNext(s, g);
        return;
    }
    if (s.isTouchLocked) return;
    const Vec2 bin = SceneLook::centre(s.dropZone);
    if (s.dustCount < View1::kDusts) {
        if (const int n = firstOpen(s.dusts, s.dustDone, View1::kDusts)) {
            tools.doing = "rubbish into the bin";
            g.drag(SceneLook::centre(s.dusts[n]), bin);
            g.pause(kThinkPause);
        }
        return;
    }
    if (s.clothCount < View1::kClothes) {
        if (const int n = firstOpen(s.clothes, s.clothDone, View1::kClothes)) {
            tools.doing = "clothes into the basket";
            g.drag(SceneLook::centre(s.clothes[n]), bin);
            g.pause(kThinkPause);
        }
        return;
    }
    if (s.itemCount < View1::kItems) {
        if (const int n = firstOpen(s.roomItems, s.itemDone, View1::kItems)) {
            tools.doing = "things to their places";
            // Things are paired with their places by index, whereas rubbish and clothes share the
            // one drop zone.
            g.drag(SceneLook::centre(s.roomItems[n]), SceneLook::centre(s.itemPlaces[n]));
            g.pause(kThinkPause);
        }
        return;
    }
    if (s.moppedCount < View1::kDirts) {
        int n = 1;
        while (n <= View1::kDirts && s.dirtDone[n] != 0) ++n;
        // The index runs past kDirts when all stains are marked done but the counter is not yet
        // full. The mop must be at rest because the press is aimed at where it is now.
        if (n > View1::kDirts || !SceneLook::isSettled(s.mop)) return;
        // The mop's head sits down-left of the finger: the finger goes up-right of the stain.
        const Vec2 stain = SceneLook::centreIn(&s, s.dirts[n]);
        const Vec2 head{View1Layout::kMopHead.x * SCALE_RATIO_X, View1Layout::kMopHead.y * SCALE_RATIO_Y};
        // The offset is added in the layer's space, where the stain was measured, and only the sum
        // is converted to a screen point.
        const Vec2 finger = SceneLook::onScreen(&s, stain + head);
        tools.doing = "mopping a stain";
        g.press(SceneLook::centre(s.mop));
        g.moveTo(finger, 12.0f);
        for (int i = 1; i <= kMopScrubs; ++i) {
            const float a = static_cast<float>(i) * 0.7f;
            // Each move turns 0.7 radians around a flattened ellipse, 9 units to the side and 5.4
            // up or down, so 64 moves make about seven turns. The first lands roughly 6.9 across
            // and 3.5 up from the finger's starting point.
            g.moveOnce(finger + Vec2{std::cos(a) * kMopStroke, std::sin(a) * kMopStroke * 0.6f});
        }
        g.release();
        g.pause(kThinkPause);
    }
}

std::string RoomPlan::progressOf(const View1& s) const {
    int stains = 0;
    // Opacities are summed instead of counting finished stains, so a stain that has only partly
    // faded already changes the key.
    for (int n = 1; n <= View1::kDirts; ++n) stains += s.dirts[n] ? s.dirts[n]->getOpacity() : 0;
    return " " + std::to_string(s.dustCount) + std::to_string(s.clothCount) + std::to_string(s.itemCount) +
           std::to_string(stains);
}

}  // namespace pd
