/*
 * Plays whole races of the View6 scene without a screen and checks what a player would see and
 * hear: track layout, countdown, jumps, trips, the finish and the ways out. The fixture boots the
 * scene, then moves it on frame by frame; tests tap in the layer's or the panel's coordinates and
 * read positions, opacities, animation names and sound counts straight from the view. Opacity
 * doubles as state: the jump button's value tells whether a tap counts, and an obstacle's value
 * tells whether it has been dealt with. Most scenarios first wait for the start, then run up to an
 * obstacle or put a sensor on the finish line. The last group plays full races to fix who wins for
 * a given number of trips.
 */
#include "scenes/activities/View6.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/SharedRandom.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "scenes/activities/View6Layout.h"
#include "state/Globals.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::LayerFinger;
using activity_test::soundsOf;
using pd::Vec2;

// 6908 units in 40 seconds is 172.7 units a second, or about 2.9 a frame. Distances measured over
// time are compared with a tolerance of 1 unit, less than one frame's travel.
constexpr float kRunSpeed = (7168.0f - 260.0f) / 40.0f;  // track units a second at ratio 1
constexpr double kFrame = 1.0 / 60.0;

// Shared by all the tests here, the parameterized suites included. Its helpers use ASSERT macros,
// which leave just the helper itself, so a test body goes on after a failed wait.
class View6Test : public ::testing::Test {
protected:
    void SetUp() override { boot(); }

    // A fatal failure here happens inside SetUp, so the framework skips the test body and no test
    // runs with a null view.
    void boot(HeadlessOptions options = {}) {
        driver = activity_test::bootInto(&View6::createScene, options);
        ASSERT_TRUE(driver);
        adopt();
    }
    /// Points the fixture at the race running now (after a rematch, the new one).
    void adopt() {
        // The fingers are built around particular nodes, so they must be made anew together with
        // the view pointer; after a rematch the old ones would still aim at the previous race.
        view = activity_test::runningLayer<View6>();
        ASSERT_NE(view, nullptr);
        finger = std::make_unique<LayerFinger>(*driver, view);
        panelFinger = std::make_unique<LayerFinger>(*driver, view->resultPanel);
    }

    /// Runs frames until `done` holds (at most `seconds`); false if it never does.
    bool waitUntil(const std::function<bool()>& done, double seconds = 10.0) {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // limit counts passes, not seconds: 10 s gives 600 passes, and a condition that runs
        // frames itself stretches the real limit.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            driver->frames(1);
        }
        // Looks once more, because the last frame of the loop may be the one that made the
        // condition true.
        return done();
    }
    // Reads the state from the button's opacity. It is false in the countdown, during a jump,
    // during a trip and after the result, so waiting for it also serves to find the end of a trip.
    bool running() const { return view->jumpButton->getOpacity() == ActivityScene::kLive; }
    void waitForStart() {
        ASSERT_TRUE(waitUntil([this] { return running(); })) << "the race never started";
    }
    void tapJump() { finger->tap(view->jumpButton->getPosition()); }

    /// Track units from the front of the player's sensor to the back of `obstacle` (negative
    /// once they overlap).
    float gapTo(const pd::Node* obstacle) const {
        // Both boxes are in the track's space, so the scrolling cancels out. Front edge against
        // back edge means that 0 is first contact, whatever the widths of the two.
        return obstacle->getBoundingBox().getMinX() - view->playerSensor->getBoundingBox().getMaxX();
    }
    /// Runs until the player's sensor is `gap` units short of its obstacle k.
    void runUpTo(int k, float gap) {
        // Stops on the first frame at or below the gap, so it can overshoot by up to one frame's
        // travel, about 2.9 units. If the sensor is already that near, no frame is run.
        ASSERT_TRUE(waitUntil([&] { return gapTo(view->playerObstacle(k)) <= gap; }, 60.0)) << "obstacle " << k;
    }
    /// Ends the race at once: the player's sensor (or the rival's) is put on the finish line.
    void finishNow(bool playerWins) {
        // Just the sensor is moved; puppy and track stay where they were. The view judges the
        // finish by the sensors, so one frame is enough for it to take the result.
        pd::Sprite* sensor = playerWins ? view->playerSensor : view->rivalSensor;
        sensor->setPositionX(view->finishLine->getPositionX());
        driver->frames(1);
        ASSERT_EQ(view->raceOver, 1);
    }

    /// Plays the race as a child who taps a little before every obstacle of the lower lane,
    /// except those numbered in `skip`, until a result shows. True on a win.
    bool race(const std::set<int>& skip) {
        // The condition does the playing: it looks for the next obstacle and taps from inside the
        // wait. Since a tap runs frames of its own, the 75 s limit is counted in passes.
        const bool over = waitUntil(
            [&] {
                if (view->raceOver) return true;
                for (int k = 1; k <= View6::kObstacles; ++k) {
                    const pd::Sprite* obstacle = view->playerObstacle(k);
                    // Drops obstacles that are behind. A tripped-over one has lost its live
                    // opacity, but a jumped one keeps it, so the distance test is needed too: more
                    // than 60 units past contact counts as gone.
                    if (obstacle->getOpacity() != ActivityScene::kLive || gapTo(obstacle) < -60.0f) continue;
                    // 60 units at 172.7 a second is a tap about 0.35 s before contact. The
                    // running() test keeps it from tapping again while a jump or a trip is under
                    // way.
                    if (!skip.count(k) && running() && gapTo(obstacle) <= 60.0f) tapJump();
                    // Breaks for a skipped obstacle as well, so the player does not jump early for
                    // the one behind it.
                    break;  // only the next one ahead matters
                }
                return false;
            },
            75.0);
        EXPECT_TRUE(over) << "no result after 75 s";
        // The text carries the winning picture from creation, so this value means a win just when
        // the wait above succeeded; a race without a result is reported by that check.
        return view->resultText->getPictureName() == "V6YWon.png";
    }

    // Declared before the fingers, so it is destroyed after them; both are made from it.
    std::unique_ptr<HeadlessDriver> driver;
    // Not owned: it points into the running scene and has to be taken again through adopt() once
    // another race has replaced that scene.
    View6* view = nullptr;
    std::unique_ptr<LayerFinger> finger;
    std::unique_ptr<LayerFinger> panelFinger;
};

// --- Creation ------------------------------------------------------------------------------

TEST_F(View6Test, TheTrackLiesReadyWithBothPuppiesIdleAtTheStart) {
    EXPECT_EQ(view->track->getPosition(), (Vec2{-130, 0}));
    EXPECT_EQ(view->trackBackgrounds[0]->getBoundingBox(), (pd::Rect{0, 0, 4096, 768}));
    EXPECT_EQ(view->trackBackgrounds[1]->getBoundingBox(), (pd::Rect{4096, 0, 4096, 768}));
    EXPECT_EQ(view->finishLine->getPosition(), (Vec2{7933, 273}));
    EXPECT_EQ(view->startLine->getPosition(), (Vec2{288, 273}));
    // Obstacles are numbered from 1 to kObstacles, and the layout rows, stones, sticks and the
    // rival's plan share that index. Slot 0 is left out by the loops here.
    for (int k = 1; k <= View6::kObstacles; ++k) {
        const View6Layout::ObstacleRow& row = View6Layout::kObstacleRows[k];
        EXPECT_EQ(view->stones[k]->getPosition(), row.stone) << k;
        EXPECT_EQ(view->sticks[k]->getPosition(), row.stick) << k;
        EXPECT_FLOAT_EQ(view->stones[k]->getScaleY(), 0.7f) << k;
        // Lower lane for the player, upper lane for the rival; four stones and four sticks each.
        EXPECT_LT(view->playerObstacle(k)->getPositionY(), 300.0f) << k;
        EXPECT_GT(view->rivalObstacle(k)->getPositionY(), 300.0f) << k;
        EXPECT_EQ(view->playerObstacle(k)->getOpacity(), 255) << k;
    }
    EXPECT_EQ(view->playerPuppy->getParent(), view);  // stays on screen while the track scrolls
    EXPECT_EQ(view->playerPuppy->getPosition(), (Vec2{-5, 135}));
    EXPECT_EQ(view->rivalPuppy->getParent(), view->track);
    EXPECT_EQ(view->rivalPuppy->getPosition(), (Vec2{144, 345}));
    // The double waits far above the track until the rival trips, then stands in for the rival's
    // puppy.
    EXPECT_GT(view->rivalDouble->getPositionY(), 100000.0f);
    for (pd::SkeletonNode* puppy : {view->playerPuppy, view->rivalPuppy, view->rivalDouble}) {
        ASSERT_TRUE(puppy->isLoaded());
        EXPECT_EQ(puppy->getCurrentAnimationName(0), "Idle");
        EXPECT_FLOAT_EQ(puppy->getScaleX(), 0.6f);
    }
    // The rival's sensor starts 20 units ahead of the player's. Both run at the same speed, so the
    // lead stays until one of them trips.
    EXPECT_EQ(view->playerSensor->getPosition(), (Vec2{220, 212}));
    EXPECT_EQ(view->rivalSensor->getPosition(), (Vec2{240, 411}));
    EXPECT_EQ(view->playerSensor->getLocalZOrder(), -100);
    EXPECT_EQ(view->jumpButton->getPosition(), (Vec2{1075, 56}));
    EXPECT_EQ(view->jumpButton->getOpacity(), View6::kJumpOff);
    EXPECT_EQ(view->countValue, 1);
    EXPECT_EQ(view->countNumber->getScaleX(), 0.0f);
    EXPECT_EQ(view->resultPanel->getScaleX(), 0.0f);
    EXPECT_EQ(view->resultShade->getOpacity(), 0);
    EXPECT_EQ(view->resultText->getPictureName(), "V6YWon.png");
    EXPECT_EQ(view->raceOver, 0);
    EXPECT_EQ(view->getTag(), 1000);
    EXPECT_EQ(view->getScaleX(), ActivityScene::kSqueeze);
}

TEST_F(View6Test, TheFrameButtonsSitOverThePanelAndNoHintIsEverArmed) {
    EXPECT_EQ(view->homeButton->getPosition(), (Vec2{1090, 690}));
    EXPECT_EQ(view->homeButton->getLocalZOrder(), 10);
    EXPECT_EQ(view->nextButton->getLocalZOrder(), 10);
    EXPECT_GT(view->homeButton->getLocalZOrder(), view->resultPanel->getLocalZOrder());
    EXPECT_FALSE(view->isScheduled(pd::ScheduleKey::of(&ActivityScene::AllTouchSet)));
    // The next button never comes into view: at the screen's right edge nothing answers.
    const Vec2 next = view->nextButton->getPosition();
    // Converted to world space because the layer is squeezed horizontally, so its own x says
    // little about the screen. Even a point 47 units left of the button's position lies beyond the
    // 1024 edge.
    EXPECT_GT(view->convertToWorldSpace(next - Vec2{47, 0}).x, 1024.0f);
    // A full minute gives a hint or a sliding button ample time to show itself; the position is
    // compared with the one taken before.
    driver->advance(60.0);
    EXPECT_EQ(view->nextButton->getPosition(), next);
    driver->tap({1023, 580});
    EXPECT_EQ(soundsOf("nextClick.mp3"), 0);
    EXPECT_EQ(HeadlessDriver::sceneName(pd::Director::instance().getRunningScene()), "View6");
}

TEST_F(View6Test, TheRivalsPlanTripsItOverTwoStonesAndNeverAStickOverManySeeds) {
    int stones2And6 = 0;
    constexpr int kSeeds = 400;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        // The plan is drawn inside create(), so the seed has to be set before it.
        pd::SharedRandom::instance().seed(seed);
        View6* race = View6::create();
        ASSERT_NE(race, nullptr);
        std::vector<int> trips;
        for (int k = 1; k <= View6::kObstacles; ++k) {
            if (race->rivalPlan[k] == 1) trips.push_back(k);
            ASSERT_TRUE(race->rivalPlan[k] == 0 || race->rivalPlan[k] == 1) << "seed " << seed;
        }
        // Just two plans are allowed, stones 2 and 6 or stones 4 and 8. A single trip, three trips
        // or a mixed pair such as 2 and 8 fails here.
        ASSERT_TRUE(trips == (std::vector<int>{2, 6}) || trips == (std::vector<int>{4, 8})) << "seed " << seed;
        // In the rival's lane the even numbers are stones and the odd ones sticks; in the player's
        // lane it is the other way round.
        for (int k : trips) EXPECT_EQ(race->rivalObstacle(k), race->stones[k]);
        stones2And6 += trips.front() == 2 ? 1 : 0;
        driver->frames(1);  // the unused races go back with the pool
    }
    // Each plan about half the time (a fair coin stays inside this band but for 1 in 10^4).
    EXPECT_GT(stones2And6, kSeeds * 0.4);
    EXPECT_LT(stones2And6, kSeeds * 0.6);
}

TEST_F(View6Test, TheJumpHintComesAndGoesBeforeTheCountdown) {
    EXPECT_EQ(view->jumpHint->getScaleX(), 0.0f);
    // The steps add up: the sound by 1.05 s, full size at 1.75 s, gone at 5.5 s. That is just
    // before the first count is heard, so countValue is still 1.
    driver->advance(1.05);
    EXPECT_EQ(soundsOf("inout2.mp3"), 1);
    driver->advance(0.7);
    EXPECT_FLOAT_EQ(view->jumpHint->getScaleX(), 1.0f);
    driver->advance(3.75);  // 5.5 s from creation
    EXPECT_EQ(view->jumpHint->getScaleX(), 0.0f);
    EXPECT_EQ(view->countValue, 1);
}

// --- Countdown and start -------------------------------------------------------------------

TEST_F(View6Test, CountsOneTwoThreeWithTheirSoundsThenStartsTheRace) {
    // One frame is taken off the clock because the boot has already run it; the beats below are
    // measured from creation.
    const double created = driver->time() - kFrame;
    struct Beat {
        double at;  // seconds after creation
        const char* sound;
        int countValue;
    };
    // The beats are 0.7 s apart, starting at 5.5 s; each is looked at 0.05 s later, so frame
    // rounding cannot put the check before its sound. The fourth one is the start signal.
    const Beat beats[] = {
        {5.55, "123S_1.mp3", 1}, {6.25, "123S_2.mp3", 2}, {6.95, "123S_3.mp3", 3}, {7.65, "123S_4.mp3", 4}};
    for (const Beat& beat : beats) {
        // Advances by the difference to a fixed moment and not by 0.7 s a time, so rounding to
        // whole frames does not build up over the four beats.
        driver->advance(created + beat.at - driver->time());
        EXPECT_EQ(soundsOf(beat.sound), 1) << beat.sound;
        EXPECT_EQ(view->countValue, beat.countValue) << beat.sound;
        EXPECT_EQ(view->jumpButton->getOpacity(), View6::kJumpOff) << beat.sound;
    }
    // The start sign is a node of its own, so the number keeps its last picture, the 3, while
    // countValue has gone on to 4.
    EXPECT_EQ(view->countNumber->getPictureName(), "V6_num3.png");
    EXPECT_GT(view->countStart->getScaleX(), 0.0f);
    waitForStart();
    // 5.5 s of hint, three beats of 0.7 s and 0.71 s for the start sign make 8.31 s, give or take
    // three frames.
    EXPECT_NEAR(driver->time() - created, 5.5 + 3 * 0.7 + 0.71, 3 * kFrame);
    EXPECT_EQ(view->playerPuppy->getCurrentAnimationName(0), "Run");
    EXPECT_EQ(view->rivalPuppy->getCurrentAnimationName(0), "Run");
    const float trackX = view->track->getPositionX();
    driver->advance(1.0);
    EXPECT_NEAR(trackX - view->track->getPositionX(), kRunSpeed, 1.0f);
    EXPECT_NEAR(view->rivalSensor->getPositionX() - view->playerSensor->getPositionX(), 20.0f, 1e-2);
}

TEST_F(View6Test, TheAppSentToTheBackgroundDuringTheCountdownPicksUpWhereItWas) {
    const double created = driver->time() - kFrame;
    driver->advance(6.0);  // "1" is on screen
    ASSERT_EQ(view->countValue, 1);
    // Caught in the middle of the count, so that equality after the pause shows the animation
    // stood still, not merely that the same number is up.
    const float scale = view->countNumber->getScaleX();
    driver->background();
    EXPECT_NE(soundsOf("123S_1.mp3"), 0);
    // 300 frames are five seconds. Counted from 6.0 s they would pass the start at 8.31 s, so a
    // countdown that went on in the background would show up in the checks below.
    driver->frames(300);
    EXPECT_EQ(view->countValue, 1);
    EXPECT_EQ(view->countNumber->getScaleX(), scale);
    EXPECT_FALSE(running());
    driver->foreground();
    waitForStart();
    // Game time only runs in the foreground, so the race starts as it would have.
    EXPECT_NEAR(driver->time() - created, 5.5 + 3 * 0.7 + 0.71, 3 * kFrame);
    EXPECT_EQ(view->countValue, 4);
}

// --- The jump button -----------------------------------------------------------------------

class View6JumpButton;
// Names a moment at which the button must not answer, with the function that takes a running
// fixture there. It needs just the class name, which is why the class is declared ahead of it.
struct IdleButtonCase {
    const char* name;
    void (*reach)(View6JumpButton&);  // brings the race to the moment
};
// The framework finds this by the argument's type and prints the name in its messages; without it,
// the struct would be shown as raw bytes.
void PrintTo(const IdleButtonCase& c, std::ostream* os) { *os << c.name; }

// The functions are static and public so that the table of cases can take their addresses. They
// reach the fixture's protected members through a reference to this same class, as the language
// requires.
class View6JumpButton : public View6Test, public ::testing::WithParamInterface<IdleButtonCase> {
public:
    // 7.0 s falls inside the countdown, between the second and third beat and well before the
    // start at 8.31 s.
    static void beforeTheStart(View6JumpButton& t) { t.driver->advance(7.0); }
    static void duringATrip(View6JumpButton& t) {
        t.waitForStart();
        t.runUpTo(1, 0.0f);
        // A few frames let the trip take hold; it lasts about a second, so the tap that follows
        // still falls within it.
        t.driver->frames(3);
        ASSERT_EQ(t.view->jumpButton->getOpacity(), View6::kJumpOff);
    }
    static void duringAJump(View6JumpButton& t) {
        t.waitForStart();
        t.tapJump();
        t.driver->advance(0.5);
        ASSERT_TRUE(t.view->isJumping);
    }
    static void afterTheFinish(View6JumpButton& t) {
        t.waitForStart();
        t.finishNow(true);
    }
};

TEST_P(View6JumpButton, DoesNothing) {
    GetParam().reach(*this);
    // The state is taken after reaching the moment and compared afterwards, so one body serves the
    // four cases although their opacity and animation differ.
    const bool jumping = view->isJumping;
    const uint8_t opacity = view->jumpButton->getOpacity();
    const std::string animation = view->playerPuppy->getCurrentAnimationName(0);
    // The name alone cannot show a restart: a second "Jump2" during a jump would look the same.
    // The track time would fall back towards zero, so it has to be larger after the tap.
    const float trackTime = view->playerPuppy->getAnimationState()->getTrackTime(0);
    // Compared with a count taken beforehand, because the case during a jump has already tapped
    // the button once.
    const int presses = soundsOf("inout1.mp3");
    tapJump();
    EXPECT_EQ(soundsOf("inout1.mp3"), presses);
    EXPECT_EQ(view->isJumping, jumping);
    EXPECT_EQ(view->jumpButton->getOpacity(), opacity);
    EXPECT_EQ(view->playerPuppy->getCurrentAnimationName(0), animation);
    EXPECT_GT(view->playerPuppy->getAnimationState()->getTrackTime(0), trackTime);  // not started again
}

// The last argument turns the case's name into part of the test's name, so names may hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Moments, View6JumpButton,
                         ::testing::Values(IdleButtonCase{"BeforeTheStart", &View6JumpButton::beforeTheStart},
                                           IdleButtonCase{"DuringATrip", &View6JumpButton::duringATrip},
                                           IdleButtonCase{"DuringAJump", &View6JumpButton::duringAJump},
                                           IdleButtonCase{"AfterTheFinish", &View6JumpButton::afterTheFinish}),
                         [](const ::testing::TestParamInfo<IdleButtonCase>& row) {
                             return std::string(row.param.name);
                         });

// --- Jumps and trips -----------------------------------------------------------------------

TEST_F(View6Test, AJumpLiftsPuppyAndSensorWhileTheTrackKeepsScrolling) {
    waitForStart();
    const float trackX = view->track->getPositionX();
    tapJump();  // two frames
    EXPECT_TRUE(view->isJumping);
    EXPECT_EQ(view->jumpButton->getOpacity(), ActivityScene::kTapped);
    EXPECT_EQ(view->playerPuppy->getCurrentAnimationName(0), "Jump2");
    driver->advance(0.5);
    // Half a second in, puppy and sensor are both 100 units up: 135 to 235 and 212 to 312. They
    // are separate nodes and must rise together, or the picture and the collision would disagree.
    EXPECT_NEAR(view->playerPuppy->getPositionY(), 235.0f, 1e-3);
    EXPECT_NEAR(view->playerSensor->getPositionY(), 312.0f, 1e-3);
    driver->advance(0.5);
    // Neither slower nor faster: a second of jumping is a second of running.
    EXPECT_NEAR(trackX - view->track->getPositionX(), kRunSpeed * (1.0f + 2.0f / 60.0f), 1.0f);
    // The sensor moves forward in the track as fast as the track scrolls back, so the sum stays at
    // its starting value, 220 - 130 = 90. The player therefore keeps its place on screen.
    EXPECT_NEAR(view->playerSensor->getPositionX() + view->track->getPositionX(), 90.0f, 1e-2);
    ASSERT_TRUE(waitUntil([this] { return !view->isJumping; }, 1.0));
    EXPECT_EQ(view->jumpButton->getOpacity(), ActivityScene::kLive);
    EXPECT_EQ(view->playerPuppy->getCurrentAnimationName(0), "Run");
    EXPECT_NEAR(view->playerPuppy->getPositionY(), 135.0f, 1e-3);
    EXPECT_NEAR(view->playerSensor->getPositionY(), 212.0f, 1e-3);
}

TEST_F(View6Test, AJumpTakenJustBeforeAStoneClearsIt) {
    waitForStart();
    runUpTo(1, 60.0f);
    tapJump();
    // Stops 200 units short of the second obstacle, so a trip there cannot add to the sound count
    // checked below.
    runUpTo(2, 200.0f);
    EXPECT_EQ(view->stones[1]->getOpacity(), 255);  // jumped: untouched, still in view
    EXPECT_TRUE(view->stones[1]->isVisible());
    EXPECT_EQ(soundsOf("FallDown.mp3"), 0);
}

TEST_F(View6Test, AJumpThatEndsBeforeTheStoneDoesNotProtectAgainstIt) {
    waitForStart();
    // Two seconds of running are 345.4 units.
    runUpTo(1, 2.0f * kRunSpeed);  // two seconds early: the jump is over before contact
    tapJump();
    runUpTo(1, 0.0f);
    // The run stops on the frame that closes the gap; one more gives the view's own check the
    // chance to see the overlap.
    driver->frames(1);
    EXPECT_FALSE(view->isJumping);
    EXPECT_EQ(view->stones[1]->getOpacity(), ActivityScene::kTapped);
    EXPECT_EQ(view->playerPuppy->getCurrentAnimationName(0), "Boom");
}

TEST_F(View6Test, ATripHoldsTheTrackForTheBoomWhileTheRivalRunsOn) {
    waitForStart();
    runUpTo(1, 0.0f);
    driver->frames(1);
    pd::Sprite* stone = view->stones[1];
    EXPECT_EQ(stone->getOpacity(), ActivityScene::kTapped);
    EXPECT_EQ(view->jumpButton->getOpacity(), View6::kJumpOff);
    EXPECT_EQ(view->playerPuppy->getCurrentAnimationName(0), "Boom");
    EXPECT_EQ(soundsOf("FallDown.mp3"), 1);
    // Track and sensor are both recorded, since a trip has to hold the two: if one went on alone,
    // the sensor would no longer match the puppy on screen.
    const Vec2 track = view->track->getPosition();
    const Vec2 sensor = view->playerSensor->getPosition();
    const float rival = view->rivalSensor->getPositionX();
    driver->advance(0.5);
    EXPECT_EQ(view->track->getPosition(), track);
    EXPECT_EQ(view->playerSensor->getPosition(), sensor);
    // The rival has its own movement and covers 172.7 * 0.5 = 86.35 units meanwhile, which is what
    // a trip costs the player.
    EXPECT_NEAR(view->rivalSensor->getPositionX() - rival, kRunSpeed * 0.5f, 1.0f);
    ASSERT_TRUE(waitUntil([this] { return running(); }, 0.6));
    EXPECT_EQ(view->playerPuppy->getCurrentAnimationName(0), "Run");
    // The button comes back first; a little more time lets the stone finish its blinking and be
    // hidden.
    driver->advance(0.1);
    EXPECT_FALSE(stone->isVisible());  // blinked twice over the second, then hidden
    EXPECT_EQ(stone->getNumberOfRunningActions(), 0u);
    EXPECT_LT(view->track->getPositionX(), track.x);
}

TEST_F(View6Test, TheRivalJumpsItsSticksAndTripsOverThePlannedStonesThroughItsDouble) {
    const int plan[View6::kObstacles + 1] = {0, 0, 1, 0, 0, 0, 1, 0, 0};  // stones 2 and 6
    // Replaces the random plan while the countdown is still running. It has to be written before
    // the rival gets to an obstacle, because it decides there between a jump and a trip.
    for (int k = 1; k <= View6::kObstacles; ++k) view->rivalPlan[k] = plan[k];
    waitForStart();

    // In the rival's lane the opacity changes on a jump as well as on a trip, so it marks the
    // moment an obstacle is dealt with. In the player's lane a jumped obstacle stays at 255.
    ASSERT_TRUE(waitUntil([this] { return view->sticks[1]->getOpacity() != 255; }, 10.0));
    EXPECT_EQ(view->rivalPuppy->getCurrentAnimationName(0), "Jump2");
    EXPECT_TRUE(view->sticks[1]->isVisible());
    driver->advance(0.5);
    EXPECT_NEAR(view->rivalSensor->getPositionY(), 511.0f, 1e-3);
    EXPECT_TRUE(view->sticks[1]->isVisible());  // jumped obstacles stay in view

    ASSERT_TRUE(waitUntil([this] { return view->stones[2]->getOpacity() != 255; }, 10.0));
    // For a trip the puppy is hidden and paused with its sensor, and the double plays "Boom" on
    // the same spot. Pausing keeps the puppy's movement intact, so it can go on from where it
    // stopped.
    EXPECT_FALSE(view->rivalPuppy->isVisible());
    EXPECT_TRUE(view->rivalPuppy->isPaused());
    EXPECT_TRUE(view->rivalSensor->isPaused());
    EXPECT_EQ(view->rivalDouble->getPosition(), view->rivalPuppy->getPosition());
    EXPECT_EQ(view->rivalDouble->getCurrentAnimationName(0), "Boom");
    const float held = view->rivalSensor->getPositionX();
    driver->advance(0.5);
    EXPECT_EQ(view->rivalSensor->getPositionX(), held);
    // Together with the half second before, this is 1.05 s, just past the end of the trip, when
    // puppy and double have changed back.
    driver->advance(0.55);
    EXPECT_TRUE(view->rivalPuppy->isVisible());
    EXPECT_FALSE(view->rivalPuppy->isPaused());
    EXPECT_EQ(view->rivalPuppy->getCurrentAnimationName(0), "Run");
    EXPECT_EQ(view->rivalDouble->getPosition(), View6Layout::kRivalDoubleAway);
    EXPECT_GT(view->rivalSensor->getPositionX(), held);
    EXPECT_FALSE(view->stones[2]->isVisible());

    // Stone 4 is not in this plan: jumped, and it stays.
    ASSERT_TRUE(waitUntil([this] { return view->stones[4]->getOpacity() != 255; }, 15.0));
    EXPECT_EQ(view->rivalPuppy->getCurrentAnimationName(0), "Jump2");
    EXPECT_TRUE(view->rivalPuppy->isVisible());
    // Longer than the second after which a tripped-over stone is hidden, so a stone still in view
    // was really jumped.
    driver->advance(1.2);
    EXPECT_TRUE(view->stones[4]->isVisible());
}

TEST_F(View6Test, ATripAfterTheRunPhaseHoldsTheSensorButNotThePuppyOnScreen) {
    // Used to get to the end of the run, so the result is ignored. The rival wins this race, and
    // the player's puppy keeps running towards its last obstacle after the result.
    race({1, 2, 3, 4, 5, 6, 7, 8});  // never jumps: the last stick lies in the finish phase
    ASSERT_TRUE(waitUntil([this] { return view->sticks[8]->getOpacity() != 255; }, 15.0));
    EXPECT_EQ(view->track->getNumberOfRunningActions(), 0u);  // the track has stopped
    const Vec2 sensor = view->playerSensor->getPosition();
    // With the track stopped, the puppy itself crosses the screen. This movement is separate from
    // the sensor's: the trip holds the sensor while the puppy goes on at 128.4 units a second,
    // 64.2 in half a second.
    const float puppy = view->playerPuppy->getPositionX();
    driver->advance(0.5);
    EXPECT_EQ(view->playerSensor->getPosition(), sensor);
    EXPECT_NEAR(view->playerPuppy->getPositionX() - puppy, 128.4f * 0.5f, 1.0f);
}

// --- The finish and the panel --------------------------------------------------------------

TEST_F(View6Test, BothSensorsOnTheLineInOneFrameIsThePlayersWin) {
    waitForStart();
    const float line = view->finishLine->getPositionX();
    view->playerSensor->setPositionX(line);
    view->rivalSensor->setPositionX(line);
    driver->frames(1);
    EXPECT_EQ(view->raceOver, 1);
    EXPECT_EQ(view->resultText->getPictureName(), "V6YWon.png");
}

TEST_F(View6Test, AfterTheFinishTheButtonStaysPressedThoughAJumpOrATripEndsLater) {
    waitForStart();
    // The jump has to be under way when the race ends, because its end would normally make the
    // button live again.
    tapJump();
    finishNow(false);  // the rival is put on the line; the player's puppy runs on behind
    ASSERT_TRUE(waitUntil([this] { return !view->isJumping; }, 2.0));
    EXPECT_EQ(view->jumpButton->getOpacity(), ActivityScene::kTapped);
    // A trip normally sets the button to kJumpOff and then back to live. After the result neither
    // may happen, so the opacity is checked at contact and again 1.2 s later, when the trip is
    // over.
    runUpTo(1, 0.0f);  // the puppy runs on and trips over the first stone
    driver->frames(1);
    EXPECT_EQ(view->stones[1]->getOpacity(), ActivityScene::kTapped);
    EXPECT_EQ(view->jumpButton->getOpacity(), ActivityScene::kTapped);
    driver->advance(1.2);
    EXPECT_EQ(view->jumpButton->getOpacity(), ActivityScene::kTapped);
}

// One outcome: who is put on the line, the picture it must show, the sound that must be heard and
// the sound of the other outcome, which must not be.
struct ResultCase {
    const char* name;
    bool playerFirst;
    const char* picture;
    const char* cheer;
    const char* notCheer;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class View6Result : public View6Test, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(View6Result, ThePanelGrowsOverTheShadeWithTheRightWordAndSound) {
    const ResultCase& c = GetParam();
    waitForStart();
    finishNow(c.playerFirst);
    EXPECT_EQ(view->resultText->getPictureName(), c.picture);
    EXPECT_EQ(view->homeButton->getScaleX(), 0.0f);
    EXPECT_EQ(view->jumpButton->getOpacity(), ActivityScene::kTapped);
    EXPECT_EQ(soundsOf("inout2.mp3"), 1);
    driver->advance(0.55);
    EXPECT_EQ(soundsOf(c.cheer), 1);
    EXPECT_EQ(soundsOf(c.notCheer), 0);
    int sparkles = 0;
    // The particle effect has no member to read, so it is looked for by type among the view's
    // children. A win has exactly one, at the middle of the 1024 by 768 screen, and a loss has
    // none.
    for (const auto& child : view->getChildren()) {
        if (dynamic_cast<pd::ParticleSystem*>(child.get())) {
            ++sparkles;
            EXPECT_EQ(child->getLocalZOrder(), 15);
            EXPECT_EQ(child->getPosition(), (Vec2{512, 384}));
        }
    }
    EXPECT_EQ(sparkles, c.playerFirst ? 1 : 0);
    // 0.55 s and 0.25 s make 0.8 s, by which time the panel is at full size. Other tests wait the
    // same 0.8 s before they tap its buttons.
    driver->advance(0.25);
    EXPECT_EQ(view->resultShade->getOpacity(), 255);
    EXPECT_EQ(view->resultPanel->getScaleX(), 1.0f);
    // The puppies run on to the end of their moves; the result is not taken again.
    const float sensor = view->playerSensor->getPositionX();
    driver->advance(1.0);
    EXPECT_GT(view->playerSensor->getPositionX(), sensor);
    EXPECT_EQ(view->resultText->getPictureName(), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, View6Result,
                         ::testing::Values(ResultCase{"Won", true, "V6YWon.png", "base_welldone.mp3", "gameover1.mp3"},
                                           ResultCase{"Lost", false, "V6YLost.png", "gameover1.mp3",
                                                      "base_welldone.mp3"}),
                         [](const ::testing::TestParamInfo<ResultCase>& row) { return std::string(row.param.name); });

TEST_F(View6Test, ThePanelsButtonsDoNothingWhileItIsAtScaleZero) {
    waitForStart();
    // These are the rematch, home and next buttons in the panel's space. Taking off {185, 170}
    // makes each an offset from the panel's position: {180, 80} becomes {-5, -90}. The layer's
    // finger is used, since at scale zero the panel's whole space shrinks to one point.
    for (const Vec2& p : {Vec2{180, 80}, Vec2{65, 80}, Vec2{300, 80}}) {
        // Where the buttons show once the panel has grown (the panel is at the screen's middle).
        finger->tap(view->resultPanel->getPosition() + p - Vec2{185, 170});
    }
    EXPECT_EQ(soundsOf("nextClick.mp3"), 0);
    EXPECT_EQ(view->rematchButton->getOpacity(), 255);
    // Gives a change of scene time to complete, so one started by mistake would be seen.
    driver->advance(1.1);
    EXPECT_EQ(HeadlessDriver::sceneName(pd::Director::instance().getRunningScene()), "View6");
}

// One button of the panel, the scene it leads to and the value LevelNo must have right after the
// tap.
struct ExitCase {
    const char* name;
    pd::Vec2 button;  // in the panel's space
    const char* arrivesAt;
    int levelNo;  // LevelNo after the tap
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class View6PanelExit : public View6Test, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(View6PanelExit, IsOneShotEvenThroughTheFade) {
    const ExitCase& c = GetParam();
    // A value other than 1, so that the home button's change to 1 can be told from the other two
    // exits, which leave it alone.
    LevelNo = 7;
    waitForStart();
    finishNow(true);
    driver->advance(0.8);  // the panel has grown
    panelFinger->tap(c.button);
    EXPECT_EQ(soundsOf("nextClick.mp3"), 1);
    // The rematch button's opacity changes whichever of the three was tapped: it acts as a common
    // latch for the panel, not as the state of that one button.
    EXPECT_EQ(view->rematchButton->getOpacity(), ActivityScene::kTapped);
    EXPECT_TRUE(view->isLeaving());
    EXPECT_EQ(LevelNo, c.levelNo);
    // Every other way out during the fade: the panel's buttons, the frame's home spot, the back key.
    driver->advance(0.2);
    // The buttons are tapped again in the middle of the fade, while the old scene can still
    // receive touches. The unchanged sound counts show that none of them was taken.
    for (const Vec2& p : {Vec2{180, 80}, Vec2{65, 80}, Vec2{300, 80}}) panelFinger->tap(p);
    finger->tap({1090, 690});
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(1);
    EXPECT_EQ(soundsOf("nextClick.mp3"), 1);
    EXPECT_EQ(soundsOf("tapbutton.mp3"), 0);
    driver->advance(1.5);
    const auto stack = pd::Director::instance().getSceneStack();
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(HeadlessDriver::sceneName(stack.back()), c.arrivesAt);
    // Waits longer than the first departure needed, so that a second change of scene, had one been
    // queued, would have replaced the arrival by now.
    driver->advance(1.5);  // nothing else was queued behind the first departure
    EXPECT_EQ(HeadlessDriver::sceneName(pd::Director::instance().getRunningScene()), c.arrivesAt);
    // For a rematch the scene's name is the same as before, so the layer pointer has to tell the
    // new race from the old one.
    EXPECT_NE(activity_test::runningLayer<View6>(), view);
}

INSTANTIATE_TEST_SUITE_P(Exits, View6PanelExit,
                         ::testing::Values(ExitCase{"Rematch", {180, 80}, "View6", 7},
                                           ExitCase{"Home", {65, 80}, "LevelScreen", 1},
                                           ExitCase{"Next", {300, 80}, "LevelScreen", 7}),
                         [](const ::testing::TestParamInfo<ExitCase>& row) { return std::string(row.param.name); });

TEST_F(View6Test, ARematchStartsAFreshRaceWithEveryCounterReset) {
    waitForStart();
    runUpTo(1, 0.0f);  // a trip over the first stone
    ASSERT_TRUE(waitUntil([this] { return running(); }, 2.0));
    // The old race is left with a trip behind it, a jump under way and a result taken, so the
    // checks below compare against state that really had changed.
    tapJump();
    finishNow(true);
    driver->advance(0.8);
    View6* old = view;
    panelFinger->tap({180, 80});
    // Long enough for the new race to be the running one, yet well within its first 5.5 s, so the
    // starting values can still be read.
    driver->advance(1.2);
    adopt();
    ASSERT_NE(view, old);
    EXPECT_EQ(view->countValue, 1);
    EXPECT_EQ(view->raceOver, 0);
    EXPECT_FALSE(view->isJumping);
    EXPECT_FALSE(view->isLeaving());
    EXPECT_EQ(view->jumpButton->getOpacity(), View6::kJumpOff);
    EXPECT_EQ(view->track->getPosition(), (Vec2{-130, 0}));
    EXPECT_EQ(view->playerSensor->getPosition(), (Vec2{220, 212}));
    EXPECT_EQ(view->rivalSensor->getPosition(), (Vec2{240, 411}));
    for (int k = 1; k <= View6::kObstacles; ++k) {
        EXPECT_EQ(view->stones[k]->getOpacity(), 255) << k;
        EXPECT_TRUE(view->stones[k]->isVisible()) << k;
        EXPECT_EQ(view->sticks[k]->getOpacity(), 255) << k;
    }
    EXPECT_EQ(view->resultPanel->getScaleX(), 0.0f);
    EXPECT_EQ(view->resultShade->getOpacity(), 0);
    EXPECT_EQ(view->rematchButton->getOpacity(), 255);
    EXPECT_EQ(view->homeButton->getScaleX(), 1.0f);
    EXPECT_EQ(view->homeButton->getOpacity(), 255);
    EXPECT_EQ(view->resultText->getPictureName(), "V6YWon.png");
    // And the new race runs: the countdown comes 5.5 s after it opened.
    waitForStart();
    EXPECT_EQ(view->countValue, 4);
}

TEST_F(View6Test, HomeAndBackAskFirstAndTheRaceWaitsUnderThePopup) {
    waitForStart();
    finger->tap(view->homeButton->getPosition());
    // LevelNo changes with the tap itself, before the player has answered the popup.
    EXPECT_EQ(LevelNo, 1);
    EXPECT_EQ(soundsOf("tapbutton.mp3"), 1);
    auto stack = pd::Director::instance().getSceneStack();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(HeadlessDriver::sceneName(stack.back()), "Ad_Popup");
    const float track = view->track->getPositionX();
    // The popup is pushed on top of the race and does not replace it, so the track must stand
    // still for the whole second and go on from the same place afterwards.
    driver->advance(1.0);
    EXPECT_EQ(view->track->getPositionX(), track);
    driver->keyReleased(pd::KeyCode::kBack);  // the popup's back: resume
    driver->frames(2);
    ASSERT_EQ(pd::Director::instance().getSceneStack().size(), 1u);
    driver->advance(0.5);
    EXPECT_LT(view->track->getPositionX(), track);

    // During a race the back key opens the popup as the home button does; with the popup on top,
    // the same key closed it.
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(2);
    stack = pd::Director::instance().getSceneStack();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(HeadlessDriver::sceneName(stack.back()), "Ad_Popup");
}

// --- Fairness: how the asset pack's "Jump2" and "Boom" lengths decide races ---------------

struct PlanCase {
    const char* name;
    int f;  // 1: the rival trips over stones 2 and 6; 0: over 4 and 8
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

// One way of playing the lower lane. The expected result holds for both of the rival's plans, so
// it depends on how often the player trips and not on where the rival does.
struct TripCase {
    const char* name;
    std::set<int> skipped;  // lower-lane obstacles the player does not jump
    bool wins;
};
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

const PlanCase kPlans[] = {{"RivalTripsAt2And6", 1}, {"RivalTripsAt4And8", 0}};
// The rival trips twice, so a player with one trip is about a second ahead. With two trips each
// the times cancel out, and the rival's 20-unit head start decides.
const TripCase kTrips[] = {
    {"Perfect", {}, true},
    {"TripsAtStone1", {1}, true},
    {"TripsAtStick4", {4}, true},
    {"TripsAtStone7", {7}, true},
    {"TripsAtStick8InTheFinishPhase", {8}, true},
    {"TripsTwice", {3, 6}, false},
    {"NeverJumps", {1, 2, 3, 4, 5, 6, 7, 8}, false},
};

// Pairs the two plans with the seven ways of playing, which makes 14 full races.
class View6Fairness : public View6Test, public ::testing::WithParamInterface<std::tuple<PlanCase, TripCase>> {};

TEST_P(View6Fairness, APlayerWhoTripsAtMostOnceBeatsTheRival) {
    const auto& [plan, trips] = GetParam();
    const int f = plan.f;
    // f switches the two pairs against each other: 1 gives trips at 2 and 6, 0 gives them at 4 and
    // 8.
    const int planned[View6::kObstacles + 1] = {0, 0, f, 0, 1 - f, 0, f, 0, 1 - f};
    for (int k = 1; k <= View6::kObstacles; ++k) view->rivalPlan[k] = planned[k];
    EXPECT_EQ(race(trips.skipped), trips.wins);
    // These extra seconds matter when the player loses: its last obstacles are reached after the
    // result, and the loop below needs them dealt with.
    driver->advance(10.0);  // the loser runs on past its last obstacle
    for (int k = 1; k <= View6::kObstacles; ++k) {
        // Tripped-over obstacles are dealt with and gone; jumped ones stay live and in view.
        const bool tripped = trips.skipped.count(k) != 0;
        EXPECT_EQ(view->playerObstacle(k)->getOpacity(), tripped ? 254 : 255) << "lower " << k;
        EXPECT_EQ(view->playerObstacle(k)->isVisible(), !tripped) << "lower " << k;
        // The rival deals with every one of its own: it jumps the sticks and two stones.
        EXPECT_EQ(view->rivalObstacle(k)->getOpacity(), 254) << "upper " << k;
        // Visibility is what separates the rival's jumps from its trips, as the opacity is 254
        // after either.
        EXPECT_EQ(view->rivalObstacle(k)->isVisible(), planned[k] == 0) << "upper " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Races, View6Fairness,
                         ::testing::Combine(::testing::ValuesIn(kPlans), ::testing::ValuesIn(kTrips)),
                         [](const ::testing::TestParamInfo<std::tuple<PlanCase, TripCase>>& row) {
                             // Joins both names, for example RivalTripsAt2And6_Perfect, so a
                             // failing race can be picked out by its plan and its trips.
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

}  // namespace
