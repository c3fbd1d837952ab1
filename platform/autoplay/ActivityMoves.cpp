#include "platform/autoplay/ActivityMoves.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "state/Globals.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "platform/autoplay/Gesture.h"
#include "platform/autoplay/SceneLook.h"
#include "scenes/activities/TowelView.h"
#include "scenes/activities/View1.h"
#include "scenes/activities/View1Layout.h"
#include "scenes/activities/View2.h"
#include "scenes/activities/View4.h"
#include "scenes/activities/View5.h"
#include "scenes/activities/View6.h"
#include "engine/scene/UiButton.h"

namespace pd {

namespace {

constexpr float kThinkPause = 0.4f;   // seconds a child looks before the next move
constexpr float kMopStroke = 9.0f;    // design units of each scrubbing move about a stain
constexpr int kMopScrubs = 64;        // moves over one stain per stroke (a stain takes 47)
constexpr float kJumpAhead = 70.0f;   // design units between sensor and obstacle when jumping
constexpr float kLookAtPhoto = 0.8f;  // seconds the child looks at a photo before a button
constexpr double kRewardPatience = 8.0;  // seconds a child waits for a video's reward
constexpr double kCameraWait = 1.5;   // seconds from a right backdrop until the camera is tapped

// The first of `count` sprites from index 1 that is visible and not done.
template <class Done>
int firstOpen(Sprite* const* sprites, const Done* done, int count) {
    for (int n = 1; n <= count; ++n) {
        if (done[n] == 0 && sprites[n] && sprites[n]->isVisible()) return n;
    }
    return 0;
}

}  // namespace

// --- Room ------------------------------------------------------------------------------------

void ActivityMoves::room(View1& s, Gesture& g, Visit& visit) {
    if (s.isLeaving()) return;
    if (s.moppedCount == View1::kDirts) {
        // The tidy room stays locked: only the next button answers.
        visit.doing = "the next button";
        SceneLook::tapNext(s, g);
        return;
    }
    if (s.isTouchLocked) return;
    const Vec2 bin = SceneLook::centre(s.dropZone);
    if (s.dustCount < View1::kDusts) {
        if (const int n = firstOpen(s.dusts, s.dustDone, View1::kDusts)) {
            visit.doing = "rubbish into the bin";
            g.drag(SceneLook::centre(s.dusts[n]), bin);
            g.pause(kThinkPause);
        }
        return;
    }
    if (s.clothCount < View1::kClothes) {
        if (const int n = firstOpen(s.clothes, s.clothDone, View1::kClothes)) {
            visit.doing = "clothes into the basket";
            g.drag(SceneLook::centre(s.clothes[n]), bin);
            g.pause(kThinkPause);
        }
        return;
    }
    if (s.itemCount < View1::kItems) {
        if (const int n = firstOpen(s.roomItems, s.itemDone, View1::kItems)) {
            visit.doing = "things to their places";
            g.drag(SceneLook::centre(s.roomItems[n]), SceneLook::centre(s.itemPlaces[n]));
            g.pause(kThinkPause);
        }
        return;
    }
    if (s.moppedCount < View1::kDirts) {
        int n = 1;
        while (n <= View1::kDirts && s.dirtDone[n] != 0) ++n;
        if (n > View1::kDirts || !SceneLook::isSettled(s.mop)) return;
        // The mop's head sits down-left of the finger: the finger goes up-right of the stain.
        const Vec2 stain = SceneLook::centreIn(&s, s.dirts[n]);
        const Vec2 head{View1Layout::kMopHead.x * SCALE_RATIO_X, View1Layout::kMopHead.y * SCALE_RATIO_Y};
        const Vec2 finger = SceneLook::onScreen(&s, stain + head);
        visit.doing = "mopping a stain";
        g.press(SceneLook::centre(s.mop));
        g.moveTo(finger, 12.0f);
        for (int i = 1; i <= kMopScrubs; ++i) {
            const float a = static_cast<float>(i) * 0.7f;
            g.moveOnce(finger + Vec2{std::cos(a) * kMopStroke, std::sin(a) * kMopStroke * 0.6f});
        }
        g.release();
        g.pause(kThinkPause);
    }
}

// --- Kitchen ---------------------------------------------------------------------------------

void ActivityMoves::kitchen(View2& s, Gesture& g, Visit& visit) {
    if (s.isLeaving()) return;
    const int wanted = s.wantedFood();
    if (wanted == 0) {
        visit.doing = "the next button";
        SceneLook::tapNext(s, g);
        return;
    }
    // The wish is read off the thought bubble once it has grown.
    if (s.isTouchLocked || !s.foods[wanted]->isVisible() || !SceneLook::isShown(s.thoughtBubble, 20.0f) ||
        !SceneLook::isSettled(s.thoughtBubble)) {
        return;
    }
    visit.doing = "the wished food to the mouth";
    g.drag(SceneLook::centre(s.foods[wanted]), SceneLook::centre(s.mouthZone));
    g.pause(kThinkPause);
}

// --- Towel -----------------------------------------------------------------------------------

void ActivityMoves::towel(TowelView& s, Gesture& g, Visit& visit) {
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
        g.moveOnce(best <= step ? to : at.lerp(to, step / best));
        return;
    }
    if (s.isDry()) {
        visit.doing = "the next button";
        SceneLook::tapNext(s, g);
        return;
    }
    if (s.isTouchLocked || !s.towel->isVisible()) return;
    visit.doing = "rubbing the drops away";
    g.press(SceneLook::centre(s.towel));
}

// --- Dress-up --------------------------------------------------------------------------------

void ActivityMoves::dressUp(View4& s, Gesture& g, Visit& visit, std::mt19937& random) {
    if (s.isLeaving()) return;
    // visit.done: categories dressed; visit.flag: an unlock asked for; visit.flag2: the popup answered.
    if (s.videoPopup && SceneLook::isShown(s.videoPopup, 20.0f)) {
        if (!SceneLook::isSettled(s.videoPopup) || visit.flag2) return;
        visit.doing = "yes to the video";
        visit.flag2 = true;
        visit.markedAt = Director::instance().getTotalTime();
        g.pause(kThinkPause);
        g.tap(SceneLook::centre(s.popupYesButton));
        g.pause(kThinkPause);
        return;
    }
    if (s.isTouchLocked) return;
    const int category = visit.done + 1;
    if (category > View4::kCategories) {
        visit.doing = "the next button";
        SceneLook::tapNext(s, g);
        return;
    }
    Sprite* button = s.categoryButtons[category];
    if (!SceneLook::isShown(button, 20.0f)) {
        // The category is on the other page: its arrow is the lit one.
        Sprite* arrow = category > 3 ? s.pageDownArrow : s.pageUpArrow;
        if (arrow->getOpacity() != View4::kLive || !SceneLook::isSettled(button)) return;
        visit.doing = "turning the wardrobe's page";
        g.tap(SceneLook::centre(arrow));
        g.pause(kThinkPause);
        return;
    }
    if (!SceneLook::isSettled(button)) return;
    Sprite* const* items = s.itemButtons[category];
    if (visit.target != category) {
        if (!SceneLook::isShown(items[1], 20.0f) || !SceneLook::isSettled(items[1])) {
            visit.doing = "opening a wardrobe category";
            g.tap(SceneLook::centre(button));
            g.pause(kThinkPause);
            return;
        }
        visit.target = category;
    }
    if (!SceneLook::isSettled(items[1]) || !SceneLook::isSettled(items[View4::kItems])) return;
    if (visit.flag && !visit.flag2) return;  // the popup is on its way
    // The first locked item of the visit is asked for by video; once open it is worn.
    std::vector<int> open, locked;
    for (int n = 1; n <= View4::kItems; ++n) (s.lockBadges[category][n]->isVisible() ? locked : open).push_back(n);
    if (!visit.flag && !locked.empty()) {
        visit.flag = true;
        visit.flag2 = false;
        visit.step = locked.front();
        visit.doing = "a locked item: asking for a video";
        g.tap(SceneLook::centre(items[locked.front()]));
        g.pause(kThinkPause);
        return;
    }
    if (visit.step != 0 && s.lockBadges[category][visit.step]->isVisible()) {
        // No reward (the video failed or was closed): a child soon picks something else.
        visit.doing = "waiting for the video's reward";
        if (Director::instance().getTotalTime() - visit.markedAt < kRewardPatience) return;
        visit.step = 0;
    }
    if (visit.step == 0 && open.empty()) return;  // every item locked: the watchdog will say so
    int item = visit.step;
    if (item == 0) item = open[static_cast<size_t>(SceneLook::pick(random, 0, static_cast<int>(open.size()) - 1))];
    visit.step = 0;
    visit.doing = "dressing the puppy";
    g.tap(SceneLook::centre(items[item]));
    g.pause(kThinkPause);
    ++visit.done;
    visit.target = 0;
}

// --- Photo studio ----------------------------------------------------------------------------

void ActivityMoves::studio(View5& s, Gesture& g, Visit& visit) {
    if (s.isLeaving()) return;
    // visit.done: photos taken; visit.flag: the backdrop is right; visit.flag2: a photo shared.
    if (s.isPhotoMode()) {
        if (!s.isPhotoShown || !SceneLook::isSettled(s.photoFrame)) return;
        g.pause(kLookAtPhoto);
        if (!visit.flag2) {
            visit.flag2 = true;
            visit.doing = "sharing the photo";
            g.tap(SceneLook::centre(s.shareButton));
            g.pause(kLookAtPhoto);
        }
        visit.doing = "closing the photo";
        g.tap(SceneLook::centre(s.closeButton));
        g.pause(kThinkPause);
        return;
    }
    if (visit.done >= 2) {
        visit.doing = "the next button";
        SceneLook::tapNext(s, g);
        return;
    }
    if (visit.flag) {
        // The camera pulses while it waits; it is tapped once the buttons have slid away.
        const double since = Director::instance().getTotalTime() - visit.markedAt;
        if (!s.cameraButton->isVisible() || since < kCameraWait || s.cameraButton->getOpacity() != View5::kLive ||
            !SceneLook::isOnScreen(SceneLook::centre(s.cameraButton))) {
            return;
        }
        visit.doing = "taking a photo";
        visit.flag = false;
        ++visit.done;
        g.tap(SceneLook::centre(s.cameraButton));
        g.pause(kThinkPause);
        return;
    }
    if (s.isTouchLocked || !SceneLook::isShown(s.requestBubble, 20.0f) || !SceneLook::isSettled(s.requestBubble)) return;
    const int wanted = s.bgOrder[s.requestIndex];
    if (wanted < 1 || wanted > View5::kBackgrounds || !SceneLook::isSettled(s.bgButtons[wanted])) return;
    visit.doing = "the backdrop the puppy asks for";
    visit.flag = true;
    visit.markedAt = Director::instance().getTotalTime();
    g.tap(SceneLook::centre(s.bgButtons[wanted]));
    g.pause(kThinkPause);
}

// --- Race ------------------------------------------------------------------------------------

void ActivityMoves::race(View6& s, Gesture& g, Visit& visit) {
    if (s.isLeaving()) return;
    if (s.raceOver != 0) {
        if (!SceneLook::isSettled(s.resultPanel) || s.rematchButton->getOpacity() != View6::kLive ||
            !SceneLook::isShown(s.panelNextButton, 20.0f)) {
            return;
        }
        visit.doing = "the result panel's next button";
        g.pause(1.0f);
        g.tap(SceneLook::centre(s.panelNextButton));
        g.pause(1.0f);
        return;
    }
    if (s.jumpButton->getOpacity() != View6::kLive || s.isJumping) return;
    visit.doing = "racing: jumping the obstacles";
    const float front = SceneLook::centre(s.playerSensor).x;
    for (int k = 1; k <= View6::kObstacles; ++k) {
        const Sprite* obstacle = s.playerObstacle(k);
        if (obstacle->getOpacity() != View6::kLive) continue;
        const float gap = SceneLook::centre(obstacle).x - front;
        if (gap > 0.0f && gap < kJumpAhead) {
            g.tap(SceneLook::centre(s.jumpButton));
            return;
        }
    }
}

}  // namespace pd
