// What the front-end screen tests share: a booted headless game with a screen of the test's
// choice running, nodes found by name, taps on a node's middle, host calls and sounds counted,
// and a stand-in activity for the routes that have no scene yet. Game thread only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/ZentrovaRewardListener.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/session/SimulatedAdNetwork.h"

namespace fronttest {

/// The first node called `name` in `root`'s tree (depth first), or null.
inline pd::Node* findNode(pd::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (const auto& child : root->getChildren()) {
        if (pd::Node* found = findNode(child.get(), name)) return found;
    }
    return nullptr;
}

/// The middle of `node`'s box in world (design) units.
inline pd::Vec2 middleOf(const pd::Node* node) {
    const pd::Rect box = node->getBoundingBox();
    const pd::Vec2 centre{box.getMidX(), box.getMidY()};
    return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
}

/// A screen that stands in for an activity, cheaper than a real one to build: it names itself
/// in dumps and plays a looping sound, so a popup over it has something to pause.
class StandInActivity : public pd::Layer {
public:
    static pd::Scene* createScene() {
        pd::Scene* scene = pd::Scene::create();
        auto* layer = new (std::nothrow) StandInActivity();
        if (!layer || !layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        scene->addChild(layer);
        return scene;
    }
    const char* getClassName() const override { return "StandInActivity"; }
};

/// A listener left behind by a dress-up scene; the screens after it must let go of it.
class LeftoverRewardListener final : public ZentrovaRewardListener {
public:
    void onRewardAdLoaded() override {}
    void onRewardAdFailedToLoad() override {}
    void onUserEarnedReward() override {}
};

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override { boot(HeadlessOptions{}); }

    void boot(HeadlessOptions options) {
        options.quiet = true;
        if (!options.seed) options.seed = 1;
        driver = std::make_unique<HeadlessDriver>(options);
        std::string error;
        ASSERT_TRUE(driver->boot(error)) << error;
        driver->frames(1);
    }

    /// Replaces whatever runs with `scene` at once and runs the frame that brings it in.
    void show(pd::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        pd::Director::instance().replaceScene(scene);
        driver->frames(1);
    }

    SimulatedAdNetwork& host() { return driver->host(); }
    std::string scene() const { return driver->runningSceneName(); }
    pd::Node* node(const std::string& name) { return findNode(pd::Director::instance().getRunningScene(), name); }
    /// Taps the middle of the running scene's node `name` (which must exist).
    void tapNode(const std::string& name) {
        pd::Node* target = node(name);
        ASSERT_NE(target, nullptr) << name;
        driver->tap(middleOf(target));
    }

    /// How often the game called the host method `method` (any class) so far.
    int calls(const std::string& method) const {
        int count = 0;
        for (const auto& c : driver->host().getCalls()) count += c.method == method ? 1 : 0;
        return count;
    }
    /// The host methods called so far, in order.
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const auto& c : driver->host().getCalls()) names.push_back(c.method);
        return names;
    }
    /// The live sounds of `file` (playing or paused).
    static std::vector<pd::AudioEngine::SoundInfo> sounds(const std::string& file) {
        std::vector<pd::AudioEngine::SoundInfo> found;
        for (const auto& s : pd::AudioEngine::instance().activeSounds()) {
            if (s.file == file) found.push_back(s);
        }
        return found;
    }
    static int soundCount(const std::string& file) { return static_cast<int>(sounds(file).size()); }

    std::unique_ptr<HeadlessDriver> driver;
};

}  // namespace fronttest
