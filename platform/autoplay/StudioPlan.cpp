/*
 * Steps through the studio using the plan's own members together with the scene's state: tap the
 * wanted backdrop, wait, tap the camera, then look at the photo and close it. The photo branch is
 * tested before the count of photos, so the second photo is closed before the next button is
 * tried.
 */
#include "platform/autoplay/StudioPlan.h"

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/UiButton.h"
#include "platform/autoplay/Gesture.h"
#include "platform/autoplay/SceneLook.h"
#include "scenes/activities/View5.h"
#include "state/Globals.h"

namespace pd {
namespace {

constexpr float kLookAtPhoto = 0.8f;  // seconds the child looks at a photo before a button
constexpr double kCameraWait = 1.5;   // seconds from a right backdrop until the camera is tapped

}  // namespace

void StudioPlan::plan(View5& s, PlanTools& tools) {
    Gesture& g = tools.gesture;
    if (s.isLeaving()) return;
    if (s.isPhotoMode()) {
        if (!s.isPhotoShown || !SceneLook::isSettled(s.photoFrame)) return;
        g.pause(kLookAtPhoto);
        if (!shared_) {
            // Set as the tap is queued, so later photos are only closed. Sharing and closing are
            // queued in the same call, in that order.
            shared_ = true;
            tools.doing = "sharing the photo";
            g.tap(SceneLook::centre(s.shareButton));
            g.pause(kLookAtPhoto);
        }
        tools.doing = "closing the photo";
        g.tap(SceneLook::centre(s.closeButton));
        g.pause(kThinkPause);
        return;
    }
    if (photos_ >= 2) {
        tools.doing = "the next button";
        SceneLook::tapNext(s, g);
        return;
    }
    if (backdropRight_) {
        // The camera pulses while it waits; it is tapped once the buttons have slid away.
        const double since = Director::instance().getTotalTime() - backdropAt_;
        // A backdrop tapped at 10.0 s on the game clock keeps the camera untouched until 11.5 s,
        // even if it is already live and on the screen.
        if (!s.cameraButton->isVisible() || since < kCameraWait || s.cameraButton->getOpacity() != View5::kLive ||
            !SceneLook::isOnScreen(SceneLook::centre(s.cameraButton))) {
            return;
        }
        tools.doing = "taking a photo";
        // Cleared along with queuing the tap, so a later call cannot tap the camera again until
        // another backdrop has been chosen.
        backdropRight_ = false;
        ++photos_;
        g.tap(SceneLook::centre(s.cameraButton));
        g.pause(kThinkPause);
        return;
    }
    if (s.isTouchLocked || !SceneLook::isShown(s.requestBubble, 20.0f) || !SceneLook::isSettled(s.requestBubble))
        return;
    const int wanted = s.bgOrder[s.requestIndex];
    // The range test must stay ahead of the isSettled call, which uses wanted as an index into
    // bgButtons.
    if (wanted < 1 || wanted > View5::kBackgrounds || !SceneLook::isSettled(s.bgButtons[wanted])) return;
    tools.doing = "the backdrop the puppy asks for";
    backdropRight_ = true;
    // The wait is measured from when the tap is queued, not from when the scene responds to it.
    backdropAt_ = Director::instance().getTotalTime();
    g.tap(SceneLook::centre(s.bgButtons[wanted]));
    g.pause(kThinkPause);
}

std::string StudioPlan::progressOf(const View5& s) const {
    return " " + std::to_string(s.requestIndex) + "," + std::to_string(SNAP) + "," +
           std::to_string(s.isPhotoShown ? 1 : 0);
}

}  // namespace pd
