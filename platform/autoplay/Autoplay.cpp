#include "platform/autoplay/Autoplay.h"

#include <cstdio>

#include "state/Globals.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/autoplay/ActivityMoves.h"
#include "platform/autoplay/BathMoves.h"
#include "scenes/SceneRoutes.h"
#include "scenes/activities/TowelView.h"
#include "scenes/activities/View1.h"
#include "scenes/activities/View2.h"
#include "scenes/activities/View3.h"
#include "scenes/activities/View4.h"
#include "scenes/activities/View5.h"
#include "scenes/activities/View6.h"

namespace pd {

namespace {

constexpr const char* kTag = "autoplay";
constexpr double kTitleWait = 2.0;  // seconds on the title before play is tapped (it grows in at 1.5 s)
constexpr double kMapWait = 1.0;    // seconds on the map before the room is picked
constexpr double kPopupWait = 1.0;  // seconds before a popup nobody asked for is answered "no"

Node* named(Node* screen, const char* name) { return screen ? screen->getChildByName(name) : nullptr; }

std::string number(int n) { return std::to_string(n); }

}  // namespace

Autoplay::Autoplay(uint32_t seed) : random_(seed) {}

std::string Autoplay::whereNow() const {
    // Read from what the last frame saw: the screen itself may be gone by now.
    std::string where = screenName_.empty() ? std::string("no screen") : screenName_;
    if (stage_ >= 0) where += ", stage " + number(stage_);
    if (!visit_.doing.empty()) where += ": " + visit_.doing;
    return where;
}

void Autoplay::frame(const TouchSink& sink) {
    if (stuck_) return;
    Director& director = Director::instance();
    Scene* scene = director.getRunningScene();
    Node* screen = director.isInTransition() ? nullptr : ::screenLayer(scene);
    const std::string name = screen ? screen->getClassName() : std::string();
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
        if (gesture_.empty()) plan(screen, name);
        watch(screen, name);
    }
    if (gesture_.empty()) return;
    const Gesture::Step step = gesture_.next();
    if (!step.touches) return;
    finger_ = step.point;
    fingerDown_ = step.phase == TouchPhase::Began || step.phase == TouchPhase::Moved;
    sink(step.phase, step.point);
}

void Autoplay::noticeScreen(const Node* screen, const std::string& name) {
    if (name == "LevelScreen" && lastActivity_ == "View6") {
        ++loops_;
        log(LogLevel::Info, kTag, "loop %d done: back on the level map", loops_);
    }
    if (!name.empty() && name.rfind("View", 0) == 0) lastActivity_ = name;
    if (name == "TowelView") lastActivity_ = name;
    screen_ = screen;
    screenName_ = name;
    progress_.clear();  // a new screen is progress in itself
    stage_ = -1;
    visit_ = Visit{};
    visit_.enteredAt = Director::instance().getTotalTime();
}

void Autoplay::plan(Node* screen, const std::string& name) {
    const double onScreen = Director::instance().getTotalTime() - visit_.enteredAt;
    if (auto* p0 = dynamic_cast<View1*>(screen)) return ActivityMoves::room(*p0, gesture_, visit_);
    if (auto* p1 = dynamic_cast<View2*>(screen)) return ActivityMoves::kitchen(*p1, gesture_, visit_);
    if (auto* p2 = dynamic_cast<View3*>(screen)) return BathMoves::bath(*p2, gesture_, visit_, random_);
    if (auto* p3 = dynamic_cast<TowelView*>(screen)) return ActivityMoves::towel(*p3, gesture_, visit_);
    if (auto* p4 = dynamic_cast<View4*>(screen)) return ActivityMoves::dressUp(*p4, gesture_, visit_, random_);
    if (auto* p5 = dynamic_cast<View5*>(screen)) return ActivityMoves::studio(*p5, gesture_, visit_);
    if (auto* p6 = dynamic_cast<View6*>(screen)) return ActivityMoves::race(*p6, gesture_, visit_);
    if (visit_.step != 0) return;  // the front-end screens take one tap each
    if (name == "HelloWorld" && onScreen >= kTitleWait) {
        visit_.doing = "play";
        visit_.step = 1;
        gesture_.tap(SceneLook::centre(named(screen, "play")));
    } else if (name == "LevelScreen" && onScreen >= kMapWait) {
        // The room comes first; every other activity follows it through the transit screens.
        visit_.doing = "the room's sign on the map";
        visit_.step = 1;
        gesture_.tap(SceneLook::centre(named(screen, "signboard1")));
    } else if (name == "Ad_Popup" && onScreen >= kPopupWait) {
        visit_.doing = "no to the leave popup";
        visit_.step = 1;
        gesture_.tap(SceneLook::centre(named(screen, "noButton")));
    }
}

std::string Autoplay::progressOf(const Node* screen, const std::string& name) const {
    std::string key = name;
    if (const auto* a = dynamic_cast<const ActivityScene*>(screen)) key += " stage " + number(a->stage);
    if (const auto* v0 = dynamic_cast<const View1*>(screen)) {
        int stains = 0;
        for (int n = 1; n <= View1::kDirts; ++n) stains += v0->dirts[n] ? v0->dirts[n]->getOpacity() : 0;
        key += " " + number(v0->dustCount) + number(v0->clothCount) + number(v0->itemCount) + number(stains);
    } else if (const auto* v1 = dynamic_cast<const View2*>(screen)) {
        key += " " + number(v1->wantIndex);
    } else if (const auto* v2 = dynamic_cast<const View3*>(screen)) {
        key += " " + number(v2->pluckCount) + "," + number(v2->cutCount) + "," + number(v2->foamCount);
    } else if (const auto* v3 = dynamic_cast<const TowelView*>(screen)) {
        key += " " + number(v3->wipedCount);
    } else if (dynamic_cast<const View4*>(screen)) {
        key += " " + number(visit_.done) + "," + number(visit_.target);
        for (int k = 1; k <= View4::kCategories; ++k) key += number(DecoItem[k]);
    } else if (const auto* v5 = dynamic_cast<const View5*>(screen)) {
        key += " " + number(v5->requestIndex) + "," + number(SNAP) + "," + number(v5->isPhotoShown ? 1 : 0);
    } else if (const auto* v6 = dynamic_cast<const View6*>(screen)) {
        int passed = 0;
        for (int k = 1; k <= View6::kObstacles; ++k) {
            passed += v6->playerObstacle(k)->getOpacity() != View6::kLive ? 1 : 0;
            passed += v6->rivalObstacle(k)->getOpacity() != View6::kLive ? 1 : 0;
        }
        key += " " + number(v6->countValue) + "," + number(passed) + "," + number(v6->raceOver);
    }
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
    if (now - progressAt_ < kStuckAfter) return;
    stuck_ = true;
    gesture_.clear();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", kStuckAfter);
    message_ = "autoplay stuck on " + whereNow() + " (nothing moved on for " + seconds + " s of play)";
    log(LogLevel::Error, kTag, "%s", message_.c_str());
}

}  // namespace pd
