/*
 * Drives touches and key releases through the director and checks which listeners hear them. The
 * fixture runs a new scene whose layer holds the test nodes; the logging listeners append to one
 * shared list, so comparing that list checks who was told and in what order. A listener's answer
 * to the began event decides whether it gets the later events of that touch.
 */
#include "engine/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace {

using pd::Director;
using pd::TouchPhase;
using pdtest::SceneTest;

class EventDispatcherTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        layer = runNewScene();
    }
    /// A node at `z` whose listener logs its name and claims began touches if `claims`.
    pd::Node* listening(const std::string& name, int z, bool claims, bool swallows) {
        pd::Node* node = pd::Node::create();
        layer->addChild(node, z);
        auto* listener = pd::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // name and claims are captured by value because the callbacks run after this function has
        // returned.
        listener->onTouchBegan = [this, name, claims](pd::Touch*) {
            heard.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](pd::Touch*) { heard.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](pd::Touch*) { heard.push_back(name + " ended"); };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }
    static void touch(TouchPhase phase, int id = 1) { Director::instance().handleTouch(phase, id, {100.0f, 100.0f}); }
    pd::Layer* layer = nullptr;
    std::vector<std::string> heard;
};

TEST_F(EventDispatcherTest, TopmostHearsFirstAndASwallowingClaimStopsTheRest) {
    listening("back", 0, true, true);
    listening("front", 5, true, true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(heard, (std::vector<std::string>{"front began", "front moved", "front ended"}));
}

TEST_F(EventDispatcherTest, DeclinedOrNonSwallowingTouchesPassDown) {
    listening("back", 0, true, true);
    listening("middle", 1, true, false);
    listening("front", 2, false, true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    // front declines, so its swallowing has no effect and it hears no end. middle claims without
    // swallowing, so back is still asked. Both claimed the touch and both hear it end, topmost
    // first.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"front began", "middle began", "back began", "middle ended", "back ended"}));
}

TEST_F(EventDispatcherTest, OneFingerAtATime) {
    listening("only", 0, true, true);
    touch(TouchPhase::Began, 1);
    touch(TouchPhase::Began, 2);  // a palm: ignored
    // Finger 2's move and end must stay silent too, since its began was ignored.
    touch(TouchPhase::Moved, 2);
    touch(TouchPhase::Ended, 2);
    touch(TouchPhase::Ended, 1);
    touch(TouchPhase::Began, 2);  // the first finger is up: a new touch counts
    EXPECT_EQ(heard, (std::vector<std::string>{"only began", "only ended", "only began"}));
}

TEST_F(EventDispatcherTest, ASuspendedSceneHearsNothing) {
    listening("below", 0, true, true);
    Director::instance().pushScene(pd::Scene::create());
    frames(1);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    Director::instance().handleKeyReleased(pd::KeyCode::kBack);
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventDispatcherTest, ReleasedKeysReachKeyboardListenersWithTheirCode) {
    std::vector<int> keys;
    auto* listener = pd::EventListenerKeyboard::create();
    listener->onKeyReleased = [&keys](int code) { keys.push_back(code); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    Director::instance().handleKeyReleased(pd::KeyCode::kBack);
    // Comparing with the literal 6 fixes the value of kBack itself, not just that the same
    // constant comes back.
    EXPECT_EQ(keys, (std::vector<int>{6}));
}

TEST_F(EventDispatcherTest, TouchesAreInDesignUnits) {
    Director::instance().setSurfaceSize({2048.0f, 1536.0f});
    pd::Vec2 seen;
    pd::Node* node = pd::Node::create();
    layer->addChild(node);
    auto* listener = pd::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&seen](pd::Touch* t) {
        seen = t->getLocation();
        return true;
    };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    // The surface is twice the design size of 1024 by 768, and the y axis is turned over: x is
    // 1024 / 2 = 512, and the top edge, y = 0, becomes 768.
    Director::instance().handleTouch(TouchPhase::Began, 1, {1024.0f, 0.0f});
    EXPECT_EQ(seen, (pd::Vec2{512.0f, 768.0f}));
}

TEST_F(EventDispatcherTest, RemovingANodeDuringItsTouchIsSafe) {
    pd::Node* node = listening("self-removing", 0, true, true);
    auto listeners = Director::instance().getEventDispatcher().listenersOf(node);
    auto* listener = static_cast<pd::EventListenerTouchOneByOne*>(listeners.at(0));
    // Replaces the logging callback with one that detaches the listener's own node in the middle
    // of dispatch. The touch is claimed after that, so its end is sent when the node has already
    // left the tree.
    listener->onTouchBegan = [node](pd::Touch*) {
        node->removeFromParent();
        return true;
    };
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

}  // namespace
