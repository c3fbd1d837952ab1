/*
 * Checks the helper that builds sprites and progress bars and runs the game's stock animations:
 * button pulses, items flying to a target and looping finger or arrow hints. Each test adds nodes
 * to a fresh layer, steps a fixed number of frames and compares the node's state with the expected
 * moment of the animation. An action's first frame only places it at time zero, so n frames after
 * the start show (n - 1) / 60 seconds; 31 frames are 0.5 s. Scaling reads the global ratios, which
 * the fixture sets back to 1 before each test.
 */
#include "kit/GeneratorClass.h"

#include <gtest/gtest.h>

#include "../engine/SceneTestSupport.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "state/Globals.h"

namespace {

using pd::Vec2;

class GeneratorClassTest : public pdtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SCALE_RATIO_X = SCALE_RATIO_Y = SCALE_RATIO = 1.0f;
        layer = runNewScene();
    }
    // Returns the index-th child carrying the shared hint tag, in the order of the layer's
    // children, or null when there are fewer. Hints given a tag of their own are not seen here.
    pd::Sprite* hint(int index = 0) const {
        int seen = 0;
        for (const auto& child : layer->getChildren()) {
            if (child->getTag() == GeneratorClass::kHintTag && seen++ == index)
                return static_cast<pd::Sprite*>(child.get());
        }
        return nullptr;
    }
    pd::Layer* layer = nullptr;
};

TEST_F(GeneratorClassTest, ScaleModesAndParkingPoint) {
    // Three different ratios, so that a mode reading the wrong one shows up.
    SCALE_RATIO_X = 2.0f;
    SCALE_RATIO_Y = 0.5f;
    SCALE_RATIO = 3.0f;
    struct Case {
        int mode;
        float sx, sy;
    } const cases[] = {{2, 2.0f, 0.5f}, {1, 3.0f, 3.0f}, {0, 1.0f, 1.0f}, {7, 1.0f, 1.0f}};
    // Mode 2 stretches each axis by its own ratio, mode 1 uses the single ratio for both axes, and
    // other values, such as 0 or 7, leave the sprite at scale 1.
    for (const Case& c : cases) {
        pd::Sprite* s = Gen.GetSprite(layer, c.mode, "CloseNormal.png", Vec2{512.0f, 384.0f});
        EXPECT_EQ(s->getScaleX(), c.sx) << c.mode;
        EXPECT_EQ(s->getScaleY(), c.sy) << c.mode;
        EXPECT_EQ(s->getPosition(), (Vec2{512.0f, 384.0f}));
    }
    // Without a position the sprite waits at the parking point until the caller places it.
    EXPECT_EQ(Gen.GetSprite(layer, 2, "CloseNormal.png")->getPosition(), GeneratorClass::kParkingPoint);
    pd::Sprite* unscaled = Gen.GetSprite(layer, "CloseNormal.png");
    EXPECT_EQ(unscaled->getPosition(), GeneratorClass::kParkingPoint);
    EXPECT_EQ(unscaled->getScaleX(), 1.0f);
}

TEST_F(GeneratorClassTest, TransparentSpriteStaysInTheTreeWithItsBox) {
    pd::Sprite* s = Gen.GetSprite(layer, 2, "CloseNormal.png", Vec2{100.0f, 100.0f}, 4, 0);
    EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_EQ(s->getLocalZOrder(), 4);
    EXPECT_EQ(s->getParent(), layer);
    // Opacity 0 hides the sprite but keeps its bounding box, so it can still serve as an invisible
    // area for hit tests.
    EXPECT_TRUE(s->getBoundingBox().containsPoint({100.0f, 100.0f}));
    EXPECT_EQ(Gen.GetCenter(s), (Vec2{s->getContentSize().width / 2.0f, s->getContentSize().height / 2.0f}));
}

TEST_F(GeneratorClassTest, PressPulseEndsAtTheBaseScaleAndRestartsOnASecondTap) {
    pd::Sprite* button = Gen.GetSprite(layer, 1, "level.png", Vec2{100.0f, 100.0f});
    button->runAction(pd::MoveTo::create(5.0f, {900.0f, 100.0f}));
    Gen.PressButton(button, 1.0f);  // stops the move too
    frames(13);                     // 0.2 s: at the top of the pulse
    // 13 frames are 12 steps of 1/60 s, or 0.2 s, where the scale peaks ten percent above the base
    // of 1.
    EXPECT_NEAR(button->getScale(), 1.1f, 1e-4);
    Gen.PressButton(button, 1.0f);  // a second tap mid-way restarts it
    frames(13);
    EXPECT_NEAR(button->getScale(), 1.1f, 1e-4);
    frames(12);
    // 25 frames after the second tap are 0.4 s, the whole pulse. The scale is compared exactly: a
    // restart that began from the half-grown size would drift upwards with repeated taps.
    EXPECT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    // The 5 s move never got going again: the press stopped it, so the button is still where it
    // was made.
    EXPECT_EQ(button->getPosition(), (Vec2{100.0f, 100.0f}));
}

TEST_F(GeneratorClassTest, InvitingPulseLeavesOtherActionsRunning) {
    pd::Sprite* button = Gen.GetSprite(layer, 1, "level.png", Vec2{0.0f, 0.0f});
    button->runAction(pd::MoveTo::create(1.0f, {60.0f, 0.0f}));
    // With the extra time argument the pulse repeats and the move is left alone, unlike the
    // two-argument press, which stops the button's other actions.
    Gen.PressButton(button, 1.0f, 0.5f);
    frames(61);
    EXPECT_EQ(button->getPosition(), (Vec2{60.0f, 0.0f}));
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);  // the pulse goes on
}

TEST_F(GeneratorClassTest, BarsStartEmptyAndFillFromTheLeftOrTheBottom) {
    pd::ProgressTimer* horizontal = Gen.GetHorizontalProgress(layer, 2, "V1ProgB.png", Vec2{300.0f, 300.0f});
    pd::ProgressTimer* vertical = Gen.GetVerticalProgress(layer, 2, "V1ProgB.png", Vec2{300.0f, 300.0f});
    EXPECT_EQ(horizontal->getPercentage(), 0.0f);
    EXPECT_TRUE(horizontal->getVisibleFraction().isEmpty());
    horizontal->setPercentage(50.0f);
    vertical->setPercentage(50.0f);
    // The visible fraction is in units of the picture, from 0 to 1. Half full means the left half
    // at full height for one bar and the lower half at full width for the other.
    const pd::Rect h = horizontal->getVisibleFraction();
    const pd::Rect v = vertical->getVisibleFraction();
    EXPECT_NEAR(h.getMinX(), 0.0f, 1e-5);
    EXPECT_NEAR(h.getMaxX(), 0.5f, 1e-5);
    EXPECT_NEAR(h.size.height, 1.0f, 1e-5);
    EXPECT_NEAR(v.getMinY(), 0.0f, 1e-5);
    EXPECT_NEAR(v.getMaxY(), 0.5f, 1e-5);
    EXPECT_NEAR(v.size.width, 1.0f, 1e-5);
}

TEST_F(GeneratorClassTest, FramedBarSitsAtTheFrameCentreAndTakesItsScale) {
    SCALE_RATIO_X = 2.0f;
    pd::ProgressTimer* bar = Gen.GetHorizontalProgress(layer, "V1ProgP.png", "V1ProgB.png", Vec2{400.0f, 300.0f});
    pd::Node* frame = bar->getParent();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getParent(), layer);
    EXPECT_EQ(frame->getScaleX(), 2.0f);
    // The bar is a child of the frame and inherits its scale. A scale of 2 on both would draw the
    // bar four times as wide.
    EXPECT_EQ(bar->getScaleX(), 1.0f);
    EXPECT_EQ(bar->getPosition(), Gen.GetCenter(frame));
}

TEST_F(GeneratorClassTest, MoveTimeIsDistanceOverSpeed) {
    // The points are 500 apart (a 3-4-5 triangle times 100), and 500 / 600 is 0.8333 s.
    EXPECT_NEAR(Gen.GetMoveTime({0.0f, 0.0f}, {300.0f, 400.0f}, 600.0f), 0.8333f, 1e-4);
    // A speed of zero gives a time of zero instead of dividing by it.
    EXPECT_EQ(Gen.GetMoveTime({0.0f, 0.0f}, {300.0f, 400.0f}, 0.0f), 0.0f);
}

// One direction argument with the tilt it gives on the way in and the point where the item ends
// up.
struct FillCase {
    int direction;
    float rotation;
    Vec2 exit;
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << (c.direction == 1 ? "LeavesLeft" : c.direction == -1 ? "LeavesRight" : "StaysAtTheOrigin");
}
class FillActionTest : public GeneratorClassTest, public ::testing::WithParamInterface<FillCase> {};

// The flight in takes 0.5 s, the hold lasts until 2.0 s and the exit is over by 2.5 s; the frame
// counts 31, 121 and 151 land on those moments.
TEST_P(FillActionTest, TurnsWhileFlyingInHoldsThenSnapsUprightAndLeaves) {
    pd::Sprite* item = Gen.GetSprite(layer, 2, "V2Food_1.png", Vec2{512.0f, 100.0f});
    Gen.FillAction(item, {500.0f, 400.0f}, GetParam().direction, 15);
    frames(31);  // 0.5 s
    EXPECT_EQ(item->getPosition(), (Vec2{500.0f, 400.0f}));
    EXPECT_NEAR(item->getRotation(), GetParam().rotation, 1e-4);
    frames(90);  // the 1.5 s hold ends: upright
    EXPECT_NEAR(item->getRotation(), 0.0f, 1e-4);
    frames(30);
    // Directions 1 and -1 leave sideways at the target's height: the item stays at y 400 and ends
    // at x -300 or 1050, beyond the 1024-wide design.
    EXPECT_EQ(item->getPosition(), GetParam().exit);
}

INSTANTIATE_TEST_SUITE_P(Directions, FillActionTest,
                         ::testing::Values(FillCase{1, 15.0f, {-300.0f, 400.0f}},
                                           FillCase{-1, -15.0f, {1050.0f, 400.0f}},
                                           FillCase{0, 0.0f, {0.0f, 0.0f}}));  // any other direction: the origin

TEST_F(GeneratorClassTest, FillAction2RestsAtTheTarget) {
    pd::Sprite* item = Gen.GetSprite(layer, 2, "V2Food_1.png", Vec2{512.0f, 100.0f});
    Gen.FillAction2(item, {500.0f, 400.0f}, 1, 15);
    // 200 frames are about 3.3 s, well past the 2.5 s in which FillAction would have carried the
    // item away, so resting here shows there is no exit.
    frames(200);
    EXPECT_EQ(item->getPosition(), (Vec2{500.0f, 400.0f}));
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
}

TEST_F(GeneratorClassTest, MoveHintReplaysItsDragEveryCycle) {
    Gen.SetMoveInstruction(layer, {100.0f, 100.0f}, {500.0f, 300.0f}, 0.0f);
    pd::Sprite* finger = hint();
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getPictureName(), "finger.png");
    EXPECT_EQ(finger->getLocalZOrder(), 100);
    EXPECT_EQ(finger->getAnchorPoint(), (Vec2{0.2f, 0.9f}));
    frames(1);  // within the first frame it is at the start
    EXPECT_EQ(finger->getPosition(), (Vec2{100.0f, 100.0f}));
    frames(48);  // 0.8 s later: the end
    EXPECT_EQ(finger->getPosition(), (Vec2{500.0f, 300.0f}));
    frames(18);  // 1.1 s: back at the start
    EXPECT_NEAR(finger->getPositionX(), 100.0f, 0.01f);
}

TEST_F(GeneratorClassTest, DelayedHintStaysOutOfSightUntilItsDelayEnds) {
    Gen.SetScaleInstruction(layer, {300.0f, 300.0f}, 2.0f);
    // 119 frames are 1.97 s, just short of the 2 s delay; two more reach 2.0 s and the hint jumps
    // to its point.
    frames(119);
    EXPECT_EQ(hint()->getPosition(), GeneratorClass::kHintStart);
    frames(2);
    EXPECT_EQ(hint()->getPosition(), (Vec2{300.0f, 300.0f}));
}

TEST_F(GeneratorClassTest, TwoLegHintsTakeTheirCycleTime) {
    struct Case {
        bool slow;
        // For the slow hint each 600-unit leg runs at 700 units a second, 0.857 s, and with the
        // pauses of 0.1, 0.3 and 0.2 s the cycle comes to 2.314 s.
        float cycle;  // seconds
    } const cases[] = {{false, 2.3f}, {true, 0.1f + 600.0f / 700.0f + 0.3f + 600.0f / 700.0f + 0.2f}};
    for (const Case& c : cases) {
        // Removes the hint of the previous pass, or hint() would return that one. On the first
        // pass there is none and the call changes nothing.
        Gen.ClearInstruction(layer);
        if (c.slow)
            Gen.SetDDoubleMoveInstruction(layer, {0, 0}, {600, 0}, {600, 600}, 0.0f);
        else
            Gen.SetDoubleMoveInstruction(layer, {0, 0}, {600, 0}, {600, 600}, 0.0f);
        frames(1);
        // Cut down to whole frames: 2.314 * 60 = 138.86 gives 138. The checks then fall at 137 /
        // 60 = 2.283 s, still inside the cycle, and at 139 / 60 = 2.317 s, just past its end.
        const int cycleFrames = static_cast<int>(c.cycle * 60.0f);
        frames(cycleFrames - 1);
        EXPECT_NEAR(hint()->getPositionY(), 600.0f, 0.01f) << c.slow;  // resting at the third point
        frames(2);
        EXPECT_NEAR(hint()->getPositionY(), 0.0f, 0.01f) << c.slow;  // placed back at the first
    }
}

TEST_F(GeneratorClassTest, ScaleHintGrowsTenPercentAndComesBack) {
    Gen.SetScaleInstruction(layer, {300.0f, 300.0f}, 0.0f);
    frames(19);  // 0.3 s
    EXPECT_NEAR(hint()->getScaleX(), 1.1f, 1e-4);
    frames(18);  // 0.6 s
    EXPECT_NEAR(hint()->getScaleX(), 1.0f, 1e-4);
}

TEST_F(GeneratorClassTest, ArrowCornerRestsOnThePointBetweenJumps) {
    Gen.SetJumpInstruction(layer, {300.0f, 300.0f}, 0.0f);
    pd::Sprite* arrow = hint();
    EXPECT_EQ(arrow->getPictureName(), "IndiArrow.png");
    // Anchor (0, 1) is the picture's top left corner, so the position is where that corner sits.
    // That is why the box's left edge and top edge are both compared with 300 below.
    EXPECT_EQ(arrow->getAnchorPoint(), (Vec2{0.0f, 1.0f}));
    frames(7);  // the top of the first hop
    // Seven frames are 0.1 s, and the hop's height is 25 above the resting point.
    EXPECT_NEAR(arrow->getPositionY(), 325.0f, 1e-3);
    frames(30);  // resting
    EXPECT_EQ(arrow->getPosition(), (Vec2{300.0f, 300.0f}));
    const pd::Rect box = arrow->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 300.0f, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 300.0f, 1e-3);
}

TEST_F(GeneratorClassTest, ClearingRemovesOneHintAtATimeAndLeavesTaggedOnes) {
    Gen.SetMoveInstruction(layer, {0, 0}, {100, 0}, 0.0f);
    Gen.SetScaleInstruction(layer, {50, 50}, 0.0f);
    // The overload with a tag marks its hint 555 instead of the shared tag, so the untagged clear
    // passes it by.
    Gen.SetScaleInstruction(layer, {70, 70}, 555, 0.0f);
    const size_t before = layer->getChildrenCount();
    Gen.ClearInstruction(layer);
    // Two hints carry the shared tag. The first clear takes one, the second the other, and the
    // third finds none, so the count stops at two fewer.
    EXPECT_EQ(layer->getChildrenCount(), before - 1);
    EXPECT_NE(hint(), nullptr);  // one is still running
    Gen.ClearInstruction(layer);
    EXPECT_EQ(hint(), nullptr);
    Gen.ClearInstruction(layer);  // none left: nothing changes
    EXPECT_EQ(layer->getChildrenCount(), before - 2);
    ASSERT_NE(layer->getChildByTag(555), nullptr);
    frames(1);
    EXPECT_EQ(layer->getChildByTag(555)->getPosition(), (Vec2{70.0f, 70.0f}));  // starts at once
    Gen.ClearInstruction(layer, 555);
    EXPECT_EQ(layer->getChildByTag(555), nullptr);
}

}  // namespace
