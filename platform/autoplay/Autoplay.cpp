/*
 * Turns what is on screen into at most one touch a frame. A changed screen drops the queued
 * gesture and gets a fresh plan; that plan is asked for more only when the queue is empty, and one
 * queued step is then taken off. Alongside this a watchdog compares a text key of the game's
 * progress, and once it fires later frames return at once.
 */
#include "platform/autoplay/Autoplay.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "platform/autoplay/Plans.h"
#include "scenes/SceneRoutes.h"
#include "scenes/activities/ActivityScene.h"

namespace pd {

namespace {

constexpr const char* kTag = "autoplay";
std::string number(int n) { return std::to_string(n); }

}  // namespace

Autoplay::Autoplay(uint32_t seed) : random_(seed) {}

std::string Autoplay::whereNow() const {
    // Read from what the last frame saw: the screen itself may be gone by now.
    std::string where = screenName_.empty() ? std::string("no screen") : screenName_;
    if (stage_ >= 0) where += ", stage " + number(stage_);
    if (!doing_.empty()) where += ": " + doing_;
    return where;
}

void Autoplay::frame(const TouchSink& sink) {
    if (stuck_) return;
    Director& director = Director::instance();
    Scene* scene = director.getRunningScene();
    Node* screen = director.isInTransition() ? nullptr : ::screenLayer(scene);
    const std::string name = screen ? screen->getClassName() : std::string();
    // The pointer alone is not enough: a new screen may be allocated at the address of the old
    // one.
    if (screen != screen_ || name != screenName_) {
        // A finger still down on a screen that went away is lifted without a tap.
        gesture_.clear();
        if (fingerDown_) {
            fingerDown_ = false;
            sink(TouchPhase::Cancelled, finger_);
        }
        noticeScreen(screen, name);
    }
    if (screen) {
        const auto* activity = dynamic_cast<const ActivityScene*>(screen);
        stage_ = activity ? activity->stage : -1;
        if (gesture_.empty() && plan_) {
            PlanTools tools{gesture_, random_, doing_, director.getTotalTime() - enteredAt_};
            plan_->next(*screen, tools);
        }
        watch(screen, name);
    }
    if (gesture_.empty()) return;
    const Gesture::Step step = gesture_.next();
    // A pause step uses up its frame without a touch.
    if (!step.touches) return;
    finger_ = step.point;
    // Any other phase clears the flag, so a finger already lifted gets no Cancelled when the
    // screen changes.
    fingerDown_ = step.phase == TouchPhase::Began || step.phase == TouchPhase::Moved;
    sink(step.phase, step.point);
}

void Autoplay::noticeScreen(const Node* screen, const std::string& name) {
    if (name == "LevelScreen" && lastActivity_ == "View6") {
        ++loops_;
        log(LogLevel::Info, kTag, "loop %d done: back on the level map", loops_);
    }
    // The empty name seen during a transition leaves the last activity standing, so the map can
    // still tell that View6 came before it.
    if (!name.empty() && name.rfind("View", 0) == 0) lastActivity_ = name;
    if (name == "TowelView") lastActivity_ = name;
    screen_ = screen;
    screenName_ = name;
    // The next watch() then finds a different key and restarts the clock.
    progress_.clear();  // a new screen is progress in itself
    stage_ = -1;
    plan_ = makePlanFor(name);
    doing_.clear();
    enteredAt_ = Director::instance().getTotalTime();
}

std::string Autoplay::progressOf(const Node* screen, const std::string& name) const {
    std::string key = name;
    if (const auto* a = dynamic_cast<const ActivityScene*>(screen)) key += " stage " + number(a->stage);
    if (plan_) key += plan_->progress(*screen);
    return key;
}

void Autoplay::watch(const Node* screen, const std::string& name) {
    const double now = Director::instance().getTotalTime();
    const std::string progress = progressOf(screen, name);
    if (progress != progress_) {
        progress_ = progress;
        progressAt_ = now;
        return;
    }
    // With the key last changed at 100 s, this returns until the clock reads 145 s.
    if (now - progressAt_ < kStuckAfter) return;
    stuck_ = true;
    gesture_.clear();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", kStuckAfter);
    message_ = "autoplay stuck on " + whereNow() + " (nothing moved on for " + seconds + " s of play)";
    log(LogLevel::Error, kTag, "%s", message_.c_str());
}

}  // namespace pd
