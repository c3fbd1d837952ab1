/*
 * Checks when scheduled routines run, by stepping the director through frames of fixed length and
 * counting calls. Routines are attached to a node in a running scene, either as member functions
 * or as callables with a string key. A delay or interval starts counting on the frame after the
 * first one it sees, so the frame counts below are one higher than the plain division gives.
 * Pausing, rescheduling, long frames and the per-frame update are checked against the same clock.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace {

using pdtest::SceneTest;

// Has two routines with separate counts, so a test can tell whether scheduling one disturbs the
// other.
class Counter : public pd::Node {
public:
    static Counter* create() {
        auto* c = new Counter();
        c->autorelease();
        return c;
    }
    void AllTouchSet(float) { ++runs; }
    void other(float) { ++otherRuns; }
    int runs = 0;
    int otherRuns = 0;
};

class SchedulerTest : public SceneTest {
protected:
    // The base SetUp must come first, since runNewScene needs the prepared director. It also runs
    // one frame, so the scene is already running when the counter joins it.
    void SetUp() override {
        SceneTest::SetUp();
        layer = runNewScene();
        counter = Counter::create();
        layer->addChild(counter);
    }
    pd::Layer* layer = nullptr;
    Counter* counter = nullptr;
};

TEST_F(SchedulerTest, OnceAfterADelayRunsOnceOnTheFrameTheDelayEnds) {
    counter->scheduleOnce(&Counter::AllTouchSet, 1.5f);
    frames(90);  // the frame of scheduling counts 0, then 89 frames = 1.483 s
    EXPECT_EQ(counter->runs, 0);
    // The 90th counted frame reaches 90 / 60 = 1.5 s.
    frames(1);
    EXPECT_EQ(counter->runs, 1);
    frames(120);
    EXPECT_EQ(counter->runs, 1);
}

TEST_F(SchedulerTest, SchedulingTheSameRoutineAgainReplacesThePendingOne) {
    counter->scheduleOnce(&Counter::AllTouchSet, 0.5f);
    frames(20);
    counter->scheduleOnce(&Counter::AllTouchSet, 0.5f);
    counter->scheduleOnce(&Counter::other, 0.1f);  // another routine is its own key
    frames(30);                                    // the first 0.5 s would have ended here
    EXPECT_EQ(counter->runs, 0);
    EXPECT_EQ(counter->otherRuns, 1);
    // Counted from the second call, this is frame 31: one that counts 0 and 30 that make 0.5 s.
    frames(1);
    EXPECT_EQ(counter->runs, 1);
    frames(60);
    EXPECT_EQ(counter->runs, 1);
}

struct IntervalCase {
    float interval;
    float seconds;
    int expectedRuns;
};
void PrintTo(const IntervalCase& c, std::ostream* os) {
    *os << "every " << c.interval << " s for " << c.seconds << " s";
}
class IntervalTest : public SchedulerTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTest, EveryIntervalKeepsItsRateOverTime) {
    const IntervalCase& c = GetParam();
    int runs = 0;
    counter->schedule([&runs](float) { ++runs; }, c.interval, "tick");
    // The extra frame is the one that counts 0, and adding 0.5 rounds to the nearest frame. For
    // 0.05 s over 5 s that is 301 frames, of which 300 count, giving a run every 3 frames and 100
    // in all. An interval of 0 runs on the first frame too, hence 61 runs in 61 frames.
    frames(1 + static_cast<int>(c.seconds * 60.0f + 0.5f));
    EXPECT_EQ(runs, c.expectedRuns) << c.interval;
}

// The splash's fast and slow filling: 1 % per 0.05 s and per 0.6 s.
INSTANTIATE_TEST_SUITE_P(Rates, IntervalTest,
                         ::testing::Values(IntervalCase{0.05f, 5.0f, 100}, IntervalCase{0.6f, 60.0f, 100},
                                           IntervalCase{1.0f, 3.0f, 3}, IntervalCase{0.0f, 1.0f, 61}));

TEST_F(SchedulerTest, LongFramesCatchUpOnMissedIntervals) {
    int runs = 0;
    counter->schedule([&runs](float) { ++runs; }, 0.05f, "tick");
    frames(1);
    frames(15, 1.0f / 15.0f);  // 1 s in 15 frames
    // 1 s / 0.05 s = 20 runs in only 15 frames, so some frames must run the routine more than
    // once.
    EXPECT_EQ(runs, 20);
}

TEST_F(SchedulerTest, RoutinesOfAPausedNodeWait) {
    counter->scheduleOnce(&Counter::AllTouchSet, 0.5f);
    frames(10);
    counter->pause();
    frames(100);
    EXPECT_EQ(counter->runs, 0);
    counter->resume();
    // 9 frames counted before the pause and 21 after it make 30, or 0.5 s; the 100 paused frames
    // add nothing.
    frames(21);
    EXPECT_EQ(counter->runs, 1);
}

TEST_F(SchedulerTest, ARoutineMayRescheduleItselfWithoutRunningTwiceInAFrame) {
    int runs = 0;
    std::function<void(float)> again;
    again = [&](float) {
        ++runs;
        counter->scheduleOnce(again, 0.0f, "again");
    };
    counter->scheduleOnce(again, 0.0f, "again");
    frames(5);
    // A routine with no delay that schedules itself while running waits for the next frame, so 5
    // frames give 5 runs, not an endless loop in the first.
    EXPECT_EQ(runs, 5);
}

TEST_F(SchedulerTest, PerFrameUpdateSeesEachFrame) {
    struct Updater : pd::Node {
        float total = 0.0f;
        void update(float dt) override { total += dt; }
    };
    auto* updater = new Updater();
    updater->autorelease();
    layer->addChild(updater);
    updater->scheduleUpdate();
    frames(30);
    // 30 / 60 = 0.5 s, so here the first frame counts in full. The tolerance is far below one
    // frame, so a skipped or doubled update would show.
    EXPECT_NEAR(updater->total, 0.5f, 1e-4);
}

}  // namespace
