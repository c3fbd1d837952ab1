/*
 * Checks how a node's position, anchor, scale and rotation become a box and a transform, and how a
 * tree of nodes is drawn, run and taken apart. The geometry tests set up free-standing nodes and
 * compare numbers, with a small tolerance where floats are multiplied or turned. The tests of
 * drawing and scheduling put their nodes under a layer from runNewScene, advance the scene with
 * frames, and only then look at the names the recorders noted or at a counter raised by callbacks.
 * Coordinates have y pointing up, and positive rotation is clockwise.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestSupport.h"
#include "engine/scene/Sprite.h"

namespace {

using pd::Rect;
using pd::Vec2;
using pdtest::SceneTest;

// The scene fixture under this file's own name, so a filter by it picks these tests.
class NodeTest : public SceneTest {};

// The settings of one node and the axis-aligned box expected around it in its parent's space,
// given as corner and size.
struct BoxCase {
    const char* what;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expected;  // a 100 × 50 node placed at (200, 100)
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what; }

// The node's anchor point lands on (200, 100) and everything else turns and scales around it.
// Scaled by 2 and 0.5 the size is 200 x 25, so the corner is 200 - 100 = 100 and 100 - 12.5 =
// 87.5. A quarter turn about the lower left corner swings the long side downwards: x runs from 200
// to 250 and y from 0 to 100.
constexpr BoxCase kBoxCases[] = {
    {"centre anchor", {0.5f, 0.5f}, 1.0f, 1.0f, 0.0f, {150.0f, 75.0f, 100.0f, 50.0f}},
    {"corner anchor", {0.0f, 0.0f}, 1.0f, 1.0f, 0.0f, {200.0f, 100.0f, 100.0f, 50.0f}},
    {"top-right anchor", {1.0f, 1.0f}, 1.0f, 1.0f, 0.0f, {100.0f, 50.0f, 100.0f, 50.0f}},
    {"scaled about the anchor", {0.5f, 0.5f}, 2.0f, 0.5f, 0.0f, {100.0f, 87.5f, 200.0f, 25.0f}},
    {"flipped by a negative scale", {0.5f, 0.5f}, -1.0f, 1.0f, 0.0f, {150.0f, 75.0f, 100.0f, 50.0f}},
    {"quarter turn", {0.5f, 0.5f}, 1.0f, 1.0f, 90.0f, {175.0f, 50.0f, 50.0f, 100.0f}},
    {"quarter turn about a corner", {0.0f, 0.0f}, 1.0f, 1.0f, 90.0f, {200.0f, 0.0f, 50.0f, 100.0f}},
};

// SceneTest already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base a second time.
class NodeBoxTest : public SceneTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(NodeBoxTest, BoundingBoxFollowsAnchorScaleAndClockwiseRotation) {
    const BoxCase& c = GetParam();
    pd::Node* node = pd::Node::create();
    node->setContentSize({100.0f, 50.0f});
    node->setAnchorPoint(c.anchor);
    node->setPosition(200.0f, 100.0f);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    const Rect box = node->getBoundingBox();
    // Sine and cosine of 90 degrees are not exact in floating point, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3) << c.what;
    EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3) << c.what;
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.what;
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeBoxTest, ::testing::ValuesIn(kBoxCases));

TEST_F(NodeTest, ClockwiseRotationTurnsTheTopToTheRight) {
    pd::Node* node = pd::Node::create();
    node->setRotation(90.0f);
    // A point straight above the origin must come out to its right. The node has no content size,
    // so its anchor shifts nothing.
    const Vec2 up = node->getNodeToParentTransform().apply(Vec2{0.0f, 10.0f});
    EXPECT_NEAR(up.x, 10.0f, 1e-4);
    EXPECT_NEAR(up.y, 0.0f, 1e-4);
}

TEST_F(NodeTest, ZeroScaleOrEmptyContentNeitherContainsNorMeets) {
    pd::Node* zone = pd::Node::create();
    zone->setContentSize({40.0f, 40.0f});
    zone->setAnchorPoint({0.5f, 0.5f});
    zone->setPosition(100.0f, 100.0f);
    pd::Node* probe = pd::Node::create();
    probe->setContentSize({10.0f, 10.0f});
    probe->setPosition(95.0f, 95.0f);
    // Shows that the two boxes meet at first, so the misses below are due to the scale alone.
    ASSERT_TRUE(zone->getBoundingBox().intersectsRect(probe->getBoundingBox()));

    // The zone's box shrinks from 80..120 to the single point (100, 100). A test with inclusive
    // edges would still find that point inside, and would let the probe's box meet it.
    zone->setScale(0.0f);
    EXPECT_FALSE(zone->getBoundingBox().containsPoint({100.0f, 100.0f}));
    EXPECT_FALSE(zone->getBoundingBox().intersectsRect(probe->getBoundingBox()));

    pd::Node* empty = pd::Node::create();  // an empty sprite's box
    empty->setPosition(100.0f, 100.0f);
    // The point tested is the very place of the empty box, the one spot where a hit could be
    // reported by mistake.
    EXPECT_FALSE(empty->getBoundingBox().containsPoint({100.0f, 100.0f}));
}

TEST_F(NodeTest, HiddenAndTransparentNodesKeepTheirBox) {
    pd::Node* node = pd::Node::create();
    node->setContentSize({10.0f, 10.0f});
    node->setVisible(false);
    node->setOpacity(0);
    // The box comes from geometry alone, so code that wants hidden nodes left out of a hit test
    // has to ask for visibility itself.
    EXPECT_TRUE(node->getBoundingBox().containsPoint({5.0f, 5.0f}));
}

TEST_F(NodeTest, NestedParentsComposeAndConvertBothWays) {
    pd::Node* parent = pd::Node::create();
    parent->setPosition(100.0f, 100.0f);
    parent->setScale(2.0f);
    pd::Node* child = pd::Node::create();
    child->setPosition(10.0f, 10.0f);
    child->setRotation(180.0f);
    parent->addChild(child);
    // The child acts first: a half turn makes (5, 0) into (-5, 0), and its position moves that to
    // (5, 10). The parent then doubles it and adds 100, which gives (110, 120).
    const Vec2 world = child->convertToWorldSpace({5.0f, 0.0f});
    EXPECT_NEAR(world.x, 110.0f, 1e-3);  // 100 + 2 × (10 − 5)
    EXPECT_NEAR(world.y, 120.0f, 1e-3);
    // Going back must undo both transforms in the reverse order.
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5.0f, 1e-3);
    EXPECT_NEAR(back.y, 0.0f, 1e-3);
}

TEST_F(NodeTest, SqueezedLayerShowsLayerXAroundTheScreenCentre) {
    pd::Layer* layer = runNewScene();
    // The squeeze works around the anchor in the middle of the 1024 wide layer: screen x = 512 +
    // 0.8 * (x - 512). So -128 lands on 0, 1152 on 1024, and 1200 on 512 + 550.4 = 1062.4.
    layer->setScaleX(0.8f);
    struct {
        float layerX, screenX;
    } const cases[] = {{512.0f, 512.0f}, {-128.0f, 0.0f}, {1152.0f, 1024.0f}, {1200.0f, 1062.4f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(layer->convertToWorldSpace({c.layerX, 300.0f}).x, c.screenX, 1e-3) << c.layerX;
        EXPECT_NEAR(layer->convertToNodeSpace({c.screenX, 300.0f}).x, c.layerX, 1e-3) << c.screenX;
    }
    // y is untouched by the squeeze, and the layer's position stays its origin.
    EXPECT_NEAR(layer->convertToWorldSpace({0.0f, 300.0f}).y, 300.0f, 1e-3);
    // The anchor shifts the transform without being written into the position, so this can be
    // compared exactly.
    EXPECT_EQ(layer->getPosition(), (Vec2{0.0f, 0.0f}));
}

TEST_F(NodeTest, LayerAnchoredAtTheBottomLosesAStripAtTheTop) {
    pd::Layer* layer = runNewScene();
    // With the anchor on the bottom edge, scaling leaves y = 0 where it is and takes all of the
    // loss from the top.
    layer->setAnchorPoint({0.5f, 0.0f});
    layer->setPositionY(0.0f);
    // The factor is chosen to remove 50 units: 768 * (1 - 50 / 768) = 718.
    layer->setScaleY(1.0f - 50.0f / 768.0f);
    EXPECT_NEAR(layer->convertToWorldSpace({512.0f, 0.0f}).y, 0.0f, 1e-3);
    EXPECT_NEAR(layer->convertToWorldSpace({512.0f, 768.0f}).y, 718.0f, 1e-3);
}

TEST_F(NodeTest, DrawOrderIsZThenArrivalWithNegativeZBehindTheParent) {
    // Each recorder adds its name here when it is drawn, so the vector holds the draw order. It is
    // declared before the nodes that keep its address.
    std::vector<std::string> drawn;
    pd::Layer* layer = runNewScene();
    auto* parent = pdtest::DrawRecorder::create("parent", &drawn);
    layer->addChild(parent);
    parent->addChild(pdtest::DrawRecorder::create("a z0", &drawn), 0);
    parent->addChild(pdtest::DrawRecorder::create("b z-1", &drawn), -1);
    parent->addChild(pdtest::DrawRecorder::create("c z0", &drawn), 0);
    parent->addChild(pdtest::DrawRecorder::create("d z-5", &drawn), -5);
    parent->addChild(pdtest::DrawRecorder::create("e z2", &drawn), 2);
    // A single frame, because a second would append the names again.
    frames(1);
    // Negative children come first, lowest z in front, then the parent itself, then the others; a
    // and c share z 0 and keep the order they were added in.
    EXPECT_EQ(drawn, (std::vector<std::string>{"d z-5", "b z-1", "parent", "a z0", "c z0", "e z2"}));
}

TEST_F(NodeTest, ReorderMakesTheChildTheLatestArrivalOfItsNewZ) {
    std::vector<std::string> drawn;
    pd::Layer* layer = runNewScene();
    auto* a = pdtest::DrawRecorder::create("a", &drawn);
    auto* b = pdtest::DrawRecorder::create("b", &drawn);
    auto* c = pdtest::DrawRecorder::create("c", &drawn);
    layer->addChild(a, 10);
    layer->addChild(b, 10);
    layer->addChild(c, 0);
    layer->reorderChild(a, 10);  // same z, but now the newest: drawn after b
    // Changing z through the child itself counts as a new arrival too: c was added with z 0 and
    // now comes after a and b.
    c->setLocalZOrder(10);
    frames(1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(NodeTest, HiddenSubtreeIsNotDrawnButKeepsRunning) {
    std::vector<std::string> drawn;
    pd::Layer* layer = runNewScene();
    auto* parent = pdtest::DrawRecorder::create("parent", &drawn);
    auto* child = pdtest::DrawRecorder::create("child", &drawn);
    layer->addChild(parent);
    parent->addChild(child);
    parent->setVisible(false);
    int runs = 0;
    // The callback is set on the child while the hidden flag is on its parent, so this covers a
    // subtree and not just one node.
    child->scheduleOnce([&runs](float) { ++runs; }, 0.0f, "tick");
    frames(2);
    EXPECT_TRUE(drawn.empty());
    // Two frames but one run: the callback fires although nothing is drawn, and it does not
    // repeat.
    EXPECT_EQ(runs, 1);
}

TEST_F(NodeTest, RemoveByTagTakesTheFirstChildWithThatTag) {
    pd::Layer* layer = runNewScene();
    pd::Node* first = pd::Node::create();
    pd::Node* second = pd::Node::create();
    // The arguments after the child are its z order and its tag; both children share both, so only
    // their order of arrival tells them apart.
    layer->addChild(first, 100, 101);
    layer->addChild(second, 100, 101);
    layer->removeChildByTag(101);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    // The child left over is the second, which shows that the search runs from the front.
    EXPECT_EQ(layer->getChildren()[0].get(), second);
    layer->removeChildByTag(101);
    layer->removeChildByTag(101);  // none left: nothing happens
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(NodeTest, RemovalWithCleanupEndsActionsAndSchedules) {
    pd::Layer* layer = runNewScene();
    pd::Node* node = pd::Node::create();
    layer->addChild(node);
    int runs = 0;
    node->schedule([&runs](float) { ++runs; }, 0.0f, "every frame");
    // An extra reference keeps the node alive after its parent lets go, so isRunning can still be
    // asked below; the release at the end balances it.
    node->retain();
    layer->removeChild(node);
    frames(3);
    // The schedule was set for each frame but removed before the first one, so even a single call
    // would mean that it outlived the removal.
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(node->isRunning());
    node->release();
}

TEST_F(NodeTest, SpriteContentSizeIsItsPictureSize) {
    pd::Sprite* empty = pd::Sprite::create();
    EXPECT_EQ(empty->getContentSize(), (pd::Size{0.0f, 0.0f}));
    EXPECT_EQ(empty->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    // Four bytes for each pixel, which makes the buffer 64 * 32 * 4 long.
    auto* texture = pd::Texture::createWithPixels("test-64x32", 64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    pd::Sprite* sprite = pd::Sprite::createWithTexture(texture, Rect{0.0f, 0.0f, 64.0f, 32.0f});
    EXPECT_EQ(sprite->getContentSize(), (pd::Size{64.0f, 32.0f}));
}

}  // namespace
