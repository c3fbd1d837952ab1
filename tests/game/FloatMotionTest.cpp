/*
 * Tests the endless drift and rocking that FloatMotion::start gives a node, by running simulated
 * frames and reading position and rotation at whole seconds. The fixture starts both motions
 * together, so the two tests look at the same run.
 */
#include "kit/FloatMotion.h"

#include <gtest/gtest.h>

#include "../engine/SceneTestSupport.h"
#include "engine/scene/Node.h"

namespace {

using pd::Vec2;

class FloatMotionTest : public pdtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        layer = runNewScene();
        node = pd::Node::create();
        node->setPosition(100.0f, 50.0f);
        layer->addChild(node);
        FloatMotion::start(node, {10.0f, 0.0f}, 3.0f, 5.0f, 1.0f);
        frames(1);  // new actions count their time from the frame after they are run
    }
    /// Runs whole seconds at 60 frames each.
    static void seconds(int n) { frames(60 * n); }
    pd::Layer* layer = nullptr;
    pd::Node* node = nullptr;
};

// 3 s out and 3 s back make a 6 s cycle, so second 9 matches second 3.
TEST_F(FloatMotionTest, DriftsOutAndBackForever) {
    seconds(3);
    EXPECT_NEAR(node->getPositionX(), 110.0f, 1e-3f);
    seconds(3);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    seconds(3);
    EXPECT_NEAR(node->getPositionX(), 110.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);
}

// The cycle is 3 s: turn, rest, turn back. There is no rest at 0, so second 4 is already at 5
// degrees again.
TEST_F(FloatMotionTest, RocksOneWayRestsAndRocksBack) {
    seconds(1);
    EXPECT_NEAR(node->getRotation(), 5.0f, 1e-3f);
    seconds(1);
    EXPECT_NEAR(node->getRotation(), 5.0f, 1e-3f);
    seconds(1);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-3f);
    seconds(1);
    EXPECT_NEAR(node->getRotation(), 5.0f, 1e-3f);
}

// Has no expectation: returning without a crash is the pass.
TEST(FloatMotion, IgnoresANullNode) { FloatMotion::start(nullptr, {10.0f, 0.0f}, 3.0f, 5.0f, 1.0f); }

}  // namespace
