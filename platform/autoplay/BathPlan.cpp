#include "platform/autoplay/BathPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/scene/Sprite.h"
#include "platform/autoplay/Gesture.h"
#include "platform/autoplay/SceneLook.h"
#include "scenes/activities/View3.h"
#include "scenes/activities/View3Layout.h"
#include "state/Globals.h"

namespace pd {

namespace {

constexpr float kAbove = 740.0f;    // design y above the puppy's head, where the tweezers travel
constexpr float kBelow = 190.0f;    // design y below the paws, where the cutter travels
constexpr float kSlow = 10.0f;      // design units a frame near the fur
constexpr int kBrushStrokes = 130;  // moves over the teeth in one go (they take 102)

/// Where the finger goes so that the tool's working end, `offset` layout units from the
/// finger, lies on `target`.
Vec2 fingerFor(const View3& s, const Node* target, Vec2 offset) {
    const Vec2 at = SceneLook::centreIn(&s, target);
    return SceneLook::onScreen(&s, at - Vec2{offset.x * SCALE_RATIO_X, offset.y * SCALE_RATIO_Y});
}

bool isUsable(const Sprite* tool) { return tool && tool->isVisible() && tool->getOpacity() == View3::kLive; }

// Moves the held finger over every spot, always to the nearest one left (as a child scrubs
// round the puppy, not in table order), then lifts it and looks before the next move.
void sweepNearestFirst(Gesture& g, std::vector<Vec2> spots) {
    while (!spots.empty()) {
        const Vec2 at = g.finger();
        auto nearest = std::min_element(spots.begin(), spots.end(), [at](Vec2 a, Vec2 b) {
            return std::hypot(a.x - at.x, a.y - at.y) < std::hypot(b.x - at.x, b.y - at.y);
        });
        g.moveTo(*nearest, 14.0f);
        spots.erase(nearest);
    }
    g.release();
    g.pause(kThinkPause);
}

}  // namespace

void BathPlan::plan(View3& s, PlanTools& tools) {
    Gesture& g = tools.gesture;
    std::string& doing = tools.doing;
    if (s.isLeaving()) return;
    switch (s.stage) {
        case View3::kStageTapOn:
        case View3::kStageTapOff: {
            const int wanted = s.stage == View3::kStageTapOn ? View3::kLive : View3::kTapClosable;
            if (s.isTouchLocked || s.tap->getOpacity() != wanted) return;
            doing = s.stage == View3::kStageTapOn ? "opening the tap" : "closing the tap";
            g.tap(SceneLook::centre(s.tap));
            g.pause(kThinkPause);
            return;
        }
        case View3::kStageToy: {
            if (s.isTouchLocked) return;
            std::vector<int> shown;
            for (int i = 0; i < View3::kToys; ++i) {
                if (SceneLook::isShown(s.panelToys[i], 10.0f) && SceneLook::isSettled(s.panelToys[i]))
                    shown.push_back(i);
            }
            if (shown.empty() || !SceneLook::isSettled(s.panel)) return;
            const int last = static_cast<int>(shown.size()) - 1;
            const int toy = shown[static_cast<size_t>(SceneLook::pick(tools.random, 0, last))];
            doing = "a toy into the water";
            g.drag(SceneLook::centre(s.panelToys[toy]), SceneLook::centre(s.floatingToy));
            g.pause(kThinkPause);
            return;
        }
        case View3::kStagePluck: pluck(s, g, doing); return;
        case View3::kStageBrush: brush(s, g, doing); return;
        case View3::kStageClip: clip(s, g, doing); return;
        case View3::kStageSoap: soap(s, g, doing); return;
        case View3::kStageShower: rinse(s, g, doing); return;
        default:
            doing = "the next button";
            SceneLook::tapNext(s, g);
            return;
    }
}

void BathPlan::pluck(View3& s, Gesture& g, std::string& doing) {
    using View3Layout::kTweezersTip;
    if (s.draggingTweezers && s.dragSprite->getTag() != View3::kHoldingNothing) {
        // Holding a plucked item where the finger left it: on to the dish, which slides in.
        if (!SceneLook::isSettled(s.plate)) return;
        doing = "laying the item on the dish";
        g.press(SceneLook::centre(s.dragSprite));
        const Vec2 dish = fingerFor(s, s.plateSpot, kTweezersTip);
        g.moveTo(dish);
        for (int i = 0; i < 6; ++i) g.moveOnce(dish + Vec2{i % 2 == 0 ? 3.0f : -3.0f, 0.0f});
        g.release();
        g.pause(kThinkPause);
        return;
    }
    if (s.isTouchLocked || !isUsable(s.tweezers)) return;
    // The highest item still in the fur, reached from above the head so the tip meets it first.
    const Sprite* best = nullptr;
    float highest = -std::numeric_limits<float>::max();
    auto consider = [&](Sprite* const* targets, const int* done, int count) {
        for (int i = 0; i < count; ++i) {
            if (done[i] != 0) continue;
            const float y = SceneLook::centre(targets[i]).y;
            if (y > highest) {
                highest = y;
                best = targets[i];
            }
        }
    };
    consider(s.hairBallTargets, s.hairBallDone, View3::kHairBalls);
    consider(s.leafTargets, s.leafDone, View3::kLeaves);
    if (!best) return;
    const Vec2 finger = fingerFor(s, best, kTweezersTip);
    const Vec2 from = SceneLook::centre(s.tweezers);
    doing = "plucking the fur with the tweezers";
    g.press(from);
    g.moveTo({from.x, kAbove});
    g.moveTo({finger.x, kAbove});
    g.moveTo(finger, kSlow);
    g.release();
    g.pause(kThinkPause);
}

void BathPlan::brush(View3& s, Gesture& g, std::string& doing) {
    if (s.isTouchLocked || !isUsable(s.toothbrush)) return;
    const Vec2 teeth = fingerFor(s, s.teethDirt, View3Layout::kBrushHead);
    doing = "brushing the teeth";
    g.press(SceneLook::centre(s.toothbrush));
    g.moveTo(teeth);
    for (int i = 0; i < kBrushStrokes; ++i)
        g.moveOnce(teeth + Vec2{std::sin(static_cast<float>(i) * 0.9f) * 5.0f, 0.0f});
    g.release();
    g.pause(kThinkPause);
}

void BathPlan::clip(View3& s, Gesture& g, std::string& doing) {
    if (s.isTouchLocked || !isUsable(s.cutter)) return;
    // The lowest claw still long, reached from below the paws so the jaws meet it first.
    const Sprite* best = nullptr;
    float lowest = std::numeric_limits<float>::max();
    for (int i = 0; i < View3::kClawsPerPaw; ++i) {
        for (Sprite* spot : {s.nailSpotsA[i], s.nailSpotsB[i]}) {
            if (spot->getOpacity() != View3::kLive) continue;
            const float y = SceneLook::centre(spot).y;
            if (y < lowest) {
                lowest = y;
                best = spot;
            }
        }
    }
    if (!best) return;
    const Vec2 finger = fingerFor(s, best, View3Layout::kCutterJaws);
    doing = "clipping a claw";
    g.press(SceneLook::centre(s.cutter));
    g.moveTo({finger.x, std::min(kBelow, finger.y)});
    g.moveTo(finger, kSlow);
    g.release();
    g.pause(kThinkPause);
}

void BathPlan::soap(View3& s, Gesture& g, std::string& doing) {
    if (s.isTouchLocked || !isUsable(s.soap)) return;
    doing = "lathering with the soap";
    g.press(SceneLook::centre(s.soap));
    // Over every bubble's place still bare, nearest first.
    std::vector<Vec2> spots;
    for (int i = 0; i < View3::kBubbles; ++i) {
        if (s.foamBubbles[i]->getOpacity() == View3::kLive) spots.push_back(SceneLook::centre(s.foamSpots[i]));
    }
    sweepNearestFirst(g, std::move(spots));
}

void BathPlan::rinse(View3& s, Gesture& g, std::string& doing) {
    if (s.isTouchLocked || !isUsable(s.shower)) return;
    doing = "rinsing with the shower";
    g.press(SceneLook::centre(s.shower));
    // The shower stays above the tub's rim: the lowest bubbles are reached from there.
    const float lowest = SceneLook::onScreen(&s, {0.0f, View3Layout::kShowerLowest * SCALE_RATIO_Y}).y + 1.0f;
    std::vector<Vec2> spots;
    for (int i = 0; i < View3::kBubbles; ++i) {
        if (s.foamBubbles[i]->getOpacity() != View3::kTapped) continue;
        Vec2 finger = fingerFor(s, s.foamSpots[i], View3Layout::kShowerHead);
        finger.y = std::max(finger.y, lowest);
        spots.push_back(finger);
    }
    sweepNearestFirst(g, std::move(spots));
}

std::string BathPlan::progressOf(const View3& s) const {
    return " " + std::to_string(s.pluckCount) + "," + std::to_string(s.cutCount) + "," + std::to_string(s.foamCount);
}

}  // namespace pd
