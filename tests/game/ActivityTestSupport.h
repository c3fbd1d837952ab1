// What the activity scenes' tests share: a booted headless game with one activity running,
// touches given in the activity layer's own space (the layer is squeezed and may be fitted to
// a banner, so the screen point is asked of the layer), and the hint sprites on it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "kit/GeneratorClass.h"
#include "platform/headless/HeadlessDriver.h"
#include "scenes/activities/ActivityScene.h"
#include "state/Globals.h"

namespace activity_test {

/// Boots the game quietly (seed 1 unless given) and runs its first frame.
inline std::unique_ptr<HeadlessDriver> boot(HeadlessOptions options = {}) {
    options.quiet = true;
    if (!options.seed) options.seed = 1;
    auto driver = std::make_unique<HeadlessDriver>(options);
    std::string error;
    if (!driver->boot(error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    driver->frames(1);
    return driver;
}

/// Boots the game and replaces the first screen with the scene of `createScene`.
inline std::unique_ptr<HeadlessDriver> bootInto(pd::Scene* (*createScene)(), HeadlessOptions options = {}) {
    auto driver = boot(options);
    if (!driver) return nullptr;
    pd::Director::instance().replaceScene(createScene());
    driver->frames(1);
    return driver;
}

/// The running screen's layer as T, or null.
template <class T>
T* runningLayer() {
    pd::Scene* scene = pd::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren()) {
        if (T* layer = dynamic_cast<T*>(child.get())) return layer;
    }
    return nullptr;
}

/// The hint sprites (tag 101) on `layer`, in draw order.
inline std::vector<pd::Node*> hints(const pd::Node* layer) {
    std::vector<pd::Node*> out;
    for (const auto& child : layer->getChildren()) {
        if (child->getTag() == GeneratorClass::kHintTag) out.push_back(child.get());
    }
    return out;
}

/// How many sounds of `file` are playing or paused.
inline int soundsOf(const std::string& file) {
    int n = 0;
    for (const auto& s : pd::AudioEngine::instance().activeSounds()) n += s.file == file ? 1 : 0;
    return n;
}

/// How many voice lines (vac_snd_N.mp3) are playing or paused.
inline int voices() {
    int n = 0;
    for (const auto& s : pd::AudioEngine::instance().activeSounds()) n += s.file.rfind("vac_snd_", 0) == 0 ? 1 : 0;
    return n;
}

/// The name of the scene on top of the director's stack, and how many scenes it holds.
inline std::string top() { return HeadlessDriver::sceneName(pd::Director::instance().getSceneStack().back()); }
inline size_t depth() { return pd::Director::instance().getSceneStack().size(); }

/// Touches given in `layer`'s space, sent where that point shows on screen.
class LayerFinger {
public:
    LayerFinger(HeadlessDriver& driver, const pd::Node* layer) : driver_(driver), layer_(layer) {}
    pd::Vec2 screen(pd::Vec2 p) const { return layer_->convertToWorldSpace(p); }
    void press(pd::Vec2 p) { driver_.press(screen(p)); }
    void move(pd::Vec2 p) { driver_.move(screen(p)); }
    void release(pd::Vec2 p) { driver_.release(screen(p)); }
    /// Press, one frame, release, one frame.
    void tap(pd::Vec2 p) {
        press(p);
        driver_.frames(1);
        release(p);
        driver_.frames(1);
    }
    /// Press at `from`, `steps` moves a frame apart towards `to`; released there unless `lift`
    /// is false.
    void drag(pd::Vec2 from, pd::Vec2 to, int steps, bool lift = true) {
        press(from);
        driver_.frames(1);
        for (int i = 1; i <= steps; ++i) {
            move(from.lerp(to, static_cast<float>(i) / static_cast<float>(steps)));
            driver_.frames(1);
        }
        if (lift) {
            release(to);
            driver_.frames(1);
        }
    }

private:
    HeadlessDriver& driver_;
    const pd::Node* layer_;
};

/// A fixture with the game booted into the activity T: its driver, its layer and a finger in
/// the layer's space.
template <class T>
class ActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = bootInto(&T::createScene);
        ASSERT_TRUE(driver);
        adopt();
    }
    /// Takes the running T as the one the test plays.
    void adopt() {
        view = runningLayer<T>();
        ASSERT_NE(view, nullptr);
        finger = std::make_unique<LayerFinger>(*driver, view);
    }
    /// A new T made with the globals as the test set them, played from here on.
    void reopen() {
        pd::Director::instance().replaceScene(T::createScene());
        driver->frames(1);
        adopt();
    }

    /// Runs frames until `done` holds (at most `seconds`); false if it never does.
    bool waitUntil(const std::function<bool()>& done, double seconds = 7.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            driver->frames(1);
        }
        return done();
    }
    /// Runs frames until a hint shows on the layer.
    bool waitForHint() {
        return waitUntil([this] { return !hints(view).empty(); });
    }
    /// Runs frames until the revealed next button stands in the head-up column (x 1090 at
    /// ratio 1), at most `seconds`.
    bool waitForNextButton(double seconds) {
        return waitUntil([this] { return std::abs(view->nextButton->getPositionX() - 1090.0f) < 0.5f; }, seconds);
    }

    /// Taps the revealed next button: it is marked as tapped, LevelNo becomes `levelNo` and the
    /// transit screen runs once the fade is over.
    void tapNextIntoTransit(int levelNo) {
        finger->tap(view->nextButton->getPosition());
        EXPECT_EQ(LevelNo, levelNo);
        EXPECT_EQ(view->nextButton->getOpacity(), ActivityScene::kTapped);
        driver->advance(1.2);
        EXPECT_EQ(driver->runningSceneName(), "LoadingScreen");
    }

    /// With the finger down at `fingerAt`, the back key opens the leave popup, the finger lifts
    /// while it shows and the back key closes it again: the scene runs once more.
    void sayNoToLeavingWhileHeld(pd::Vec2 fingerAt) {
        driver->keyReleased(pd::KeyCode::kBack);
        driver->frames(1);
        ASSERT_EQ(driver->runningSceneName(), "Ad_Popup");
        finger->release(fingerAt);  // the finger lifts while the popup shows
        driver->frames(1);
        driver->keyReleased(pd::KeyCode::kBack);  // the popup's way of saying no
        driver->frames(2);
        ASSERT_EQ(driver->runningSceneName(), view->getClassName());
    }

    std::unique_ptr<HeadlessDriver> driver;
    T* view = nullptr;
    std::unique_ptr<LayerFinger> finger;
};

}  // namespace activity_test
