/*
 * Plays the race from what the scene shows at each call, keeping no state between calls. While
 * raceOver is 0 it taps the jump button when a live obstacle comes close ahead of the player's
 * sensor. After that it waits for the result panel and taps its next button.
 */
#include "platform/autoplay/RacePlan.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/UiButton.h"
#include "platform/autoplay/Gesture.h"
#include "platform/autoplay/SceneLook.h"
#include "scenes/activities/View6.h"

namespace pd {

namespace {

constexpr float kJumpAhead = 70.0f;  // design units between sensor and obstacle when jumping

}  // namespace

void RacePlan::plan(View6& s, PlanTools& tools) {
    Gesture& g = tools.gesture;
    if (s.isLeaving()) return;
    if (s.raceOver != 0) {
        if (!SceneLook::isSettled(s.resultPanel) || s.rematchButton->getOpacity() != View6::kLive ||
            !SceneLook::isShown(s.panelNextButton, 20.0f)) {
            return;
        }
        tools.doing = "the result panel's next button";
        g.pause(1.0f);
        g.tap(SceneLook::centre(s.panelNextButton));
        g.pause(1.0f);
        return;
    }
    // A jump in progress or a button that is not live queues nothing; the next call measures the
    // gaps again.
    if (s.jumpButton->getOpacity() != View6::kLive || s.isJumping) return;
    tools.doing = "racing: jumping the obstacles";
    const float front = SceneLook::centre(s.playerSensor).x;
    for (int k = 1; k <= View6::kObstacles; ++k) {
        const Sprite* obstacle = s.playerObstacle(k);
        if (obstacle->getOpacity() != View6::kLive) continue;
        const float gap = SceneLook::centre(obstacle).x - front;
        // With the sensor at x 200, an obstacle at 260 leaves a gap of 60 and triggers the jump.
        // One at 280 is still too far at 80, and one at 190 is already behind.
        if (gap > 0.0f && gap < kJumpAhead) {
            g.tap(SceneLook::centre(s.jumpButton));
            return;
        }
    }
}

std::string RacePlan::progressOf(const View6& s) const {
    int passed = 0;
    for (int k = 1; k <= View6::kObstacles; ++k) {
        passed += s.playerObstacle(k)->getOpacity() != View6::kLive ? 1 : 0;
        passed += s.rivalObstacle(k)->getOpacity() != View6::kLive ? 1 : 0;
    }
    return " " + std::to_string(s.countValue) + "," + std::to_string(passed) + "," + std::to_string(s.raceOver);
}

}  // namespace pd
