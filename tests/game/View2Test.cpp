/*
 * Drives the feeding scene with simulated frames and finger events and checks what it shows, plays
 * and locks. A test fixes the order of wishes with wish(), then feedWanted() waits for the hint,
 * carries the wanted food to the mouth and returns the time of the drop, from which later checks
 * count their seconds. The scene's own fields, such as wantIndex, stage and isTouchLocked, tell
 * how far it has got. A parameterized suite runs two tests per food from a table of animations,
 * sounds and times; the rest cover creation, dropped food, leaving, silence and the happy end.
 */
#include "scenes/activities/View2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/SystemRandom.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "scenes/front/LoadingScreen.h"
#include "state/Globals.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::hints;
using activity_test::LayerFinger;
using activity_test::soundsOf;
using activity_test::voices;
using pd::Vec2;

// Timing checks use this as their unit of tolerance: 2 * kFrame is about 0.033 s, enough for an
// event that is noticed a frame or so after it was due.
constexpr double kFrame = 1.0 / 60.0;

// The scene, the driver and the finger used below are inherited from the ActivityTest base; this
// class adds only what feeding needs.
class View2Test : public activity_test::ActivityTest<View2> {
protected:  /// Runs until `seconds` after `from` (a time of the driver's clock).
    // Turns a moment counted from `from` into the remaining wait. With a drop at 10.0, a clock at
    // 12.0 and seconds = 4.5 it advances 2.5 s. The clock only runs forward, so the calls within a
    // test have to ask for ascending times.
    void at(double from, double seconds) { driver->advance(from + seconds - driver->time()); }

    /// The puppy wishes for the foods in `order` from the next wish on (the first wish is
    /// shown 1.8 s after creation).
    void wish(std::array<int, 5> order) {
        // foodOrder is used from index 1 while the array starts at 0, so wish({3, 1, 5, 2, 4})
        // puts 3 in foodOrder[1] and 4 in foodOrder[5]. This has to happen before the wish in
        // question is shown, or the bubble and the wanted food would disagree.
        for (int i = 1; i <= View2::kFoods; ++i) view->foodOrder[i] = order[i - 1];
    }

    /// Carries the wanted food from where it lies towards the mouth, a move a frame, and
    /// lifts the finger. Returns the time of the drop (-1 when the food never got there).
    double feedWanted() {
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and
        // so cannot stand in a function that returns double. Callers check the returned time with
        // a fatal assertion where they depend on it.
        EXPECT_TRUE(waitForHint());
        const int food = view->wantedFood();
        // wantedFood() gives 0 once the last wish has been fulfilled; there is then no food to
        // carry.
        if (food == 0) return -1.0;
        const Vec2 from = view->foods[food]->getPosition();
        const Vec2 to = view->mouthZone->getPosition();
        finger->press(from);
        driver->frames(1);
        EXPECT_TRUE(view->draggingFood) << "food " << food;
        double dropped = -1.0;
        Vec2 last = from;
        // The scene takes the food during a move, as soon as it is near enough to the mouth, and
        // clears draggingFood itself. The loop therefore usually ends before step 30, and `last`
        // keeps the point the finger had reached. If the food is not taken in 30 moves, dropped
        // stays at -1.
        for (int i = 1; i <= 30 && dropped < 0.0; ++i) {
            last = from.lerp(to, static_cast<float>(i) / 30.0f);
            finger->move(last);
            driver->frames(1);
            if (!view->draggingFood) dropped = driver->time();
        }
        // Lifts where the finger really is, so the release adds no movement. The frame after it
        // means that the clock is already one frame past `dropped` when the caller goes on.
        finger->release(last);
        driver->frames(1);
        return dropped;
    }

    // Finds the first particle system among the layer's direct children that was loaded from
    // `plist`, or nullptr. Systems nested deeper, such as the kibble that hangs on the carried
    // sprite, are not found here.
    pd::ParticleSystem* sparkle(const std::string& plist) const {
        for (const auto& child : view->getChildren()) {
            auto* system = dynamic_cast<pd::ParticleSystem*>(child.get());
            if (system && system->getFileName() == plist) return system;
        }
        return nullptr;
    }
    std::string animation() const { return view->puppy->getCurrentAnimationName(0); }
};

// --- Creation ------------------------------------------------------------------------------

TEST_F(View2Test, OpensHungryWithTheFoodsAtTheLeftAndTheWishStillHidden) {
    struct Lying {
        int food;
        Vec2 at;  // layer space at the ratios 1.0
    };
    const Lying lying[] = {{1, {-3, 262}}, {2, {12, 160}}, {3, {-17, 99}}, {4, {41, 328}}, {5, {-34, 354}}};
    for (const Lying& l : lying) {
        pd::Sprite* food = view->foods[l.food];
        EXPECT_EQ(food->getPosition(), l.at) << l.food;
        EXPECT_TRUE(food->isVisible()) << l.food;
        EXPECT_EQ(food->getPictureName(), "V2Food_" + std::to_string(l.food) + ".png");
        // Under the squeeze every food shows inside the left edge of the screen.
        EXPECT_GT(view->convertToWorldSpace(food->getPosition()).x, 40.0f) << l.food;
    }
    // Food 1 is drawn on top of the others; all above the basket and the plate.
    const auto& order = view->getChildrenInDrawOrder();
    // Position in the draw order: a larger index is drawn later and so lies on top.
    auto drawn = [&](const pd::Node* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
    for (int n = 2; n <= View2::kFoods; ++n) EXPECT_GT(drawn(view->foods[1]), drawn(view->foods[n])) << n;

    // The bubble is hidden by its scale, not by its visible flag, which is why the wishes are
    // checked through getScaleX().
    EXPECT_EQ(view->thoughtBubble->getScaleX(), 0.0f);
    EXPECT_FALSE(view->milkPour->isVisible());
    // The sprite that shows a carried food waits far outside the screen until a food is picked up.
    EXPECT_EQ(view->dragSprite->getPosition(), (Vec2{73115, 151115}));
    EXPECT_EQ(view->dragSprite->getLocalZOrder(), 10);
    EXPECT_EQ(view->wantIndex, 1);
    EXPECT_EQ(view->stage, View2::kStageFeeding);
    EXPECT_TRUE(view->isTouchLocked);

    // Fatal, since the animation and slot checks below need a loaded skeleton.
    ASSERT_TRUE(view->puppy->isLoaded());
    EXPECT_EQ(animation(), "Food_Hungry_EB");
    EXPECT_EQ(view->puppy->getPosition(), (Vec2{520, 110}));
    // These slots belong to the dirt the bath scene shows on the same skeleton, so they must be
    // transparent here. The names have to match exactly, including the two spaces in "teeth
    // dirt".
    for (const char* slot : {"dirt1", "dirt5", "hair-ball", "hair-ball4", "dust", "leaf2", "teeth  dirt"}) {
        EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot(slot)), 0.0f) << slot;
    }

    EXPECT_EQ(view->getScaleX(), ActivityScene::kSqueeze);
    EXPECT_EQ(view->getTag(), 1000);
    EXPECT_FLOAT_EQ(view->background->getScaleX(), 1.3f);
    EXPECT_EQ(view->homeButton->getPosition(), (Vec2{1090, 690}));
    EXPECT_EQ(view->homeButton->getLocalZOrder(), 6);
    EXPECT_EQ(view->nextButton->getPosition(), (Vec2{1200, 580}));
}

TEST_F(View2Test, TheMouthZoneIsUnseenButItsBoxIsThreeTimesTheZonePicture) {
    // Opacity 0 with the visible flag still set: the zone can't be seen, yet it remains an
    // ordinary node whose bounding box serves as the target of the drop.
    EXPECT_EQ(view->mouthZone->getOpacity(), 0);
    EXPECT_TRUE(view->mouthZone->isVisible());
    const pd::Rect zone = view->mouthZone->getBoundingBox();
    EXPECT_NEAR(zone.getMidX(), 490.0f, 1e-3);
    EXPECT_NEAR(zone.getMidY(), 275.0f, 1e-3);
    EXPECT_NEAR(zone.size.width, view->mouthZone->getContentSize().width * 3.0f, 1e-3);
    // The milk stream's end and the bowl's sparkle fall inside it.
    EXPECT_TRUE(zone.containsPoint({492, 276}));
    EXPECT_TRUE(zone.containsPoint({490, 270}));
}

TEST_F(View2Test, TheOrderIsAlwaysAPermutationAndChangesFromDrawToDraw) {
    std::set<std::array<int, 5>> orders;
    // Seeding before each draw makes the 300 orders repeatable. Sorting a copy shows that no food
    // is missing or doubled, while the unsorted order goes into the set to count the distinct
    // ones.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        pd::SystemRandom::seed(seed);
        view->GetRand();
        std::array<int, 5> order{};
        for (int i = 1; i <= 5; ++i) order[i - 1] = view->foodOrder[i];
        std::array<int, 5> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::array<int, 5>{1, 2, 3, 4, 5})) << "seed " << seed;
        orders.insert(order);
    }
    // With 300 even draws from 120 orders, about 120 * (1 - (119/120)^300), or 110, distinct ones
    // are to be expected, so 90 leaves a margin yet still catches a draw that favours a few
    // orders.
    EXPECT_GT(orders.size(), 90u);  // of the 120 orders

    // Unseeded, two draws in a row usually differ.
    pd::SystemRandom::unseed();
    // Two even draws agree once in 120 times, so nearly all of the 20 pairs should differ. Asking
    // for more than 10 keeps chance from failing the test.
    int differing = 0;
    for (int k = 0; k < 20; ++k) {
        view->GetRand();
        const std::array<int, 5> first{view->foodOrder[1], view->foodOrder[2], view->foodOrder[3], view->foodOrder[4],
                                       view->foodOrder[5]};
        view->GetRand();
        differing += first != std::array<int, 5>{view->foodOrder[1], view->foodOrder[2], view->foodOrder[3],
                                                 view->foodOrder[4], view->foodOrder[5]};
    }
    EXPECT_GT(differing, 10);
}

// --- Wishes --------------------------------------------------------------------------------

TEST_F(View2Test, NothingAnswersBeforeTheFirstWishAtOnePointEightSeconds) {
    // At 1.0 s the food order is already drawn, so wantedFood() has an answer, but the bubble is
    // not due until 1.8 s and the scene is still locked.
    driver->advance(1.0);
    const int food = view->wantedFood();
    finger->tap(view->foods[food]->getPosition());
    EXPECT_FALSE(view->draggingFood);
    EXPECT_TRUE(view->foods[food]->isVisible());
    EXPECT_EQ(soundsOf("Click1.mp3"), 0);
    ASSERT_TRUE(waitForHint());
    EXPECT_NEAR(driver->time(), 1.8 + 2 * kFrame, 2 * kFrame);  // booted one frame before
    EXPECT_FALSE(view->isTouchLocked);
}

TEST_F(View2Test, TheFirstWishShowsTheWantedFoodAndOnlyThatFoodCanBePicked) {
    wish({3, 1, 5, 2, 4});
    ASSERT_TRUE(waitForHint());
    EXPECT_EQ(view->thoughtBubble->getPictureName(), "V2FP_3.png");
    EXPECT_EQ(animation(), "Food_Think_EB");
    EXPECT_EQ(soundsOf("inout2.mp3"), 1);
    // The hint drags from the meat to the mouth.
    ASSERT_EQ(hints(view).size(), 1u);
    pd::Node* hint = hints(view).front();
    EXPECT_EQ(hint->getPosition(), view->foods[3]->getPosition());
    // 0.75 s is just past the 0.7 s of growth, so the bubble has its full size; the further 0.1 s
    // gives the hint time to arrive exactly at the mouth.
    driver->advance(0.75);  // the bubble grows in 0.7 s while the finger moves
    EXPECT_FLOAT_EQ(view->thoughtBubble->getScaleX(), SCALE_RATIO);
    driver->advance(0.1);
    EXPECT_EQ(hint->getPosition(), view->mouthZone->getPosition());

    // Full drags to the mouth with the foods that are not wished for: nothing is picked up, the
    // wish does not advance, and the hint stays because no touch was accepted.
    for (int other : {1, 2, 4, 5}) {
        finger->drag(view->foods[other]->getPosition(), view->mouthZone->getPosition(), 10);
        EXPECT_FALSE(view->draggingFood) << other;
        EXPECT_TRUE(view->foods[other]->isVisible()) << other;
        EXPECT_EQ(view->wantIndex, 1) << other;
    }
    EXPECT_EQ(soundsOf("Click1.mp3"), 0);
    EXPECT_EQ(hints(view).size(), 1u);

    // Picking up swaps the pictures: the lying food is hidden and dragSprite takes over its
    // picture and position. The lock set at the same time keeps other touches out, and the hint
    // goes away.
    finger->press(view->foods[3]->getPosition());
    driver->frames(1);
    EXPECT_TRUE(view->draggingFood);
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_FALSE(view->foods[3]->isVisible());
    EXPECT_EQ(view->dragSprite->getPictureName(), "V2Food_3.png");
    EXPECT_EQ(view->dragSprite->getPosition(), view->foods[3]->getPosition());
    EXPECT_EQ(soundsOf("Click1.mp3"), 1);
    EXPECT_TRUE(hints(view).empty());
}

TEST_F(View2Test, AFoodLetGoAwayFromTheMouthFliesBackAndTheWishReturns) {
    wish({1, 2, 3, 4, 5});
    ASSERT_TRUE(waitForHint());
    const Vec2 home = view->foods[1]->getPosition();
    const Vec2 away = home + Vec2{150, 40};
    // The last argument leaves the finger down, so the food is still being carried when its
    // position is checked and the release can be timed on its own.
    finger->drag(home, away, 8, false);
    ASSERT_TRUE(view->draggingFood);
    EXPECT_LT(view->dragSprite->getPosition().distance(away), 1e-3f);
    finger->release(away);
    const double released = driver->time();
    driver->frames(1);
    EXPECT_FALSE(view->draggingFood);
    EXPECT_TRUE(view->isTouchLocked);

    // During the flight back no food answers: not the wanted one (still hidden), not another.
    driver->advance(0.3);
    finger->tap(view->foods[2]->getPosition());
    finger->tap(home);
    EXPECT_FALSE(view->draggingFood);
    EXPECT_TRUE(view->foods[2]->isVisible());
    EXPECT_FALSE(view->foods[1]->isVisible());
    EXPECT_EQ(view->wantIndex, 1);

    ASSERT_TRUE(waitForHint());
    // The flight back takes 0.7 s, and the unlock, the returned food and the new hint come
    // together at its end.
    EXPECT_NEAR(driver->time() - released, 0.7, 2 * kFrame);
    EXPECT_TRUE(view->foods[1]->isVisible());
    EXPECT_EQ(view->dragSprite->getPosition(), ActivityScene::kParked);
    EXPECT_FALSE(view->isTouchLocked);
    EXPECT_EQ(view->stage, View2::kStageFeeding);
    EXPECT_EQ(view->thoughtBubble->getPictureName(), "V2FP_1.png");
    EXPECT_EQ(animation(), "Food_Think_EB");
    EXPECT_EQ(soundsOf("inout2.mp3"), 1);

    // And the same food can be fed now.
    EXPECT_GT(feedWanted(), 0.0);
    EXPECT_EQ(view->wantIndex, 2);
}

TEST_F(View2Test, TheBackKeyWhileCarryingGivesTheFoodBackAfterNo) {
    wish({2, 1, 3, 4, 5});
    ASSERT_TRUE(waitForHint());
    const Vec2 at = view->foods[2]->getPosition();
    finger->drag(at, at + Vec2{60, 60}, 5, false);
    ASSERT_TRUE(view->draggingFood);
    // A fatal assertion inside a helper leaves only the helper. This wrapper makes the test stop
    // as well when that happens.
    ASSERT_NO_FATAL_FAILURE(sayNoToLeavingWhileHeld(at + Vec2{60, 60}));
    ASSERT_TRUE(waitUntil([this] { return !view->isTouchLocked; }));
    EXPECT_FALSE(view->draggingFood);
    EXPECT_TRUE(view->foods[2]->isVisible());
    EXPECT_GT(feedWanted(), 0.0);
    EXPECT_EQ(view->wantIndex, 2);
}

// --- Each food -----------------------------------------------------------------------------

/// What one food does from its drop on, with its timings in seconds after the drop.
struct FoodCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from the others.
    const char* name;
    int food;
    // Played at the drop itself.
    const char* bark;
    const char* idle;
    const char* eating;
    const char* sound;
    double idleAt;  // the idle animation is set
    double eatAt;   // the eating animation and its loop start
    // Three more marks: t1 is when the bowl sparkles, t2 when the eating loop falls silent, t3
    // when the scene unlocks and shows the next wish.
    double t1, t2, t3;
};
// GoogleTest finds this overload by its name and prints the case with it; without it a failure
// would show the struct as raw bytes.
void PrintTo(const FoodCase& c, std::ostream* os) { *os << c.name; }

class View2Food : public View2Test, public ::testing::WithParamInterface<FoodCase> {};

TEST_P(View2Food, BarksEatsAndReArmsOnItsOwnTimes) {
    const FoodCase& c = GetParam();
    // Puts the tested food first and the others after it in rising order; food 3 gives {3, 1, 2,
    // 4, 5}. order[1] is then the food the second wish must show.
    std::array<int, 5> order{c.food, 0, 0, 0, 0};
    for (int n = 1, i = 1; n <= 5; ++n) {
        if (n != c.food) order[i++] = n;
    }
    wish(order);
    const double dropped = feedWanted();
    ASSERT_GT(dropped, 0.0);
    EXPECT_EQ(soundsOf(c.bark), 1);
    EXPECT_EQ(view->wantIndex, 2);
    EXPECT_TRUE(view->isTouchLocked);

    ASSERT_TRUE(waitUntil([&] { return animation() == c.idle; }));
    EXPECT_NEAR(driver->time() - dropped, c.idleAt, 2 * kFrame);
    ASSERT_TRUE(waitUntil([&] { return animation() == c.eating; }));
    EXPECT_NEAR(driver->time() - dropped, c.eatAt, 2 * kFrame);
    EXPECT_EQ(soundsOf(c.sound), 1);
    EXPECT_EQ(view->thoughtBubble->getScaleX(), 0.0f);  // shrunk away in 0.7 s
    EXPECT_EQ(view->dragSprite->getPosition(), ActivityScene::kParked);
    EXPECT_EQ(view->dragSprite->getRotation(), 0.0f);

    // Brackets the end of the eating loop: two frames before t2 it still plays, two frames after
    // it is gone. For the bone these are about 4.467 s and 4.533 s after the drop.
    at(dropped, c.t2 - 2 * kFrame);
    EXPECT_EQ(soundsOf(c.sound), 1);
    at(dropped, c.t2 + 2 * kFrame);
    EXPECT_EQ(soundsOf(c.sound), 0);

    at(dropped, c.t3 - 2 * kFrame);
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_TRUE(hints(view).empty());
    ASSERT_TRUE(waitForHint());
    EXPECT_NEAR(driver->time() - dropped, c.t3, 2 * kFrame);
    EXPECT_FALSE(view->isTouchLocked);
    EXPECT_EQ(view->thoughtBubble->getPictureName(), "V2FP_" + std::to_string(order[1]) + ".png");
}

TEST_P(View2Food, TheBowlSparklesAtT1AndAVoiceLineFollows) {
    const FoodCase& c = GetParam();
    // Counts on from the tested food and wraps after 5, so that the list stays a permutation: food
    // 4 gives {4, 5, 1, 2, 3}.
    wish({c.food, c.food % 5 + 1, (c.food + 1) % 5 + 1, (c.food + 2) % 5 + 1, (c.food + 3) % 5 + 1});
    const double dropped = feedWanted();
    ASSERT_GT(dropped, 0.0);
    ASSERT_TRUE(waitUntil([this] { return sparkle("SPar3.plist") != nullptr; }));
    EXPECT_NEAR(driver->time() - dropped, c.t1, 2 * kFrame);
    pd::ParticleSystem* bowl = sparkle("SPar3.plist");
    EXPECT_EQ(bowl->getPosition(), (Vec2{490, 270}));
    EXPECT_EQ(bowl->getLocalZOrder(), 15);
    EXPECT_EQ(soundsOf("selectlevel.mp3"), 1);
    EXPECT_EQ(voices(), 0);
    ASSERT_TRUE(waitUntil([&] { return voices() == 1; }, 1.0));
    EXPECT_NEAR(driver->time() - dropped, c.t1 + 0.3, 2 * kFrame);
}

// Foods 1 to 3 go straight into the bowl and share one set of times. The milk and the bag are
// poured first, so their idle animation and sparkle come 1 s later, and the next wish at 5.5 s
// instead of 5.0 s. The animation names, "Meet" among them, must stay as the skeleton spells them.
const FoodCase kFoodCases[] = {
    {"Bone", 1, "DogBark_1.mp3", "Food_Idle_Bone", "Food_Eating_Bone", "EatSound.mp3", 0.5, 1.2, 0.5, 4.5, 5.0},
    {"Chicken", 2, "DogBark_3.mp3", "Food_Idle_Chicken", "Food_Eating_Chicken", "EatSound.mp3", 0.5, 1.2, 0.5, 4.5,
     5.0},
    {"Meat", 3, "DogBark_2.mp3", "Food_Idle_Meet", "Food_Eating_Meet", "EatSound.mp3", 0.5, 1.2, 0.5, 4.5, 5.0},
    {"Milk", 4, "DogBark_3.mp3", "Food_Idle_milk", "Food_Eating_Milk", "DrinkMilkS.mp3", 1.5, 2.7, 1.5, 5.0, 5.5},
    {"Food", 5, "DogBark_1.mp3", "Food_Idle_Food", "Food_Eating_Food", "EatSound.mp3", 1.5, 2.7, 1.5, 5.0, 5.5},
};
INSTANTIATE_TEST_SUITE_P(Foods, View2Food, ::testing::ValuesIn(kFoodCases),
                         [](const ::testing::TestParamInfo<FoodCase>& food) { return std::string(food.param.name); });

TEST_F(View2Test, TheMilkTipsHidesBehindThePourAndLeavesToTheRight) {
    wish({4, 1, 2, 3, 5});
    const double dropped = feedWanted();
    ASSERT_GT(dropped, 0.0);
    at(dropped, 0.5 - 2 * kFrame);
    EXPECT_FALSE(view->milkPour->isVisible());
    EXPECT_TRUE(view->dragSprite->isVisible());
    at(dropped, 0.5 + 2 * kFrame);
    EXPECT_EQ(view->dragSprite->getPosition(), (Vec2{540, 425}));
    EXPECT_EQ(view->dragSprite->getRotation(), -45.0f);
    EXPECT_FALSE(view->dragSprite->isVisible());
    EXPECT_TRUE(view->milkPour->isVisible());
    EXPECT_EQ(soundsOf("PourSound2.mp3"), 1);
    // The stream frames turn over every 0.1 s while it pours.
    pd::Sprite* stream = static_cast<pd::Sprite*>(view->milkPour->getChildByName("milkStream"));
    ASSERT_NE(stream, nullptr);
    // 24 frames last 0.4 s, longer than the 0.3 s of a full round of three pictures, so each
    // picture is met wherever the round starts. The set drops repeats and ignores the order.
    std::set<std::string> frames;
    for (int i = 0; i < 24; ++i) {
        frames.insert(stream->getPictureName());
        driver->frames(1);
    }
    EXPECT_EQ(frames, (std::set<std::string>{"V2MAnim_1.png", "V2MAnim_2.png", "V2MAnim_3.png"}));
    at(dropped, 1.5 + 2 * kFrame);
    EXPECT_FALSE(view->milkPour->isVisible());
    EXPECT_TRUE(view->dragSprite->isVisible());
    EXPECT_EQ(animation(), "Food_Idle_milk");
    at(dropped, 1.95);
    EXPECT_GT(view->convertToWorldSpace(view->dragSprite->getPosition()).x, 1024.0f);  // out of sight, right
}

TEST_F(View2Test, TheBagPoursKibbleFromItsCornerForNineTenthsOfASecond) {
    wish({5, 1, 2, 3, 4});
    const double dropped = feedWanted();
    ASSERT_GT(dropped, 0.0);
    // Looks the child up anew at each use, because the scene adds and removes it during the pour;
    // a pointer kept from earlier would outlive its node.
    auto kibble = [this] { return static_cast<pd::ParticleSystem*>(view->dragSprite->getChildByName("kibble")); };
    at(dropped, 0.5 - 2 * kFrame);
    EXPECT_EQ(kibble(), nullptr);
    at(dropped, 0.5 + 2 * kFrame);
    EXPECT_EQ(view->dragSprite->getPosition(), (Vec2{560, 425}));
    EXPECT_EQ(view->dragSprite->getRotation(), -45.0f);
    ASSERT_NE(kibble(), nullptr);
    EXPECT_EQ(kibble()->getFileName(), "PSV2Par.plist");
    EXPECT_EQ(kibble()->getPosition(), (Vec2{10, 140}));
    // The bag is turned by -45 degrees, and the child's +45 cancels that, leaving the falling
    // kibble upright.
    EXPECT_EQ(kibble()->getRotation(), 45.0f);
    EXPECT_EQ(soundsOf("PowderSound.mp3"), 1);
    at(dropped, 0.9);
    EXPECT_GT(kibble()->getParticleCount(), 0u);
    // The kibble falls from the bag's open corner to the mouth.
    const pd::Rect zone = view->mouthZone->getBoundingBox();
    // Goes through world space so that the bag's tilt is taken into account and the corner ends up
    // in the same space as the zone's box.
    const Vec2 corner = view->convertToNodeSpace(view->dragSprite->convertToWorldSpace({10, 140}));
    EXPECT_NEAR(corner.x, zone.getMidX(), zone.size.width / 2);
    EXPECT_GT(corner.y, zone.getMaxY());
    at(dropped, 0.5 + 0.9 + 2 * kFrame);
    EXPECT_EQ(kibble(), nullptr);
    EXPECT_TRUE(view->dragSprite->getChildren().empty());
}

// --- Sound off -----------------------------------------------------------------------------

TEST_F(View2Test, WithSoundOffNothingPlaysAndNothingIsStoppedAtT2) {
    MUSIC = 0;
    pd::AudioEngine& audio = pd::AudioEngine::instance();
    // Another loop that happens to carry the id the scene holds: it must go on.
    std::set<int> before;
    // Remembers the sounds that already run, including the foreign loop added below, so that
    // listen() collects just what the scene starts from here on.
    for (const auto& s : audio.activeSounds()) before.insert(s.id);
    const int other = audio.play2d("BGFSSound.mp3", true, 1.0f);
    before.insert(other);
    // Plants the foreign loop's id in the scene. If the scene stopped its eating sound by id
    // alone, without asking eatSoundOn, this loop would be cut at t2.
    view->eatSoundId = other;
    std::set<std::string> heard;
    auto listen = [&] {
        for (const auto& s : audio.activeSounds()) {
            if (before.count(s.id) == 0) heard.insert(s.file);
        }
    };
    // One food that is simply dropped and the two that are poured, since their ways through the
    // scene differ.
    for (int food : {1, 4, 5}) {
        wish({food, food % 5 + 1, (food + 1) % 5 + 1, (food + 2) % 5 + 1, (food + 3) % 5 + 1});
        // Goes back to the first wish, so that the food put at the head of the new order is the
        // wanted one.
        view->wantIndex = 1;
        const double dropped = feedWanted();
        ASSERT_GT(dropped, 0.0) << food;
        bool sparkled = false;
        // 5.6 s reaches past the latest t3, 5.5 s. Sounds and sparkle come and go, so both are
        // sampled in each frame and remembered.
        while (driver->time() < dropped + 5.6) {
            listen();
            sparkled = sparkled || sparkle("SPar3.plist");
            driver->frames(1);
        }
        EXPECT_TRUE(audio.isActive(other)) << food;
        EXPECT_TRUE(sparkled) << food;
        EXPECT_FALSE(view->eatSoundOn) << food;
    }
    // The message is evaluated only when the check fails, that is when the set has an element, so
    // begin() can be dereferenced.
    EXPECT_TRUE(heard.empty()) << *heard.begin();
    EXPECT_EQ(animation(), "Food_Think_EB");  // the animations went on
    MUSIC = 1;
}

// --- The happy end -------------------------------------------------------------------------

TEST_F(View2Test, FiveFoodsInTheWishedOrderMakeAHappyPuppyAndTheNextButtonLeadsToTheBath) {
    wish({3, 1, 5, 2, 4});
    // Declared outside the loop because the checks of the happy end count from the last drop. That
    // food is the milk, hence its 5.5 s.
    double dropped = -1.0;
    for (int k = 1; k <= 5; ++k) {
        ASSERT_EQ(view->stage, View2::kStageFeeding);
        EXPECT_EQ(view->wantedFood(), view->foodOrder[k]);
        dropped = feedWanted();
        ASSERT_GT(dropped, 0.0) << "wish " << k;
    }
    // The index runs one past the last food, which wantedFood() answers with 0, and the stage has
    // already changed at the drop, before the eating is over.
    EXPECT_EQ(view->wantIndex, 6);
    EXPECT_EQ(view->wantedFood(), 0);
    EXPECT_EQ(view->stage, View2::kStageHappy);

    at(dropped, 5.5 - 2 * kFrame);  // the milk came last
    EXPECT_EQ(sparkle("PSFullSPar.plist"), nullptr);
    at(dropped, 5.5 + 2 * kFrame);
    ASSERT_NE(sparkle("PSFullSPar.plist"), nullptr);
    EXPECT_EQ(sparkle("PSFullSPar.plist")->getPosition(), (Vec2{512, 384}));
    EXPECT_EQ(animation(), "Food_Happy_EB");
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_TRUE(hints(view).empty());

    // Food touches are ignored from now on (every food is hidden or parked, and the scene is
    // locked); the next button slides in.
    for (int n = 1; n <= 5; ++n) finger->tap(view->foods[n]->getPosition());
    EXPECT_FALSE(view->draggingFood);
    // Half a second after the happy animation the button has slid from its waiting place at x =
    // 1200 to 1090.
    at(dropped, 6.0 + 2 * kFrame);
    EXPECT_NEAR(view->nextButton->getPositionX(), 1090.0f, 1e-3);
    EXPECT_EQ(view->nextButton->getPositionY(), 580.0f);
    driver->advance(0.25);
    EXPECT_GT(view->nextButton->getScaleX(), SCALE_RATIO);  // pulsing

    tapNextIntoTransit(4);
}

TEST_F(View2Test, TheTransitScreenOpensTheKitchenForLevelThree) {
    // The transit screen chooses the scene to open from this global, so it has to be set before
    // the screen is created.
    LevelNo = 3;
    pd::Director::instance().replaceScene(LoadingScreen::createScene());
    driver->frames(1);
    ASSERT_EQ(driver->runningSceneName(), "LoadingScreen");
    driver->advance(5.2);
    EXPECT_EQ(driver->runningSceneName(), "View2");
}

}  // namespace
