/*
 * Runs actions on a node in a live test scene, steps a counted number of frames and checks where
 * the node has got to. An action shows its start state on its first frame and advances from the
 * next one, so n steps take n + 1 frames; by default a step is 1/60 s. Most tests share the
 * ActionTest fixture, the counted repeats also vary the frame length, and the easing curves are
 * checked as plain functions without a scene.
 */
#include "engine/action/Action.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"

namespace {

using pd::Vec2;
using pdtest::SceneTest;

class ActionTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        layer = runNewScene();
        node = pd::Node::create();
        layer->addChild(node);
    }
    // Neither pointer is owned here. The node belongs to the layer once it has been added.
    pd::Layer* layer = nullptr;
    pd::Node* node = nullptr;
};

TEST_F(ActionTest, StartsOnTheFrameItIsRunAndEndsExactlyAtItsDuration) {
    node->runAction(pd::MoveTo::create(0.8f, {120.0f, 0.0f}));
    frames(1);  // the frame it was run: start state
    EXPECT_EQ(node->getPosition(), (Vec2{0.0f, 0.0f}));
    frames(24);  // 0.4 s
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3);
    frames(23);
    EXPECT_LT(node->getPositionX(), 120.0f);
    // After 47 of 48 steps the move must still be running, which rules out ending a frame early.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);  // 48 frames = 0.8 s
    // Compared exactly: the last step has to land on the target itself, not on a sum of rounded
    // steps.
    EXPECT_EQ(node->getPosition(), (Vec2{120.0f, 0.0f}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbackAfterADelayRunsOnTheFrameTheDelayEnds) {
    int calls = 0;
    node->runAction(pd::Sequence::create({pd::DelayTime::create(0.7f), pd::CallFunc::create([&] { ++calls; })}));
    frames(42);  // run frame + 41 steps = 0.683 s
    EXPECT_EQ(calls, 0);
    frames(1);  // 0.7 s
    EXPECT_EQ(calls, 1);
    // Further frames show that the finished sequence does not call back again.
    frames(10);
    EXPECT_EQ(calls, 1);
}

struct RepeatCase {
    const char* what;
    float dt;
};
// Found by GoogleTest when it prints the parameter, so a failure shows the name and not raw bytes.
void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.what; }
class CountedRepeatTest : public ActionTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(CountedRepeatTest, ChainsOfCountedRepeatsRunEveryCycleOnceWhateverTheFrameLength) {
    // Two counted repeats in a row, each of five 0.1 s cycles ending in a callback.
    int first = 0, second = 0;
    auto cycle = [](int* counter) {
        return pd::Sequence::create({pd::DelayTime::create(0.1f), pd::CallFunc::create([counter] { ++*counter; })});
    };
    node->runAction(
        pd::Sequence::create({pd::Repeat::create(cycle(&first), 5), pd::Repeat::create(cycle(&second), 5)}));
    const float dt = GetParam().dt;
    // Rounds down to whole steps: 8 of 1/15 s make 0.533 s and 14 of 0.037 s make 0.518 s. Both
    // lie after the first repeat ends at 0.5 s and before the second's first callback at 0.6 s.
    const int steps = static_cast<int>(0.55f / dt);
    frames(1 + steps, dt);
    // Time left over when a cycle ends must carry into the next. If it were dropped, a 0.1 s cycle
    // would need three steps of 0.037 s, and 14 steps would finish only four cycles.
    EXPECT_EQ(first, 5) << GetParam().what;
    EXPECT_EQ(second, 0) << GetParam().what;
    // Brings the total past 1.0 s, where both repeats are done: at 0.037 s, 14 + 16 steps make
    // 1.11 s.
    frames(static_cast<int>(0.6f / dt), dt);
    EXPECT_EQ(first, 5) << GetParam().what;
    EXPECT_EQ(second, 5) << GetParam().what;
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, CountedRepeatTest,
                         ::testing::Values(RepeatCase{"60 fps", 1.0f / 60.0f}, RepeatCase{"15 fps", 1.0f / 15.0f},
                                           RepeatCase{"uneven 0.037 s", 0.037f}));

TEST_F(ActionTest, RepeatForeverReplaysTheGestureFromItsStartEachCycle) {
    // The move hint: place at the start, move 0.8 s, wait 0.3 s.
    node->runAction(pd::RepeatForever::create(pd::Sequence::create(
        {pd::Place::create({10.0f, 10.0f}), pd::MoveTo::create(0.8f, {90.0f, 10.0f}), pd::DelayTime::create(0.3f)})));
    frames(1);
    EXPECT_EQ(node->getPosition(), (Vec2{10.0f, 10.0f}));
    frames(48);
    EXPECT_EQ(node->getPosition(), (Vec2{90.0f, 10.0f}));
    frames(18);  // 1.1 s: the next cycle placed it back
    // A small tolerance, because the new cycle's move may already have taken up a sliver of
    // left-over time.
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3);
}

// The two flags say whether the curve rises above 1 or falls below 0 somewhere along the way.
struct EaseCase {
    const char* name;
    float (*curve)(float);
    bool overshootsAtTheEnd;
    bool dipsAtTheStart;
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }
const EaseCase kEaseCases[] = {
    {"back-in", &pd::EaseBackIn::curve, false, true},
    {"back-out", &pd::EaseBackOut::curve, true, false},
    {"back-in-out", &pd::EaseBackInOut::curve, true, true},
    {"bounce-out", &pd::EaseBounceOut::curve, false, false},
};
class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, CurvesStartAtZeroEndAtOneAndShapeTheMiddle) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-6) << c.name;
    // Exact at the end, since an eased move is expected to land exactly on its target.
    EXPECT_EQ(c.curve(1.0f), 1.0f) << c.name;
    // Both start at 0, the curve's own starting value, so only a real dip makes the minimum
    // negative.
    float minimum = 0.0f, maximum = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        const float v = c.curve(static_cast<float>(i) / 100.0f);
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }
    EXPECT_EQ(maximum > 1.0f, c.overshootsAtTheEnd) << c.name;
    EXPECT_EQ(minimum < 0.0f, c.dipsAtTheStart) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseTest, ::testing::ValuesIn(kEaseCases));

TEST_F(ActionTest, EasedMoveLandsExactlyOnItsTarget) {
    node->setPosition(512.0f, 1000.0f);
    // The move goes down from 1000 to 550, so overshooting means passing below 550 before coming
    // back up.
    node->runAction(pd::EaseBackOut::create(pd::MoveTo::create(0.8f, {512.0f, 550.0f})));
    frames(30);
    EXPECT_LT(node->getPositionY(), 550.0f);  // overshoot below the target on the way
    frames(19);
    EXPECT_EQ(node->getPosition(), (Vec2{512.0f, 550.0f}));
}

TEST_F(ActionTest, RelativeMovesOnOneNodeAddUp) {
    // A run to the right with a hop up and down on top of it, as the race's puppies move.
    node->setPosition(100.0f, 50.0f);
    // Each relative move has to add its own change to the current position. If it wrote start plus
    // progress instead, the run and the hop would overwrite each other.
    node->runAction(pd::MoveBy::create(1.0f, {600.0f, 0.0f}));
    node->runAction(pd::Sequence::create({pd::MoveBy::create(0.25f, {0.0f, 100.0f}), pd::DelayTime::create(0.25f),
                                          pd::MoveBy::create(0.25f, {0.0f, -100.0f})}));
    frames(31);  // 0.5 s: half way along, at the top of the hop
    EXPECT_NEAR(node->getPositionX(), 400.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 150.0f, 1e-3);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 700.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3);

    // A move the game makes meanwhile is kept too.
    node->runAction(pd::MoveBy::create(0.5f, {-100.0f, 0.0f}));
    frames(16);
    // Moved by hand half way through. The remaining steps must change x alone and not bring back
    // the y from the start of the move.
    node->setPositionY(300.0f);
    frames(16);
    EXPECT_NEAR(node->getPositionX(), 600.0f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 300.0f, 1e-3);
}

TEST_F(ActionTest, ARelativeMoveAloneEndsExactlyWhereItWasSent) {
    node->setPosition(-130.0f, 0.0f);
    node->runAction(pd::MoveBy::create(40.0f, {-6908.0f, 0.0f}));
    // 40 s is 2400 steps of about -2.88 each. Rounding could build up over that many additions,
    // yet the end must be exactly -130 - 6908 = -7038.
    frames(2401);
    EXPECT_EQ(node->getPosition(), (Vec2{-7038.0f, 0.0f}));
}

TEST_F(ActionTest, RotateToTakesTheShorterWayRound) {
    node->setRotation(350.0f);
    // Going from 350 down to 10 would be 340 degrees, so the action turns 20 degrees upwards
    // through 360.
    node->runAction(pd::RotateTo::create(1.0f, 10.0f));
    frames(31);
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3);  // half way: 350 → 370
    frames(30);
    // Reduced to one turn, so ending at either 370 or 10 is accepted.
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 10.0f, 1e-3);
}

TEST_F(ActionTest, JumpOnTheSpotReturnsToItsPointBetweenHops) {
    node->setPosition(100.0f, 100.0f);
    // Two hops in 0.4 s take 0.2 s each, so the first peaks 25 above the start after 6 steps and
    // is back down after 12.
    node->runAction(pd::JumpTo::create(0.4f, {100.0f, 100.0f}, 25.0f, 2));
    frames(7);  // 0.1 s: the top of the first hop
    EXPECT_NEAR(node->getPositionY(), 125.0f, 1e-3);
    frames(6);  // 0.2 s: between hops
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3);
    frames(12);
    EXPECT_EQ(node->getPosition(), (Vec2{100.0f, 100.0f}));
}

TEST_F(ActionTest, BlinkRestoresVisibilityWhenItEndsOrIsStopped) {
    // Four blinks in 1 s last 0.25 s each. The node is hidden for the first 0.125 s, and two steps
    // are well inside that.
    node->runAction(pd::Blink::create(1.0f, 4));
    frames(3);
    EXPECT_FALSE(node->isVisible());  // first half of the first blink
    frames(58);
    EXPECT_TRUE(node->isVisible());

    // Starts out hidden this time. After 9 steps, or 0.15 s, the blink is in its showing half, so
    // being hidden after the stop proves that the original state was restored.
    node->setVisible(false);
    node->runAction(pd::Blink::create(1.0f, 4));
    frames(10);
    node->stopAllActions();
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, SpawnRunsPartsTogetherAndInstantPartsOnce) {
    int calls = 0;
    node->runAction(pd::Spawn::create({pd::MoveTo::create(0.5f, {50.0f, 0.0f}), pd::RotateTo::create(0.25f, 45.0f),
                                       pd::CallFunc::create([&] { ++calls; })}));
    // 15 steps make 0.25 s: the shorter rotation is complete while the move is half way.
    frames(16);
    EXPECT_NEAR(node->getRotation(), 45.0f, 1e-4);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3);
    frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), (Vec2{50.0f, 0.0f}));
}

TEST_F(ActionTest, CallbackThatStopsItsNodeEndsTheSequenceThere) {
    int after = 0;
    // Stops the sequence from inside one of its own callbacks. The second callback must not run,
    // even though it is due in the same step.
    node->runAction(pd::Sequence::create(
        {pd::CallFunc::create([this] { node->stopAllActions(); }), pd::CallFunc::create([&] { ++after; })}));
    frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfInsideASequenceKeepsTheNodeAliveUntilThePassEnds) {
    bool ranAfterRemoval = false;
    pd::Node* child = pd::Node::create();
    layer->addChild(child);
    child->retain();  // the test keeps looking at it
    child->runAction(
        pd::Sequence::create({pd::RemoveSelf::create(), pd::CallFunc::create([&] { ranAfterRemoval = true; })}));
    frames(2);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_FALSE(ranAfterRemoval);  // removal with clean-up stopped the rest
    // The one that remains is `node`, added by SetUp.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    // Only the test's own reference is left, so the layer and the stopped sequence have let go of
    // theirs.
    EXPECT_EQ(child->getReferenceCount(), 1);
    child->release();
}

TEST_F(ActionTest, PressPulseRestartedMidWayEndsAtTheBaseScale) {
    auto pulse = [this] {
        node->stopAllActions();
        // Both targets are absolute scales, so it does not matter where a restart finds the node.
        // Relative scaling would keep whatever the interrupted pulse had added.
        node->runAction(pd::Sequence::create({pd::ScaleTo::create(0.2f, 1.1f), pd::ScaleTo::create(0.2f, 1.0f)}));
    };
    pulse();
    // 8 steps, or 0.133 s into the growth, put the scale at about 1.067 when the second tap
    // arrives.
    frames(9);
    pulse();  // a second tap mid-way
    frames(25);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsOfAPausedNodeWaitAndResume) {
    node->runAction(pd::MoveTo::create(1.0f, {60.0f, 0.0f}));
    frames(31);
    node->pause();
    // A full second, longer than the half second the move has left, so a pause that did not hold
    // would show.
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
    node->resume();
    // Exactly the 30 steps that remain: a resumed action moves on at its next frame and does not
    // repeat its start frame.
    frames(30);
    EXPECT_EQ(node->getPosition(), (Vec2{60.0f, 0.0f}));
}

}  // namespace
