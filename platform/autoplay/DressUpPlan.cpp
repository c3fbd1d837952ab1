#include "platform/autoplay/DressUpPlan.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/UiButton.h"
#include "platform/autoplay/Gesture.h"
#include "platform/autoplay/SceneLook.h"
#include "scenes/activities/View4.h"
#include "state/Globals.h"

namespace pd {
namespace {

constexpr double kRewardPatience = 8.0;  // seconds a child waits for a video's reward

}  // namespace

void DressUpPlan::plan(View4& s, PlanTools& tools) {
    Gesture& g = tools.gesture;
    if (s.isLeaving()) return;
    if (s.videoPopup && SceneLook::isShown(s.videoPopup, 20.0f)) {
        if (!SceneLook::isSettled(s.videoPopup) || popupAnswered_) return;
        tools.doing = "yes to the video";
        popupAnswered_ = true;
        askedAt_ = Director::instance().getTotalTime();
        g.pause(kThinkPause);
        g.tap(SceneLook::centre(s.popupYesButton));
        g.pause(kThinkPause);
        return;
    }
    if (s.isTouchLocked) return;
    const int category = dressed_ + 1;
    if (category > View4::kCategories) {
        tools.doing = "the next button";
        SceneLook::tapNext(s, g);
        return;
    }
    Sprite* button = s.categoryButtons[category];
    if (!SceneLook::isShown(button, 20.0f)) {
        // The category is on the other page: its arrow is the lit one.
        Sprite* arrow = category > 3 ? s.pageDownArrow : s.pageUpArrow;
        if (arrow->getOpacity() != View4::kLive || !SceneLook::isSettled(button)) return;
        tools.doing = "turning the wardrobe's page";
        g.tap(SceneLook::centre(arrow));
        g.pause(kThinkPause);
        return;
    }
    if (!SceneLook::isSettled(button)) return;
    Sprite* const* items = s.itemButtons[category];
    if (openCategory_ != category) {
        if (!SceneLook::isShown(items[1], 20.0f) || !SceneLook::isSettled(items[1])) {
            tools.doing = "opening a wardrobe category";
            g.tap(SceneLook::centre(button));
            g.pause(kThinkPause);
            return;
        }
        openCategory_ = category;
    }
    if (!SceneLook::isSettled(items[1]) || !SceneLook::isSettled(items[View4::kItems])) return;
    if (unlockAsked_ && !popupAnswered_) return;  // the popup is on its way
    // The first locked item of the visit is asked for by video; once open it is worn.
    std::vector<int> open, locked;
    for (int n = 1; n <= View4::kItems; ++n) (s.lockBadges[category][n]->isVisible() ? locked : open).push_back(n);
    if (!unlockAsked_ && !locked.empty()) {
        unlockAsked_ = true;
        popupAnswered_ = false;
        askedItem_ = locked.front();
        tools.doing = "a locked item: asking for a video";
        g.tap(SceneLook::centre(items[locked.front()]));
        g.pause(kThinkPause);
        return;
    }
    if (askedItem_ != 0 && s.lockBadges[category][askedItem_]->isVisible()) {
        // No reward (the video failed or was closed): a child soon picks something else.
        tools.doing = "waiting for the video's reward";
        if (Director::instance().getTotalTime() - askedAt_ < kRewardPatience) return;
        askedItem_ = 0;
    }
    if (askedItem_ == 0 && open.empty()) return;  // every item locked: the watchdog will say so
    int item = askedItem_;
    if (item == 0)
        item = open[static_cast<size_t>(SceneLook::pick(tools.random, 0, static_cast<int>(open.size()) - 1))];
    askedItem_ = 0;
    tools.doing = "dressing the puppy";
    g.tap(SceneLook::centre(items[item]));
    g.pause(kThinkPause);
    ++dressed_;
    openCategory_ = 0;
}

std::string DressUpPlan::progressOf(const View4&) const {
    std::string key = " " + std::to_string(dressed_) + "," + std::to_string(openCategory_);
    for (int k = 1; k <= View4::kCategories; ++k) key += std::to_string(DecoItem[k]);
    return key;
}

}  // namespace pd
