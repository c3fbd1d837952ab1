/*
 * Plays the cleaning room headlessly with a simulated finger and a stepped clock, and checks what
 * the scene shows after each gesture. The helpers read the gestures to make from the hints the
 * running scene displays, so reaching a later stage means really playing the earlier ones: nine
 * bits of rubbish, eight clothes, five things, then four stains. Each drag helper waits for a hint
 * first, because the room is locked while a success or a return is still animating. Parameterised
 * suites run one body over several stages, while the mopping suite starts with the first three
 * stages already done. Many timings are measured from the frame in which a drop was counted, so
 * those tests move the finger frame by frame instead of using the helpers.
 */
#include "scenes/activities/View1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "scenes/activities/View1Layout.h"
#include "state/Globals.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::hints;
using activity_test::LayerFinger;
using activity_test::soundsOf;
using activity_test::voices;
using pd::Vec2;

using View1Layout::kMopHead;  // the sensor sits this far down-left of the finger

// The base fixture supplies `view`, `finger` and `driver`. Items in the scene's arrays are
// numbered from 1, so loops over them run from 1 up to and including the count.
class View1Test : public activity_test::ActivityTest<View1> {
protected:
    // Both points are hint positions as the hint node reports them, and are handed to the finger
    // unchanged.
    struct Gesture {
        Vec2 from, to;
    };
    /// Where the drag hint's fingertip starts and where it ends, read off the running hint.
    Gesture readDragHint() {
        // These are EXPECTs because a function returning a value cannot use ASSERT; the empty
        // check below then keeps front() off an empty list.
        EXPECT_TRUE(waitForHint()) << "no hint at stage " << view->stage;
        if (hints(view).empty()) return {};
        EXPECT_EQ(hints(view).size(), 1u) << "one hint at a time, stage " << view->stage;
        pd::Node* hint = hints(view).front();
        const Vec2 from = hint->getPosition();
        // 0.85 s falls inside the rest, which lasts from 0.8 s to 1.1 s, so the second reading is
        // the end point and not somewhere along the way.
        driver->advance(0.85);  // the finger arrives after 0.8 s and rests 0.3 s
        return {from, hint->getPosition()};
    }
    /// What a child does: follow the hint from where it starts to where it points.
    void followDragHint() {
        const Gesture g = readDragHint();
        finger->drag(g.from, g.to, 20);
    }
    // No pause is needed between rounds, since each one begins by waiting for the next hint and so
    // for the previous success to play out.
    void followDragHints(int count) {
        for (int n = 0; n < count; ++n) followDragHint();
    }

    /// Picks the mop up and rubs wherever the arrows point until every stain is gone (or
    /// `maxEvents` moves have been made), without lifting the finger. Returns the moves made.
    int mopFollowingArrows(int maxEvents = 600) {
        EXPECT_TRUE(waitForHint());
        finger->press(view->mop->getPosition());
        // A frame passes after the press so that the scene is carrying the mop before the first
        // move arrives.
        driver->frames(1);
        int events = 0;
        Vec2 at = view->mop->getPosition();
        while (events < maxEvents && view->moppedCount < View1::kDirts) {
            const auto arrows = hints(view);
            // Taking front() below needs at least one arrow, so a missing hint ends the rubbing
            // instead of crashing the test.
            if (arrows.empty()) break;
            // The scene drops the arrow of a finished stain, so a change from this number is the
            // sign that the stain is gone. With four arrows showing, the scrubbing goes on until
            // three are left.
            const size_t before = arrows.size();
            // The arrow marks the stain, but it is the sensor that has to lie there. Adding the
            // offset gives the finger position that puts the sensor on the arrow.
            const Vec2 target = arrows.front()->getPosition() + kMopHead;
            // Over there in a few moves, then scrub on the spot until that arrow goes.
            for (int i = 1; i <= 5; ++i, ++events) {
                // Moves a fifth of the way each time: i = 1 gives 0.2 and i = 5 gives 1.0, which
                // is exactly the target.
                finger->move(at.lerp(target, static_cast<float>(i) / 5.0f));
                driver->frames(1);
            }
            at = target;
            while (events < maxEvents && hints(view).size() == before && view->moppedCount < View1::kDirts) {
                // The parity of the running count swings the finger 6 units to either side, so
                // every event is a real move while the head stays over the stain.
                finger->move(at + Vec2{(events % 2) ? 6.0f : -6.0f, 0.0f});
                driver->frames(1);
                ++events;
            }
            driver->frames(1);  // the new arrows take their places
        }
        finger->release(at);
        driver->frames(1);
        return events;
    }

    /// Plays the room up to the start of `stage` (its first hint is showing).
    void playUntil(int stage) {
        // Indexed by stage number. The mop stage has no entry because it comes after these three;
        // `s < 3` keeps the loop inside the array when stage 3 is asked for, which plays 9 + 8 + 5
        // = 22 drags.
        const int counts[] = {View1::kDusts, View1::kClothes, View1::kItems};
        for (int s = 0; s < stage && s < 3; ++s) followDragHints(counts[s]);
        // A failing ASSERT here returns only from this helper. The caller carries on unless it
        // checks for a fatal failure itself.
        ASSERT_TRUE(waitForHint());
        ASSERT_EQ(view->stage, stage);
    }

    // In percent, from 0 to 100.
    float bar() const { return view->progressBar->getPercentage(); }
};

// --- Creation ------------------------------------------------------------------------------

TEST_F(View1Test, OpensWithTheToolsOutOfSightAndTheRubbishOnTheFloor) {
    // Compares in world space because the layer itself is scaled horizontally, so its own
    // coordinates are not screen coordinates. A box that overlaps the 1024 by 768 screen even
    // slightly counts, and the node's visible flag is not considered.
    auto onScreen = [this](const pd::Node* node) {
        const pd::Rect box = node->getBoundingBox();
        const Vec2 low = view->convertToWorldSpace({box.getMinX(), box.getMinY()});
        const Vec2 high = view->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        return high.x > 0.0f && low.x < 1024.0f && high.y > 0.0f && low.y < 768.0f;
    };
    driver->advance(1.5);
    EXPECT_FALSE(onScreen(view->mop));
    EXPECT_FALSE(onScreen(view->basket));
    // The next button is centred beyond the right edge (its 110-unit picture still reaches
    // a few units in).
    EXPECT_GT(view->convertToWorldSpace(view->nextButton->getPosition()).x, 1024.0f + 30.0f);
    EXPECT_TRUE(onScreen(view->bin));
    EXPECT_TRUE(onScreen(view->progressHolder));
    EXPECT_EQ(view->bin->getPosition(), (Vec2{930, 175}));
    EXPECT_EQ(view->progressHolder->getPosition(), (Vec2{620, 600}));
    // Being within the screen and being visible are separate conditions, so both are asked for.
    for (int i = 1; i <= View1::kDusts; ++i) EXPECT_TRUE(onScreen(view->dusts[i]) && view->dusts[i]->isVisible()) << i;
    for (int n = 1; n <= View1::kDirts; ++n) EXPECT_TRUE(onScreen(view->dirts[n])) << n;
    for (int j = 1; j <= View1::kClothes; ++j) {
        EXPECT_TRUE(onScreen(view->clothes[j])) << j;
        EXPECT_FALSE(view->basketClothes[j]->isVisible()) << j;
    }
    for (int k = 1; k <= View1::kItems; ++k) {
        EXPECT_TRUE(onScreen(view->roomItems[k])) << k;
        EXPECT_FALSE(view->itemPlaces[k]->isVisible()) << k;
    }
    EXPECT_EQ(view->getScaleX(), ActivityScene::kSqueeze);
    EXPECT_EQ(view->getTag(), 1000);
    EXPECT_EQ(bar(), 0.0f);
}

TEST_F(View1Test, TheHomeButtonsShiftOfTheColumnIsNotScaled) {
    // The head-up column scales with the ratio; the 130 units beside it do not.
    EXPECT_EQ(view->homeButton->getPosition(), (Vec2{1090, 690}));
    SCALE_RATIO_X = 0.5f;
    // The scene is built again because the layout has to be worked out under the changed ratio.
    pd::Director::instance().replaceScene(View1::createScene());
    driver->frames(1);
    // Restored before the first ASSERT, which could leave the test early and let the global spill
    // over into others.
    SCALE_RATIO_X = 1.0f;
    // From here on the new layer is the running one, so it is looked up afresh and `view` is no
    // longer used.
    View1* narrow = activity_test::runningLayer<View1>();
    ASSERT_NE(narrow, nullptr);
    EXPECT_FLOAT_EQ(narrow->homeButton->getPositionX(), 960.0f * 0.5f + 130.0f);
    EXPECT_FLOAT_EQ(narrow->homeButton->getPositionY(), 690.0f);
    EXPECT_EQ(narrow->homeButton->getLocalZOrder(), 6);
}

TEST_F(View1Test, TheDropZoneIsUnseenButItsBoxCatchesRubbishOverTheBin) {
    EXPECT_FALSE(view->dropZone->isVisible());
    EXPECT_EQ(view->dropZone->getOpacity(), 0);
    // The bounding box includes the node's scale even though nothing is drawn, which is why the
    // width is expected to be three times the content width.
    const pd::Rect zone = view->dropZone->getBoundingBox();
    EXPECT_NEAR(zone.getMidX(), 930.0f, 1e-3);
    EXPECT_NEAR(zone.getMidY(), 260.0f, 1e-3);
    EXPECT_NEAR(zone.size.width, view->dropZone->getContentSize().width * 3.0f, 1e-3);
    // The mop's sensor is hidden differently from the drop zone: it is fully transparent but keeps
    // its visible flag.
    EXPECT_EQ(view->mopSensor->getOpacity(), 0);
    EXPECT_TRUE(view->mopSensor->isVisible());
}

TEST_F(View1Test, RubbishCannotBePickedUpBeforeTheFirstHint) {
    // The first hint comes at about 1.5 s, so a press at 1.0 s still meets a locked room.
    driver->advance(1.0);
    finger->press(view->dusts[1]->getPosition());
    driver->frames(1);
    EXPECT_FALSE(view->draggingDust);
    EXPECT_TRUE(view->dusts[1]->isVisible());
    finger->release(view->dusts[1]->getPosition());
    driver->frames(1);
    ASSERT_TRUE(waitForHint());
    EXPECT_FALSE(view->isTouchLocked);
    // The accepted window is 1.5 s to 1.5 s plus four frames. It shows that the early press
    // neither hastened nor delayed the opening.
    EXPECT_NEAR(driver->time(), 1.5 + 2.0 / 60.0, 2.0 / 60.0);  // booted one frame before
}

TEST_F(View1Test, TheFirstHintDragsFromTheFirstBitToTheBin) {
    // The hint is the only source of both ends, so this also vouches for the gesture the other
    // tests follow.
    const Gesture g = readDragHint();
    EXPECT_EQ(g.from, view->dusts[1]->getPosition());
    EXPECT_EQ(g.to, view->dropZone->getPosition());
}

TEST_F(View1Test, ThePuppyIdlesCleanInItsCorner) {
    // An ASSERT, since animation and slot lookups mean nothing without a loaded skeleton.
    ASSERT_TRUE(view->puppy->isLoaded());
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Idle_EB");
    // Slot names have to match the skeleton data to the letter, including the two spaces in the
    // last one.
    for (const char* slot : {"dirt1", "dirt5", "hair-ball", "hair-ball3", "dust", "leaf3", "teeth  dirt"}) {
        EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot(slot)), 0.0f) << slot;
    }
}

// --- The whole room ------------------------------------------------------------------------

TEST_F(View1Test, AutoplayTidiesTheWholeRoomFollowingTheHints) {
    struct StageRun {
        int count;
        double step;
    };
    // Every success adds a fixed step, but the last one sets the bar to 100 outright. For rubbish,
    // eight steps give 88.96 and a ninth would give 100.08, so the final value is expected
    // separately.
    const StageRun stages[] = {{View1::kDusts, 11.12}, {View1::kClothes, 12.5}, {View1::kItems, 20.0}};
    for (int s = 0; s < 3; ++s) {
        for (int n = 1; n <= stages[s].count; ++n) {
            ASSERT_EQ(view->stage, s) << "success " << n;
            followDragHint();
            const double expected = n < stages[s].count ? stages[s].step * n : 100.0;
            EXPECT_NEAR(bar(), expected, 1e-3) << "stage " << s << " success " << n;
        }
    }
    EXPECT_EQ(view->dustCount, 9);
    EXPECT_EQ(view->clothCount, 8);
    EXPECT_EQ(view->itemCount, 5);
    // The counters go up at the drop, while the picture in the basket or on the shelf appears only
    // later.
    driver->advance(0.5);  // the last thing shows in its place
    for (int j = 1; j <= View1::kClothes; ++j) EXPECT_TRUE(view->basketClothes[j]->isVisible()) << j;
    for (int k = 1; k <= View1::kItems; ++k) EXPECT_TRUE(view->itemPlaces[k]->isVisible()) << k;

    mopFollowingArrows();
    EXPECT_EQ(view->moppedCount, 4);
    for (int n = 1; n <= View1::kDirts; ++n) EXPECT_EQ(view->dirts[n]->getOpacity(), 0) << n;
    EXPECT_EQ(bar(), 100.0f);
    // The loop must have stopped by the time the helper has lifted the finger.
    EXPECT_EQ(soundsOf("mopsound.mp3"), 0);

    // The next button slides in and is tapped.
    ASSERT_TRUE(waitForNextButton(4.0));
    tapNextIntoTransit(3);
}

// --- Leaving ---------------------------------------------------------------------------------

TEST_F(View1Test, HomeOpensThePopupEvenWhileTheRoomIsLockedAndTheRoomGoesOnAfterNo) {
    followDragHint();  // a bit falls into the bin: the room is locked for a second
    // Makes sure the tap really lands during the lock; without this the test could pass on an
    // unlocked room.
    ASSERT_TRUE(view->isTouchLocked);
    finger->tap(view->homeButton->getPosition());
    driver->frames(1);
    EXPECT_EQ(driver->runningSceneName(), "Ad_Popup");
    EXPECT_EQ(LevelNo, 1);
    // Time spent in the popup must not break the room beneath it, which is resumed afterwards with
    // its success still counted.
    driver->advance(2.0);
    driver->keyReleased(pd::KeyCode::kBack);  // the popup's way of saying no
    driver->frames(2);
    ASSERT_EQ(driver->runningSceneName(), "View1");
    ASSERT_TRUE(waitForHint());
    EXPECT_FALSE(view->isTouchLocked);
    followDragHint();
    // One bit before the popup and one after it.
    EXPECT_EQ(view->dustCount, 2);
}

TEST_F(View1Test, TheBackKeyAsksBeforeLeaving) {
    driver->advance(2.0);
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(1);
    EXPECT_EQ(driver->runningSceneName(), "Ad_Popup");
    const auto stack = pd::Director::instance().getSceneStack();
    // The popup lies on top of the room instead of replacing it, so the room is still there at the
    // bottom of the stack to return to.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(HeadlessDriver::sceneName(stack[0]), "View1");
}

TEST_F(View1Test, TheBackKeyWhileCarryingLeavesTheRoomPlayableAfterNo) {
    ASSERT_TRUE(waitForHint());
    const Vec2 at = view->dusts[1]->getPosition();
    // The final `false` keeps the finger down, so the bit is still being carried when the leaving
    // question comes up.
    finger->drag(at, at + Vec2{60, 60}, 5, false);
    ASSERT_TRUE(view->draggingDust);
    // The macro ends the test if the helper fails fatally; otherwise its failure would only return
    // from the helper.
    ASSERT_NO_FATAL_FAILURE(sayNoToLeavingWhileHeld(at + Vec2{60, 60}));
    ASSERT_TRUE(waitForHint());
    EXPECT_FALSE(view->draggingDust);
    EXPECT_FALSE(view->isTouchLocked);
    EXPECT_TRUE(view->dusts[1]->isVisible());
    followDragHint();
    // Only the completed drag counts, so the interrupted carry left the counter at zero.
    EXPECT_EQ(view->dustCount, 1);
}

// --- Gates, returns and timing -------------------------------------------------------------

/// Something touched one success before its stage opens.
struct GateCase {
    // Used as the last part of the test's name, so it must be unique in its table and made of
    // letters, digits or underscores.
    const char* name;
    int stage;      // the stage being played
    int successes;  // done in it, one short of its end
    pd::Sprite* (*target)(View1* view);
};
// GoogleTest finds this overload by argument type and prints the name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class View1Gate : public View1Test, public ::testing::WithParamInterface<GateCase> {};

TEST_P(View1Gate, DoesNothingUntilItsStageOpens) {
    const GateCase& c = GetParam();
    playUntil(c.stage);
    followDragHints(c.successes);
    ASSERT_TRUE(waitForHint());
    // The room has to be open here, so that a refused touch is due to the stage and not to the
    // lock.
    ASSERT_FALSE(view->isTouchLocked);
    pd::Sprite* target = c.target(view);
    // Read after the target is fetched, because fetching the mop also moves it within reach.
    const Vec2 at = target->getPosition();
    // A full press, move and release. An accepted item would show up as moved, hidden or locked in
    // the checks that follow.
    finger->drag(at, at + Vec2{-40, -40}, 10);
    EXPECT_FALSE(view->draggingDust || view->draggingCloth || view->draggingItem || view->draggingMop);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(target->getPosition(), at);
    EXPECT_FALSE(view->isTouchLocked);
    EXPECT_EQ(view->stage, c.stage);
    EXPECT_EQ(hints(view).size(), 1u);  // the hint for the unfinished stage stays
}

// The numbers of successes are 8, 7 and 4, so one more would open the next stage. Lambdas without
// captures convert to the plain function pointer in the case.
const GateCase kGates[] = {
    {"ClothBeforeTheNinthBit", View1::kStageRubbish, View1::kDusts - 1, [](View1* v) { return v->clothes[1]; }},
    {"ThingBeforeTheEighthCloth", View1::kStageClothes, View1::kClothes - 1, [](View1* v) { return v->roomItems[1]; }},
    // The mop waits beyond the right edge until the fifth thing; brought within reach here.
    {"MopBeforeTheFifthThing", View1::kStageThings, View1::kItems - 1,
     [](View1* v) {
         // Fetching this target has a side effect: the mop is placed on screen, because otherwise
         // the touch would miss it and prove nothing about the stage.
         v->mop->setPosition(850, 275);
         return v->mop;
     }},
};
INSTANTIATE_TEST_SUITE_P(Stages, View1Gate, ::testing::ValuesIn(kGates),
                         [](const ::testing::TestParamInfo<GateCase>& gate) { return std::string(gate.param.name); });

/// A release away from the target, one success into the stage, with the third item.
struct ReturnCase {
    int stage;
    pd::Sprite* (*item)(View1* view, int n);
    bool View1::*dragging;
};
// Prints the stage number, which is enough to tell the rows apart.
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << "stage " << c.stage; }

class View1Return : public View1Test, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(View1Return, ACarriedItemReleasedAwayFliesBackAndTheHintReturns) {
    const ReturnCase& c = GetParam();
    playUntil(c.stage);
    followDragHint();  // item 1 is done
    ASSERT_TRUE(waitForHint());
    pd::Sprite* third = c.item(view, 3);
    const Vec2 home = third->getPosition();
    // Six moves of 10 units straight up, with the finger held down so the carried state can be
    // inspected before the release.
    finger->drag(home, home + Vec2{0, 60}, 6, false);
    // `dragging` is a pointer to member, so one test body reads whichever flag belongs to the
    // stage being played.
    ASSERT_TRUE(view->*c.dragging);
    EXPECT_FALSE(third->isVisible());
    EXPECT_TRUE(hints(view).empty());
    EXPECT_LT(view->dragSprite->getPosition().distance(home + Vec2{0, 60}), 1e-3f);
    // The carried sprite is shared by the items, and its tag records which one it stands for.
    EXPECT_EQ(view->dragSprite->getTag(), 3);

    finger->release(home + Vec2{0, 60});
    // Taken before the next frame, so the 0.7 s return below is measured from the release itself.
    const double released = driver->time();
    driver->frames(1);
    EXPECT_FALSE(view->*c.dragging);
    EXPECT_TRUE(view->isTouchLocked);
    // Together with the frame above this is about 0.62 s, just short of the return's end: the item
    // must still be hidden and no hint shown yet.
    driver->advance(0.6);
    EXPECT_FALSE(third->isVisible());
    EXPECT_TRUE(hints(view).empty());
    ASSERT_TRUE(waitForHint());
    EXPECT_NEAR(driver->time() - released, 0.7, 1.5 / 60.0);
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(view->dragSprite->getPosition(), ActivityScene::kParked);
    EXPECT_FALSE(view->isTouchLocked);
    EXPECT_EQ(view->stage, c.stage);
    ASSERT_EQ(hints(view).size(), 1u);
    // Item 1 is done and item 3 was the one touched, yet the hint goes back to item 2.
    EXPECT_EQ(hints(view).front()->getPosition(), c.item(view, 2)->getPosition());  // the lowest not done
}

const ReturnCase kReturns[] = {
    {View1::kStageRubbish, [](View1* v, int n) { return v->dusts[n]; }, &View1::draggingDust},
    {View1::kStageClothes, [](View1* v, int n) { return v->clothes[n]; }, &View1::draggingCloth},
    {View1::kStageThings, [](View1* v, int n) { return v->roomItems[n]; }, &View1::draggingItem},
};
INSTANTIATE_TEST_SUITE_P(Stages, View1Return, ::testing::ValuesIn(kReturns));

TEST_F(View1Test, TheFullBinLeavesAndTheBarEmptiesOnItsWayToTheClothes) {
    // The ninth bit is carried by hand below, because the helper would run past the frame of the
    // drop and its time would be lost.
    followDragHints(View1::kDusts - 1);
    ASSERT_TRUE(waitForHint());
    const Vec2 from = view->dusts[9]->getPosition();
    finger->press(from);
    driver->frames(1);
    // The drop is counted while the finger is still moving, as soon as the carried bit reaches the
    // zone, so the loop ends on the count and not on a release.
    for (int i = 1; i <= 40 && view->dustCount < 9; ++i) {
        finger->move(from.lerp(view->dropZone->getPosition(), static_cast<float>(i) / 40.0f));
        driver->frames(1);
    }
    ASSERT_EQ(view->dustCount, 9);
    const double dropped = driver->time();
    EXPECT_EQ(bar(), 100.0f);
    EXPECT_EQ(view->stage, View1::kStageClothes);
    // The shared drop zone is already at the basket's place in the drop frame, long before the
    // basket itself has arrived.
    EXPECT_EQ(view->dropZone->getPosition(), (Vec2{200, 105}));
    finger->release(view->dragSprite->getPosition());

    // Advances to a moment counted from the drop, not by an interval, so rounding to whole frames
    // does not add up over the checks.
    auto at = [&](double seconds) { driver->advance(dropped + seconds - driver->time()); };
    at(1.45);
    EXPECT_EQ(view->progressHolder->getPositionY(), 600.0f);
    EXPECT_EQ(bar(), 100.0f);
    at(1.98);
    EXPECT_GT(view->progressHolder->getPositionY(), 800.0f);  // out of sight above
    at(2.03);
    EXPECT_EQ(bar(), 0.0f);  // emptied up there
    at(2.55);
    EXPECT_EQ(view->progressHolder->getPosition(), (Vec2{620, 600}));
    EXPECT_EQ(bar(), 0.0f);
    EXPECT_EQ(view->bin->getPosition(), (Vec2{1300, 175}));
    EXPECT_EQ(view->basket->getPosition(), (Vec2{200, 80}));
    EXPECT_EQ(view->basketFront->getPosition(), (Vec2{200, 80}));
    EXPECT_EQ(hints(view).size(), 1u);
    EXPECT_FALSE(view->isTouchLocked);
}

TEST_F(View1Test, TheNextItemCanBeTakenTheMomentTheSceneUnlocks) {
    // The carried sprite's fall into the bin ends as the scene unlocks; the next bit taken at
    // once must not be parked or shrunk by what is left of it.
    followDragHint();
    // Stops at the unlocking itself; waiting for the next hint could hide leftovers of the fall.
    ASSERT_TRUE(waitUntil([this] { return !view->isTouchLocked; }));
    const Vec2 at = view->dusts[2]->getPosition();
    finger->press(at);
    // Leftover movement or shrinking would show in the frames right after the press, so each of
    // the three is checked.
    for (int i = 0; i < 3; ++i) {
        driver->frames(1);
        EXPECT_EQ(view->dragSprite->getPosition(), at) << "frame " << i;
        EXPECT_EQ(view->dragSprite->getScaleX(), SCALE_RATIO) << "frame " << i;
    }
    EXPECT_TRUE(view->draggingDust);
}

/// How the carried sprite falls into its container.
struct FallCase {
    const char* name;
    int stage;
    bool shrinks;  // rubbish shrinks on its way into the bin; a cloth keeps its size
};
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class View1Fall : public View1Test, public ::testing::WithParamInterface<FallCase> {
protected:
    // Runs even when an ASSERT ends the test early, so the altered ratio does not reach later
    // tests.
    void TearDown() override { SCALE_RATIO = 1.0f; }
};

TEST_P(View1Fall, TheFallShrinksOnlyRubbishAndParksAtTheRatio) {
    const FallCase& c = GetParam();
    playUntil(c.stage);
    const Gesture g = readDragHint();
    finger->press(g.from);
    driver->frames(1);
    ASSERT_EQ(view->dragSprite->getScaleX(), 1.0f);
    // A uniform ratio other than the carried sprite's own scale shows what the fall does to it.
    SCALE_RATIO = 0.5f;
    // The sum lets the same loop serve both stages, as only the counter of the current stage can
    // rise.
    const int before = view->dustCount + view->clothCount;
    for (int i = 1; i <= 40 && view->dustCount + view->clothCount == before; ++i) {
        finger->move(g.from.lerp(g.to, static_cast<float>(i) / 40.0f));
        driver->frames(1);
    }
    ASSERT_EQ(view->dustCount + view->clothCount, before + 1);
    const double dropped = driver->time();
    driver->advance(0.75);  // halfway down, after the 0.5 s move over the opening
    if (c.shrinks) {
        // The sprite is on its way from 1.0 to 0.5. Wide bounds show that it is shrinking without
        // fixing the exact curve.
        EXPECT_LT(view->dragSprite->getScaleX(), 0.9f);
        EXPECT_GT(view->dragSprite->getScaleX(), 0.5f);
    } else {
        EXPECT_EQ(view->dragSprite->getScaleX(), 1.0f);
        EXPECT_EQ(view->dragSprite->getScaleY(), 1.0f);
    }
    // Just past the end of the one-second fall. Both kinds are parked at the ratio by now,
    // including the cloth that kept its size on the way down.
    driver->advance(dropped + 1.05 - driver->time());
    EXPECT_EQ(view->dragSprite->getPosition(), ActivityScene::kParked);
    EXPECT_EQ(view->dragSprite->getScaleX(), 0.5f);
}

const FallCase kFalls[] = {
    {"RubbishIntoTheBin", View1::kStageRubbish, true},
    {"ClothIntoTheBasket", View1::kStageClothes, false},
};
INSTANTIATE_TEST_SUITE_P(Containers, View1Fall, ::testing::ValuesIn(kFalls),
                         [](const ::testing::TestParamInfo<FallCase>& fall) { return std::string(fall.param.name); });

/// What a success sets off: a sparkle at its target, then a voice line 0.3 s later.
struct RewardCase {
    int stage;
    double sparkleAfter;         // seconds after the drop
    Vec2 (*where)(View1* view);  // where the sparkle shows
};
void PrintTo(const RewardCase& c, std::ostream* os) { *os << "stage " << c.stage; }

class View1Reward : public View1Test, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(View1Reward, EachSuccessSparklesAtItsTargetAndThenSpeaks) {
    const RewardCase& c = GetParam();
    playUntil(c.stage);
    // Searches the layer's direct children each time it is called, so it reports the sparkles
    // present at that moment.
    auto sparkles = [this] {
        std::vector<pd::ParticleSystem*> out;
        for (const auto& child : view->getChildren()) {
            if (auto* p = dynamic_cast<pd::ParticleSystem*>(child.get())) out.push_back(p);
        }
        return out;
    };
    double done = 0.0;
    if (c.stage == View1::kStageMop) {
        finger->press(view->mop->getPosition());
        driver->frames(1);
        const Vec2 at = view->dirts[1]->getPosition() + kMopHead;
        // Sixty tries leave room beyond the 48 rubs a stain takes, and the loop stops in the very
        // frame the stain is done.
        for (int i = 0; i < 60 && !view->dirtDone[1]; ++i) {
            finger->move(at + Vec2{(i % 2) ? 3.0f : -3.0f, 0.0f});
            driver->frames(1);
        }
        done = driver->time();
    } else {
        const Gesture g = readDragHint();
        finger->press(g.from);
        driver->frames(1);
        const int before = view->dustCount + view->clothCount + view->itemCount;
        for (int i = 1; i <= 40 && view->dustCount + view->clothCount + view->itemCount == before; ++i) {
            finger->move(g.from.lerp(g.to, static_cast<float>(i) / 40.0f));
            driver->frames(1);
        }
        done = driver->time();
    }
    // With no delay the mop's sparkle appears in the same frame as the success, so an empty list
    // can be demanded only of the other stages.
    if (c.sparkleAfter > 0.0) {
        ASSERT_TRUE(sparkles().empty());
    }
    const int voicesBefore = voices();
    // Stops 0.05 s after the sparkle is due, early enough that the voice line has not begun. The
    // 0.3 s added further down ends at 0.35 s, just past the voice's start.
    driver->advance(done + c.sparkleAfter + 0.05 - driver->time());
    const auto shown = sparkles();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getFileName(), "SPar5.plist");
    EXPECT_EQ(shown[0]->getPosition(), c.where(view));
    EXPECT_EQ(shown[0]->getLocalZOrder(), 15);
    EXPECT_EQ(shown[0]->getScaleX(), SCALE_RATIO);
    EXPECT_EQ(soundsOf("selectlevel.mp3"), 1);
    EXPECT_EQ(voices(), voicesBefore);
    driver->advance(0.3);
    EXPECT_EQ(voices(), voicesBefore + 1);
}

// Rubbish and clothes sparkle at their container once the fall is over, a thing at the place it
// now fills, and a stain where it was wiped away.
const RewardCase kRewards[] = {
    {View1::kStageRubbish, 1.0, [](View1* v) { return v->bin->getPosition(); }},
    {View1::kStageClothes, 1.0, [](View1* v) { return v->basket->getPosition(); }},
    {View1::kStageThings, 0.5, [](View1* v) { return v->itemPlaces[1]->getPosition(); }},
    {View1::kStageMop, 0.0, [](View1* v) { return v->dirts[1]->getPosition(); }},
};
INSTANTIATE_TEST_SUITE_P(Stages, View1Reward, ::testing::ValuesIn(kRewards));

// --- Mopping -------------------------------------------------------------------------------

class View1Mop : public View1Test {
protected:
    void SetUp() override {
        View1Test::SetUp();
        // A fatal failure in the base SetUp returns only from there, so it is checked before
        // playing on a view that may not exist.
        if (HasFatalFailure()) return;
        playUntil(View1::kStageMop);
    }
    void pickUpMop() {
        // The arrows can be showing while touches are locked, for instance as the mop flies back,
        // and a press then would be ignored.
        ASSERT_TRUE(waitUntil([this] { return !view->isTouchLocked; }));
        finger->press(view->mop->getPosition());
        driver->frames(1);
        ASSERT_TRUE(view->draggingMop);
    }
    /// `events` moves with the mop's head scrubbing on `spot`.
    void rub(Vec2 spot, int events) {
        for (int i = 0; i < events; ++i) {
            finger->move(spot + kMopHead + Vec2{(i % 2) ? 3.0f : -3.0f, 0.0f});
            driver->frames(1);
        }
    }
    // Releases where the mop is, without adding another rub elsewhere.
    void lift() {
        finger->release(view->mop->getPosition());
        driver->frames(1);
    }
};

TEST_F(View1Mop, AStainTakesFortyEightRubsWhileTheMopSoundLoops) {
    pickUpMop();
    EXPECT_EQ(hints(view).size(), 4u);  // picking the mop up leaves the arrows
    rub(view->dirts[1]->getPosition(), 1);
    // Each rub takes 5 off the opacity: 255 becomes 250 after the first and 255 - 47 * 5 = 20
    // after the forty-seventh. The next rub does not leave 15 but clears the stain and counts it.
    EXPECT_EQ(view->dirts[1]->getOpacity(), 250);
    EXPECT_TRUE(view->mopSound.isPlaying());
    EXPECT_EQ(soundsOf("mopsound.mp3"), 1);
    rub(view->dirts[1]->getPosition(), 46);
    EXPECT_EQ(view->dirts[1]->getOpacity(), 20);
    EXPECT_EQ(view->dirtDone[1], 0);
    rub(view->dirts[1]->getPosition(), 1);
    EXPECT_EQ(view->dirts[1]->getOpacity(), 0);
    EXPECT_EQ(view->dirtDone[1], 1);
    EXPECT_EQ(view->moppedCount, 1);
    EXPECT_EQ(view->lastMoppedDirt, 1);
    EXPECT_NEAR(bar(), 25.0f, 1e-4);
    EXPECT_EQ(hints(view).size(), 3u);  // arrows over the three stains left
    for (pd::Node* arrow : hints(view)) EXPECT_NE(arrow->getPosition(), view->dirts[1]->getPosition());
    EXPECT_EQ(soundsOf("mopsound.mp3"), 1);  // one loop, however many stains it meets
    EXPECT_EQ(view->stage, View1::kStageMop);
    // Finishing a stain locks touches although the mop is still held and its sound goes on; the
    // lock ends once the mop has flown home.
    EXPECT_TRUE(view->isTouchLocked);

    lift();
    EXPECT_EQ(soundsOf("mopsound.mp3"), 0);
    EXPECT_FALSE(view->mopSound.isPlaying());
    driver->advance(0.75);
    EXPECT_EQ(view->mop->getPosition(), (Vec2{850, 275}));
    EXPECT_FALSE(view->isTouchLocked);
}

TEST_F(View1Mop, LiftingHalfWayKeepsTheStainAsFadedAsItWas) {
    pickUpMop();
    rub(view->dirts[2]->getPosition(), 20);
    // 255 - 20 * 5 = 155. The fading is kept in the stain's own opacity, so 20 + 27 + 1 rubs over
    // two pick-ups again make 48.
    EXPECT_EQ(view->dirts[2]->getOpacity(), 155);
    lift();
    driver->advance(1.0);
    EXPECT_EQ(view->dirts[2]->getOpacity(), 155);
    EXPECT_EQ(view->dirtDone[2], 0);
    EXPECT_EQ(hints(view).size(), 4u);

    pickUpMop();
    rub(view->dirts[2]->getPosition(), 27);  // (155 - 20) / 5 more to 20
    EXPECT_EQ(view->dirts[2]->getOpacity(), 20);
    EXPECT_EQ(view->dirtDone[2], 0);
    rub(view->dirts[2]->getPosition(), 1);
    EXPECT_EQ(view->dirtDone[2], 1);
}

TEST_F(View1Mop, TwoStainsUnderTheHeadFadeInTheSameRubs) {
    // No two stains of the room lie close enough for the small head to meet both: one is
    // moved half over another.
    const Vec2 spot = view->dirts[1]->getPosition() + Vec2{0, 20};
    view->dirts[4]->setPosition(view->dirts[1]->getPosition() + Vec2{0, 40});
    pickUpMop();
    for (int i = 0; i < 47; ++i) {
        rub(spot, 1);
        // Compared after every rub, because equal values only at the end would not show that both
        // fade in the same one.
        ASSERT_EQ(view->dirts[1]->getOpacity(), view->dirts[4]->getOpacity()) << "rub " << i;
    }
    EXPECT_EQ(view->dirts[1]->getOpacity(), 20);
    rub(spot, 1);
    EXPECT_EQ(view->dirtDone[1], 1);
    EXPECT_EQ(view->dirtDone[4], 1);
    EXPECT_EQ(view->moppedCount, 2);
    // Both finish in one rub, and the higher number is the one left recorded.
    EXPECT_EQ(view->lastMoppedDirt, 4);
    EXPECT_NEAR(bar(), 50.0f, 1e-4);
    EXPECT_EQ(hints(view).size(), 2u);
}

TEST_F(View1Mop, MutedTheMopIsSilentButStillCleans) {
    // Set before the pick-up, so the loop has no chance to start.
    MUSIC = 0;
    pickUpMop();
    rub(view->dirts[3]->getPosition(), 48);
    EXPECT_EQ(view->dirtDone[3], 1);
    EXPECT_FALSE(view->mopSound.isPlaying());
    EXPECT_EQ(soundsOf("mopsound.mp3"), 0);
}

TEST_F(View1Mop, TheFourthStainLeavesATidyRoomThatOnlyTheButtonsAnswer) {
    pickUpMop();
    // The mop is held through all 4 * 48 = 192 rubs; being locked after the first stain does not
    // interrupt a carry already under way.
    for (int n = 1; n <= View1::kDirts; ++n) rub(view->dirts[n]->getPosition(), 48);
    EXPECT_EQ(view->moppedCount, 4);
    // The last stain ends the carry by itself while the finger is still down, so the later release
    // has nothing left to drop.
    EXPECT_FALSE(view->draggingMop);
    EXPECT_FALSE(view->mopSound.isPlaying());
    EXPECT_EQ(soundsOf("mopsound.mp3"), 0);
    EXPECT_EQ(bar(), 100.0f);
    lift();
    driver->advance(1.2);
    EXPECT_EQ(view->mop->getPositionX(), 1300.0f);
    EXPECT_GT(view->progressHolder->getPositionY(), 800.0f);
    EXPECT_EQ(bar(), 0.0f);
    driver->advance(1.5);
    EXPECT_EQ(view->nextButton->getPositionX(), 1090.0f);
    EXPECT_NE(view->nextButton->getScaleX(), SCALE_RATIO * 1.0f + 0.5f);  // pulsing about 1.0..1.1
    // The pulse swings between 1.0 and 1.1 times the ratio, so a range is checked, not one value
    // that depends on the frame.
    EXPECT_GE(view->nextButton->getScaleX(), SCALE_RATIO);
    EXPECT_LE(view->nextButton->getScaleX(), 1.1f * SCALE_RATIO);
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_FALSE(view->isScheduled(pd::ScheduleKey::of(&ActivityScene::AllTouchSet)));
    // The room stays locked for good after the last stain, so a drag starting on the mop must not
    // pick it up.
    finger->drag(view->mop->getPosition(), {500, 300}, 5);
    EXPECT_FALSE(view->draggingMop);
}

}  // namespace
