/*
 * Plays the bath from the first touch of the tap to the change to the towel scene, and checks what
 * the scene does at each step and at its edges. The stages follow a fixed order: tap on, tap off,
 * toy, pluck, brush, clip, soap, shower, done. Small helpers do one task each, and playUntil()
 * chains them to bring a fresh scene to the stage a test wants. Most of them first wait for the
 * player's turn, when a hint shows and the scene is unlocked. Tools touch with their working end,
 * so finger positions are computed back from the target.
 */
#include "scenes/activities/View3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "scenes/activities/View3Layout.h"
#include "scenes/front/LoadingScreen.h"
#include "state/Globals.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::hints;
using activity_test::soundsOf;
using pd::Vec2;

// Unit of the time tolerances; the 1.5 * kFrame used below is 0.025 s.
constexpr double kFrame = 1.0 / 60.0;

// Besides the inherited scene, driver and finger this fixture holds the moves of the bath. Fatal
// assertions in its helpers end the helper and not the calling test, so a failed step can be
// followed by further failures.
class View3Test : public activity_test::ActivityTest<View3> {
protected:
    // MUSIC is a global that outlives the scene. GoogleTest also runs this after a test that
    // stopped at a fatal assertion, so a silent test can't mute the next one.
    void TearDown() override { MUSIC = 1; }

    /// Runs frames until the scene is unlocked with its hint showing: the player's turn.
    bool waitForTurn() {
        // Both conditions are needed: a hint may be gone while a tool is held, and the scene stays
        // locked through its flights and slides. Acting before both hold would have the touch
        // ignored.
        return waitUntil([this] { return !hints(view).empty() && !view->isTouchLocked; });
    }

    // --- One finger, one event a call, each followed by a frame ------------------------------
    void press(Vec2 p) {
        finger->press(p);
        driver->frames(1);
    }
    void moveTo(Vec2 p) {
        finger->move(p);
        driver->frames(1);
    }
    void lift(Vec2 p) {
        finger->release(p);
        driver->frames(1);
    }
    /// Where the finger goes for a tool's working end (layer space, unscaled offsets) to be at `p`.
    static Vec2 fingerFor(Vec2 p, Vec2 workingEnd) { return p - workingEnd; }
    /// The middle of the tap, in the layer's space (it is a child of the tub).
    Vec2 tapPoint() const {
        // The tap's position is relative to the tub, so it goes from the tub to world space and
        // from there to the layer, the space the finger works in.
        return view->convertToNodeSpace(view->tubBack->convertToWorldSpace(view->tap->getPosition()));
    }
    // The finger's place at which the tip of the tweezers, not the finger, lies on the dish.
    Vec2 dishFinger() const { return fingerFor(view->plateSpot->getPosition(), View3Layout::kTweezersTip); }
    // The slot's name has two spaces. 1 means fully dirty teeth, 0 clean ones.
    float teethAlpha() const { return view->puppy->getSlotAlpha(view->puppy->findSlot("teeth  dirt")); }

    // --- Each task done the way the hint shows ------------------------------------------------
    void runTap() {
        // The same touch opens and closes the tap, but it is accepted for closing only after the
        // tub has filled, hence the second wait.
        ASSERT_TRUE(waitForTurn());
        finger->tap(tapPoint());
        ASSERT_EQ(view->stage, View3::kStageTapOff);
        ASSERT_TRUE(waitForTurn());
        finger->tap(tapPoint());
        ASSERT_EQ(view->stage, View3::kStageToy);
    }
    void dropToy(int number) {
        // `number` counts from 1 like the pictures, while panelToys counts from 0. The drop target
        // is the floating toy's place, which exists although that sprite is still hidden.
        ASSERT_TRUE(waitForTurn());
        press(view->panelToys[number - 1]->getPosition());
        moveTo(view->floatingToy->getPosition());
        lift(view->floatingToy->getPosition());
        ASSERT_EQ(view->stage, View3::kStagePluck);
    }
    /// Plucks `target` and lays it on the dish: two moves, lifted over the dish.
    void pluckOne(pd::Sprite* target) {
        // Plucking and laying down take a move each: the first closes the tweezers on the target,
        // the second finds them full over the dish. By the time of the lift they are empty, so
        // they go home.
        ASSERT_TRUE(waitForTurn());
        press(view->tweezers->getPosition());
        moveTo(fingerFor(target->getPosition(), View3Layout::kTweezersTip));
        moveTo(dishFinger());
        lift(dishFinger());
    }
    void pluckAll() {
        // Hair balls before leaves, because a move that meets a hair ball takes no leaf, and one
        // of the leaves lies right beside a hair ball.
        for (pd::Sprite* t : view->hairBallTargets) pluckOne(t);
        for (pd::Sprite* t : view->leafTargets) pluckOne(t);
        ASSERT_EQ(view->stage, View3::kStageBrush);
    }
    /// Holds the brush over the teeth for `strokes` moves, lifting it when asked.
    void brush(int strokes, bool lifted = true) {
        ASSERT_TRUE(waitForTurn());
        // The brush is picked up in the tray, where it cleans nothing; the strokes start with the
        // moves over the teeth.
        press(view->toothbrush->getPosition());
        const Vec2 at = fingerFor(view->teethDirt->getPosition(), View3Layout::kBrushHead);
        // Steps 3 units to the left and right in turn, so that the finger really moves while the
        // brush head stays over the teeth. One move counts as one stroke.
        for (int i = 0; i < strokes; ++i) moveTo(at + Vec2{(i % 2) ? 3.0f : -3.0f, 0.0f});
        if (lifted) lift(at);
    }
    void clip(pd::Sprite* spot) {
        // One pick-up clips a single claw, so this waits, grips, clips and lifts anew each time.
        // The wait also covers the 1.8 s during which the cutter is away after a cut.
        ASSERT_TRUE(waitForTurn());
        press(view->cutter->getPosition());
        moveTo(fingerFor(spot->getPosition(), View3Layout::kCutterJaws));
        lift(fingerFor(spot->getPosition(), View3Layout::kCutterJaws));
    }
    void clipAll() {
        // Goes through the paws in turn: A1, B1, A2, B2 and so on, eight claws in all.
        for (int i = 0; i < View3::kClawsPerPaw; ++i) {
            clip(view->nailSpotsA[i]);
            clip(view->nailSpotsB[i]);
        }
        ASSERT_EQ(view->stage, View3::kStageSoap);
    }
    void lather() {
        ASSERT_TRUE(waitForTurn());
        press(view->soap->getPosition());
        // A single hold covers all the spots. The soap needs no offset: the finger itself is led
        // to the spot. A bubble already lathered on the way is not counted twice, so overlaps do
        // no harm.
        for (pd::Sprite* spot : view->foamSpots) moveTo(spot->getPosition());
        lift(view->foamSpots[View3::kBubbles - 1]->getPosition());
        ASSERT_EQ(view->stage, View3::kStageShower);
    }
    /// Where a finger takes the shower: inside its picture, above its anchor near the head.
    Vec2 showerGrip() const { return view->shower->getPosition() + Vec2{0, 40}; }
    // Puts the shower so that its head is level with `p`, but not below the lowest height it
    // follows to, as moves under that line are ignored. A place that would need y = 250 with the
    // line at 300 becomes 300, and the spray still reaches down to the bubble.
    static Vec2 sprayAt(Vec2 p) {
        return {p.x, std::max(p.y - View3Layout::kShowerHead.y, View3Layout::kShowerLowest)};
    }
    void rinse() {
        // Leaves the check of the final stage to the caller, as both users of this helper compare
        // it right afterwards.
        ASSERT_TRUE(waitForTurn());
        press(showerGrip());
        for (pd::Sprite* spot : view->foamSpots) moveTo(sprayAt(spot->getPosition()));
        lift(sprayAt(view->foamSpots[View3::kBubbles - 1]->getPosition()));
    }

    /// Plays the bath up to the start of `stage` (its hint is showing).
    void playUntil(int stage) {
        // A task is played when the wanted stage lies behind it, which relies on the stage
        // constants rising in the order of play. For kStageBrush that means both taps, the toy and
        // the plucking, but no brushing.
        if (stage > View3::kStageTapOn) {
            ASSERT_TRUE(waitForTurn());
            finger->tap(tapPoint());
        }
        if (stage > View3::kStageTapOff) {
            ASSERT_TRUE(waitForTurn());
            finger->tap(tapPoint());
        }
        if (stage > View3::kStageToy) dropToy(2);
        if (stage > View3::kStagePluck) pluckAll();
        // 102 is the exact number of strokes that clean the teeth; one fewer leaves the stage
        // open.
        if (stage > View3::kStageBrush) brush(102);
        if (stage > View3::kStageClip) clipAll();
        if (stage > View3::kStageSoap) lather();
        if (stage > View3::kStageShower) rinse();
        // The last stage shows no hint, so waiting for a turn there would run into the time limit.
        if (stage < View3::kStageDone) {
            ASSERT_TRUE(waitForTurn());
        }
        ASSERT_EQ(view->stage, stage);
    }
};

// --- Creation ------------------------------------------------------------------------------

TEST_F(View3Test, OpensWithAnEmptyTubTheTrayOutOfSightAndNoHintUntilItsTime) {
    // The water is in the tub from the start with scale 0 and split in two, one part behind the
    // puppy and one in front of it.
    EXPECT_EQ(view->tubWaterBack->getScaleX(), 0.0f);
    EXPECT_EQ(view->tubWaterFront->getScaleX(), 0.0f);
    EXPECT_EQ(view->tubWaterBack->getParent(), view->tubBack);
    EXPECT_EQ(view->tubWaterFront->getParent(), view->tubFront);
    EXPECT_EQ(view->tap->getParent(), view->tubBack);

    // The tray, its toys and four tools wait 200 units down; the towel and the shower are up.
    EXPECT_EQ(view->panel->getPosition(), (Vec2{512, -130}));
    // Checks the hidden tray against the layout: the toys wait 200 below their final places, just
    // as the panel waits at y = -130 and later stands at 70.
    for (int i = 0; i < View3::kToys; ++i) {
        EXPECT_EQ(view->panelToys[i]->getPosition(), (View3Layout::kTrayToys[i].place - Vec2{0, 200})) << i;
        // The shadow is centred under its own toy.
        EXPECT_FLOAT_EQ(view->toyShadows[i]->getPositionX(), view->panelToys[i]->getContentSize().width / 2) << i;
        EXPECT_EQ(view->toyShadows[i]->getParent(), view->panelToys[i]);
        EXPECT_EQ(view->toyShadows[i]->getLocalZOrder(), -1);
    }
    // Takes the top edge of a tool's box, not its centre, to world space. Below 0 the whole
    // picture is under the screen.
    for (pd::Sprite* tool : {view->tweezers, view->toothbrush, view->cutter, view->soap}) {
        EXPECT_LT(view->convertToWorldSpace({0.0f, tool->getBoundingBox().getMaxY()}).y, 0.0f)
            << tool->getName() << " shows before the tub is full";
    }
    EXPECT_EQ(view->towel->getPosition(), (Vec2{932 + 115, 489 + 50}));
    EXPECT_EQ(view->shower->getPosition(), (Vec2{117, 611}));
    // The anchor lies near the lower end of the picture, so a finger placed on the bare position
    // would touch its edge. That is why the tests grip 40 units higher.
    EXPECT_EQ(view->shower->getAnchorPoint(), (Vec2{0.5f, 0.1f}));
    for (pd::Sprite* tool : {view->tweezers, view->toothbrush, view->cutter, view->soap, view->towel, view->shower}) {
        // Opacity doubles as a state here: kTapped marks a tool that can't be used and kLive one
        // that can. The two look almost the same on screen, so visibility is checked separately.
        EXPECT_EQ(tool->getOpacity(), ActivityScene::kTapped) << tool->getName();
        EXPECT_TRUE(tool->isVisible()) << tool->getName();
    }

    // Dirty teeth, a hidden toy already on the move, unseen zones where the tools look.
    ASSERT_TRUE(view->puppy->isLoaded());
    EXPECT_EQ(view->puppy->getCurrentAnimationName(0), "Teeth_EB");
    EXPECT_EQ(teethAlpha(), 1.0f);
    EXPECT_FALSE(view->floatingToy->isVisible());
    EXPECT_FALSE(view->teethDirt->isVisible());
    // Bubbles without lather have scale 0 and opacity kLive; soap marks them kTapped and water
    // sets them back. The unseen spots share the bubbles' places and are what the tools are tested
    // against.
    for (int i = 0; i < View3::kBubbles; ++i) {
        EXPECT_EQ(view->foamBubbles[i]->getScaleX(), 0.0f) << i;
        EXPECT_EQ(view->foamBubbles[i]->getOpacity(), ActivityScene::kLive) << i;
        EXPECT_FALSE(view->foamSpots[i]->isVisible()) << i;
        EXPECT_EQ(view->foamSpots[i]->getPosition(), view->foamBubbles[i]->getPosition()) << i;
    }
    for (int i = 0; i < View3::kClawsPerPaw; ++i) {
        EXPECT_FALSE(view->nailSpotsA[i]->isVisible());
        EXPECT_EQ(view->nailSpotsB[i]->getPosition(), View3Layout::kClawsB[i].spot);
    }

    // The frame: buttons at z 2, the home button in the shifted column, the background covered.
    EXPECT_EQ(view->homeButton->getPosition(), (Vec2{1090, 690}));
    EXPECT_EQ(view->homeButton->getLocalZOrder(), 2);
    EXPECT_EQ(view->nextButton->getPosition(), (Vec2{1200, 580}));
    EXPECT_FLOAT_EQ(view->background->getScaleX(), 1.3f);
    EXPECT_EQ(view->getScaleX(), ActivityScene::kSqueeze);

    // Kept to show that the hidden toy already drifts and turns, so that it appears in motion when
    // a toy is dropped later.
    const Vec2 drifted = view->floatingToy->getPosition();
    // The first hint must come between 0.6 s and 0.75 s, and the unlock with it.
    driver->advance(0.6);
    EXPECT_TRUE(hints(view).empty());
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_NE(view->floatingToy->getPosition(), drifted);
    EXPECT_NE(view->floatingToy->getRotation(), 0.0f);
    driver->advance(0.15);
    ASSERT_EQ(hints(view).size(), 1u);
    EXPECT_FALSE(view->isTouchLocked);
}

// --- The whole bath ------------------------------------------------------------------------

TEST_F(View3Test, AutoplayBathesThePuppyAndTheNextButtonSlidesTheTowelIn) {
    // Set so that the end of the test can show it unchanged after the scene has moved on.
    LevelNo = 4;
    runTap();
    dropToy(4);
    EXPECT_EQ(ToyNo, 4);
    pluckAll();
    // Four hair balls and three leaves make up the count, and their seven slots on the skeleton
    // must have turned transparent.
    EXPECT_EQ(view->pluckCount, View3::kPlucks);
    for (const char* slot : {"hair-ball", "hair-ball2", "hair-ball3", "hair-ball4", "leaf", "leaf2", "leaf3"}) {
        EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot(slot)), 0.0f) << slot;
    }
    brush(102);
    EXPECT_EQ(teethAlpha(), 0.0f);
    EXPECT_EQ(view->stage, View3::kStageClip);
    clipAll();
    // A claw vanishes 0.7 s after its cut, so the last one needs this pause.
    driver->advance(1.0);
    for (int i = 0; i < View3::kClawsPerPaw; ++i) {
        EXPECT_FALSE(view->nailsA[i]->isVisible()) << i;
        EXPECT_FALSE(view->nailsB[i]->isVisible()) << i;
    }
    lather();
    EXPECT_EQ(view->foamCount, View3::kBubbles);
    // The dirt in the fur goes when the lather is complete, before the shower is touched.
    for (const char* slot : {"dirt1", "dirt3", "dirt5", "dust"}) {
        EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot(slot)), 0.0f) << slot;
    }
    rinse();
    // The lather counted up is the rinsing counted down; the bath is done when the counter is back
    // at 0.
    EXPECT_EQ(view->foamCount, 0);
    EXPECT_EQ(view->stage, View3::kStageDone);
    EXPECT_EQ(soundsOf("Shower.mp3"), 0);

    // Every tool is marked unusable again; the bath answers only the head-up buttons now.
    ASSERT_TRUE(waitForNextButton(3.0));
    EXPECT_TRUE(view->isTouchLocked);
    for (pd::Sprite* tool : {view->tweezers, view->toothbrush, view->cutter, view->soap, view->shower}) {
        EXPECT_EQ(tool->getOpacity(), ActivityScene::kTapped) << tool->getName();
    }
    EXPECT_EQ(view->shower->getPosition(), (Vec2{117, 611}));
    EXPECT_EQ(view->waterEffect, nullptr);
    // Grips the shower where it would normally be taken, to show that the finished scene refuses
    // it.
    press(view->shower->getPosition() + Vec2{0, 40});
    EXPECT_FALSE(view->draggingShower);
    lift(view->shower->getPosition() + Vec2{0, 40});

    finger->tap(view->nextButton->getPosition());
    EXPECT_EQ(view->nextButton->getOpacity(), ActivityScene::kTapped);
    EXPECT_TRUE(pd::Director::instance().isInTransition());
    // The change of scene lasts 0.5 s; the extra frame lets it finish, and until then the running
    // scene isn't yet the towel.
    driver->advance(0.5 + kFrame);
    EXPECT_EQ(driver->runningSceneName(), "TowelView");
    EXPECT_EQ(LevelNo, 4);  // the towel is reached directly, not through the transit screen
}

TEST_F(View3Test, TheTransitScreenWithLevelNoFourOpensTheBath) {
    // The transit screen reads this global when it chooses the next scene; 4 stands for the bath.
    LevelNo = 4;
    pd::Director::instance().replaceScene(LoadingScreen::createScene());
    driver->frames(1);
    driver->advance(5.2);
    EXPECT_EQ(driver->runningSceneName(), "View3");
}

// --- The tap and the toy -------------------------------------------------------------------

TEST_F(View3Test, TheTapFillsTheTubAndClosesOnlyOnceItsHintHasMarkedIt) {
    ASSERT_TRUE(waitForTurn());
    // The stage moves on to kStageTapOff with this first touch, not when the tub is full. The
    // stage alone therefore can't hold back an early second touch; the tap's opacity does.
    finger->tap(tapPoint());
    EXPECT_EQ(view->tap->getPictureName(), "V3BTTap2.png");
    EXPECT_EQ(soundsOf("PourSound2.mp3"), 1);
    ASSERT_NE(view->waterEffect, nullptr);
    EXPECT_EQ(view->waterEffect->getParent(), view->tap);
    EXPECT_TRUE(hints(view).empty());

    // During the fill the tap is marked 254: a second touch does nothing.
    driver->advance(0.7);
    finger->tap(tapPoint());
    EXPECT_EQ(view->stage, View3::kStageTapOff);
    EXPECT_EQ(view->tap->getOpacity(), ActivityScene::kTapped);
    ASSERT_TRUE(waitForTurn());
    EXPECT_FLOAT_EQ(view->tubWaterBack->getScaleX(), 1.0f);
    // A third opacity value marks the tap as ready to be closed. It is set when the hint returns.
    EXPECT_EQ(view->tap->getOpacity(), View3::kTapClosable);

    finger->tap(tapPoint());
    EXPECT_EQ(view->tap->getPictureName(), "V3BTTap1.png");
    EXPECT_EQ(soundsOf("PourSound2.mp3"), 0);
    EXPECT_EQ(view->waterEffect, nullptr);
    EXPECT_EQ(view->stage, View3::kStageToy);
    ASSERT_TRUE(waitForTurn());
    EXPECT_FLOAT_EQ(view->tubWaterFront->getScaleX(), 1.0f);  // the tub stays full
    // The water effect was a child of the tap, so an empty list shows that it was removed and not
    // merely stopped.
    EXPECT_EQ(view->tap->getChildren().size(), 0u);
    EXPECT_EQ(view->panel->getPosition(), (Vec2{512, 70}));
    for (int i = 0; i < View3::kToys; ++i)
        EXPECT_EQ(view->panelToys[i]->getPosition(), View3Layout::kTrayToys[i].place);
    // A third touch leaves the stage alone, so the tub can't be filled again.
    finger->tap(tapPoint());
    EXPECT_EQ(view->stage, View3::kStageToy);  // closed for good
}

TEST_F(View3Test, WithTheSoundOffTheTapPoursInSilence) {
    MUSIC = 0;
    // The whole pour runs with the sound off. The second touch below must still close the tap,
    // which shows that closing doesn't depend on a running loop.
    playUntil(View3::kStageTapOff);
    EXPECT_EQ(soundsOf("PourSound2.mp3"), 0);
    EXPECT_FALSE(view->loopSound.isPlaying());
    finger->tap(tapPoint());
    EXPECT_EQ(view->stage, View3::kStageToy);
}

TEST_F(View3Test, ADroppedToySwimsAndTheToolsComeUpWithTheTray) {
    playUntil(View3::kStageToy);
    // Index 3 is toy 4, and its number is stored in ToyNo at the press, before the drop.
    press(view->panelToys[3]->getPosition());
    EXPECT_EQ(ToyNo, 4);
    // A second finger on another toy starts nothing: the engine hears one finger at a time.
    pd::Director::instance().handleTouch(pd::TouchPhase::Began, 2, {10, 10});
    // The move alone completes the drop. The later lift finds nothing held and must not send the
    // toy back.
    moveTo(view->floatingToy->getPosition());
    EXPECT_FALSE(view->draggingToy);
    EXPECT_EQ(view->stage, View3::kStagePluck);
    lift(view->floatingToy->getPosition());
    // After half a second the floating toy has taken over the chosen picture and the carried
    // sprite is parked again.
    driver->advance(0.5);
    EXPECT_TRUE(view->floatingToy->isVisible());
    EXPECT_EQ(view->floatingToy->getPictureName(), "V3Toy_4.png");
    EXPECT_EQ(view->dragSprite->getPosition(), ActivityScene::kParked);
    ASSERT_TRUE(waitForTurn());
    EXPECT_EQ(view->tweezers->getOpacity(), ActivityScene::kLive);
    // The tray has gone down with the toys and come up with the tools, so these are the tools'
    // final places.
    EXPECT_EQ(view->tweezers->getPosition(), (Vec2{140, 119}));
    EXPECT_EQ(view->soap->getPosition(), (Vec2{880, 70}));
    EXPECT_EQ(view->panel->getPosition(), (Vec2{512, 70}));
    EXPECT_LT(view->panelToys[0]->getPositionY(), -50.0f);  // the other toys left with the tray
}

// --- Gates and put-backs -------------------------------------------------------------------

/// A tool touched in a stage that is not its own.
struct GateCase {
    const char* name;
    int stage;
    // A pointer to a member, because the table is built before any scene exists; the test applies
    // it to its own scene.
    pd::Sprite* View3::*tool;
};
// Prints the case by its name in GoogleTest's messages instead of as bytes.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class View3Gate : public View3Test, public ::testing::WithParamInterface<GateCase> {};

TEST_P(View3Gate, AToolOutOfItsStageDoesNotComeOff) {
    const GateCase& c = GetParam();
    playUntil(c.stage);
    pd::Sprite* tool = view->*c.tool;
    const Vec2 at = tool->getPosition();
    // Counted before the touch so that it can be compared afterwards: a refused tool must not
    // clear the hint of the stage in progress.
    const size_t hintsBefore = hints(view).size();
    // The shower has to be gripped above its anchor; the other tools are gripped at their
    // position. Otherwise a miss would look like a refusal.
    press(at + Vec2{0, tool == view->shower ? 40.0f : 0.0f});
    moveTo(at + Vec2{40, 80});
    EXPECT_FALSE(view->draggingTweezers || view->draggingBrush || view->draggingCutter || view->draggingSoap ||
                 view->draggingShower);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->getPosition(), at);
    EXPECT_FALSE(view->isTouchLocked);
    EXPECT_EQ(hints(view).size(), hintsBefore);  // the stage's own hint stays
    lift(at + Vec2{40, 80});
    EXPECT_EQ(view->stage, c.stage);
}

// Pairs a stage with a tool that is due later or has already done its work, so both sides of a
// tool's own stage are tried.
const GateCase kGates[] = {
    {"ToothbrushWhilePlucking", View3::kStagePluck, &View3::toothbrush},
    {"ShowerWhilePlucking", View3::kStagePluck, &View3::shower},
    {"TweezersOnceTheFurIsClean", View3::kStageBrush, &View3::tweezers},
    {"CutterWhileBrushing", View3::kStageBrush, &View3::cutter},
    {"ToothbrushOnceTheTeethAreClean", View3::kStageClip, &View3::toothbrush},
    {"SoapWhileClipping", View3::kStageClip, &View3::soap},
    {"ShowerWhileSoaping", View3::kStageSoap, &View3::shower},
    {"SoapOnceTheLatherIsDone", View3::kStageShower, &View3::soap},
};
INSTANTIATE_TEST_SUITE_P(Stages, View3Gate, ::testing::ValuesIn(kGates),
                         [](const ::testing::TestParamInfo<GateCase>& gate) { return std::string(gate.param.name); });

/// A tool (or a tray toy) picked up in its stage and let go where it does nothing.
struct PutBackCase {
    const char* name;
    int stage;
    // A function rather than a member pointer, since the toy is an element of an array, which a
    // member pointer can't name. Lambdas without captures convert to this type.
    pd::Sprite* (*tool)(View3* view);
    // The scene's flag that is set while this very tool is being held.
    bool View3::*flag;
    const char* heldPicture;  // "" for the shower, which is carried itself
};
void PrintTo(const PutBackCase& c, std::ostream* os) { *os << c.name; }

class View3PutBack : public View3Test, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(View3PutBack, LetGoAwayItFliesHomeAndItsHintReturns) {
    const PutBackCase& c = GetParam();
    playUntil(c.stage);
    pd::Sprite* tool = c.tool(view);
    const Vec2 home = tool->getPosition();
    // The shower is the exception throughout this test: it is carried itself, while for the others
    // the original is hidden and dragSprite moves in its place.
    const bool isShower = tool == view->shower;
    const Vec2 grip = home + Vec2{0, isShower ? 40.0f : 0.0f};
    const Vec2 away = isShower ? Vec2{900, 650} : Vec2{200, 300};  // clear of every target
    press(grip);
    ASSERT_TRUE(view->*c.flag);
    EXPECT_TRUE(hints(view).empty());
    EXPECT_TRUE(view->isTouchLocked);
    moveTo(away);
    // Held, the shower rises to a higher z and carries its water as a child, so the water follows
    // it without being moved separately.
    if (isShower) {
        EXPECT_EQ(tool->getPosition(), away);
        EXPECT_EQ(tool->getLocalZOrder(), View3Layout::kShowerHeldZ);
        ASSERT_NE(view->waterEffect, nullptr);
        EXPECT_EQ(view->waterEffect->getParent(), tool);
    } else {
        EXPECT_FALSE(tool->isVisible());
        EXPECT_EQ(view->dragSprite->getPictureName(), c.heldPicture);
        EXPECT_EQ(view->dragSprite->getPosition(), away);
    }

    lift(away);
    // Taken after the frame that follows the release, which is why the 0.7 s of the flight home is
    // compared with a tolerance of 1.5 frames.
    const double released = driver->time();
    EXPECT_FALSE(view->*c.flag);
    EXPECT_TRUE(view->isTouchLocked);
    EXPECT_EQ(view->waterEffect, nullptr);
    EXPECT_FALSE(view->loopSound.isPlaying());
    ASSERT_TRUE(waitForTurn());
    EXPECT_NEAR(driver->time() - released, 0.7, 1.5 * kFrame);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->getPosition(), home);
    if (!isShower) {
        EXPECT_EQ(view->dragSprite->getPosition(), ActivityScene::kParked);
    }
    EXPECT_EQ(tool->getOpacity(), ActivityScene::kLive);
    EXPECT_EQ(view->stage, c.stage);
    EXPECT_EQ(hints(view).size(), 1u);
    // Matters for the toy alone: one let go beside the water must not appear there. For the other
    // stages the second half is false, and the check passes with the toy swimming.
    EXPECT_FALSE(view->floatingToy->isVisible() && c.stage == View3::kStageToy);

    // And it can be taken again at once.
    press(grip);
    // Shows that the put-back left no lock or flag behind; the carried node must follow the finger
    // again at the next move.
    EXPECT_TRUE(view->*c.flag);
    moveTo(away + Vec2{5, 5});
    EXPECT_EQ((isShower ? tool : view->dragSprite)->getPosition(), (away + Vec2{5, 5}));
}

// The pictures differ from the tray's because a held tool has its own drawing; the shower's entry
// is not read.
const PutBackCase kPutBacks[] = {
    {"Toy", View3::kStageToy, [](View3* v) { return v->panelToys[0]; }, &View3::draggingToy, "V3Toy_1.png"},
    {"Tweezers", View3::kStagePluck, [](View3* v) { return v->tweezers; }, &View3::draggingTweezers, "V3PlukUse_0.png"},
    {"Toothbrush", View3::kStageBrush, [](View3* v) { return v->toothbrush; }, &View3::draggingBrush, "V3BrushU.png"},
    {"Cutter", View3::kStageClip, [](View3* v) { return v->cutter; }, &View3::draggingCutter, "V3Cut1.png"},
    {"Soap", View3::kStageSoap, [](View3* v) { return v->soap; }, &View3::draggingSoap, "V3Soap.png"},
    {"Shower", View3::kStageShower, [](View3* v) { return v->shower; }, &View3::draggingShower, ""},
};
INSTANTIATE_TEST_SUITE_P(Tools, View3PutBack, ::testing::ValuesIn(kPutBacks),
                         [](const ::testing::TestParamInfo<PutBackCase>& put) { return std::string(put.param.name); });

// --- Tweezers ------------------------------------------------------------------------------

TEST_F(View3Test, OneMoveOverTwoHairBallsPlucksOnlyTheFirstAndTheDishComesForIt) {
    playUntil(View3::kStagePluck);
    // Hair balls 2 and 3 lie close enough for one tip to meet both.
    pd::Sprite* second = view->hairBallTargets[1];
    pd::Sprite* third = view->hairBallTargets[2];
    const Vec2 between = (second->getPosition() + third->getPosition()) * 0.5f;
    // One move brings the tip halfway between the two, and the two fatal checks make sure that it
    // really touches both. Without them the test could pass by simply missing the third.
    press(view->tweezers->getPosition());
    moveTo(fingerFor(between, View3Layout::kTweezersTip));
    ASSERT_TRUE(second->getBoundingBox().intersectsRect(view->toolProbe->getBoundingBox()));
    ASSERT_TRUE(third->getBoundingBox().intersectsRect(view->toolProbe->getBoundingBox()));
    EXPECT_EQ(view->hairBallDone[1], 1);
    EXPECT_EQ(view->hairBallDone[2], 0);
    // The tag tells what is held, and opacity kTapped that the tweezers are full. Full tweezers
    // take nothing more until the dish has emptied them.
    EXPECT_EQ(view->dragSprite->getTag(), View3::kHoldingHairBall);
    EXPECT_EQ(view->dragSprite->getOpacity(), ActivityScene::kTapped);
    EXPECT_EQ(view->dragSprite->getPictureName(), "V3PlukUse_1.png");
    EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot("hair-ball2")), 0.0f);
    EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot("hair-ball3")), 1.0f);
    // The dish slides in by 300 within 0.3 s, from x = 1380 to 1080; 0.35 s is just past the end
    // of that slide.
    driver->advance(0.35);
    EXPECT_FLOAT_EQ(view->plate->getPositionX(), 1250 + 130 - 300);

    // Held, the tweezers pluck nothing more, even over the third.
    moveTo(fingerFor(third->getPosition(), View3Layout::kTweezersTip));
    EXPECT_EQ(view->hairBallDone[2], 0);
    moveTo(dishFinger());
    EXPECT_EQ(view->pluckCount, 1);
    EXPECT_TRUE(view->plateItem->isVisible());
    EXPECT_EQ(view->plateItem->getPictureName(), "V3HairBall.png");
    EXPECT_EQ(view->dragSprite->getPictureName(), "V3PlukUse_0.png");
    EXPECT_EQ(view->dragSprite->getTag(), View3::kHoldingNothing);
    // Within the next 0.35 s the item disappears, the dish returns to 1380, and both the tweezers
    // and the dish become live again.
    driver->advance(0.35);
    EXPECT_FALSE(view->plateItem->isVisible());
    EXPECT_FLOAT_EQ(view->plate->getPositionX(), 1250 + 130);
    EXPECT_EQ(view->dragSprite->getOpacity(), ActivityScene::kLive);
    EXPECT_EQ(view->plateSpot->getOpacity(), ActivityScene::kLive);
    EXPECT_EQ(view->stage, View3::kStagePluck);
}

TEST_F(View3Test, ALeafComesOnlyInAMoveThatMetNoHairBall) {
    playUntil(View3::kStagePluck);
    // Leaf 3 and hair ball 3 sit close together on the back.
    const Vec2 both = (view->leafTargets[2]->getPosition() + view->hairBallTargets[2]->getPosition()) * 0.5f;
    // First visit to the shared place: the tip touches both, and the hair ball wins. The item is
    // laid down before the second visit, because full tweezers would refuse the leaf.
    press(view->tweezers->getPosition());
    moveTo(fingerFor(both, View3Layout::kTweezersTip));
    ASSERT_TRUE(view->leafTargets[2]->getBoundingBox().intersectsRect(view->toolProbe->getBoundingBox()));
    EXPECT_EQ(view->hairBallDone[2], 1);
    EXPECT_EQ(view->leafDone[2], 0);
    moveTo(dishFinger());
    lift(dishFinger());

    ASSERT_TRUE(waitForTurn());
    press(view->tweezers->getPosition());
    moveTo(fingerFor(both, View3Layout::kTweezersTip));  // the hair ball is gone: now the leaf
    EXPECT_EQ(view->leafDone[2], 1);
    EXPECT_EQ(view->dragSprite->getTag(), View3::kHoldingLeaf);
    EXPECT_EQ(view->puppy->getSlotAlpha(view->puppy->findSlot("leaf3")), 0.0f);
    moveTo(dishFinger());
    EXPECT_EQ(view->plateItem->getPictureName(), "V3Leaf.png");
    EXPECT_EQ(view->pluckCount, 2);
}

TEST_F(View3Test, LiftedWithAnItemTheTweezersStayHeldAndTheNextTouchCarriesThemOn) {
    playUntil(View3::kStagePluck);
    press(view->tweezers->getPosition());
    moveTo(fingerFor(view->hairBallTargets[0]->getPosition(), View3Layout::kTweezersTip));
    // Let go far from the dish. With an item in them the tweezers don't fly home; draggingTweezers
    // stays set and the scene stays locked.
    lift({300, 650});
    EXPECT_TRUE(view->draggingTweezers);
    EXPECT_TRUE(view->isTouchLocked);
    // Much longer than the 0.7 s of a flight home, so a put-back that had been started would show
    // by now.
    driver->advance(2.0);
    EXPECT_TRUE(hints(view).empty());
    EXPECT_FALSE(view->tweezers->isVisible());

    // The next touch lands on the soap; it starts nothing and moves the tweezers to the dish.
    press(view->soap->getPosition());
    EXPECT_FALSE(view->draggingSoap);
    // Moves carry the tweezers on even though the finger came down on another tool, because the
    // scene goes by what is held and not by where the touch began.
    moveTo(dishFinger());
    EXPECT_EQ(view->pluckCount, 1);
    lift(dishFinger());
    EXPECT_FALSE(view->draggingTweezers);
    ASSERT_TRUE(waitForTurn());
    EXPECT_TRUE(view->tweezers->isVisible());
}

TEST_F(View3Test, TweezersLetGoOverTheBusyDishGoHomeAndPluckAgainLater) {
    playUntil(View3::kStagePluck);
    press(view->tweezers->getPosition());
    moveTo(fingerFor(view->hairBallTargets[0]->getPosition(), View3Layout::kTweezersTip));
    moveTo(dishFinger());
    ASSERT_EQ(view->pluckCount, 1);
    // After an item was laid down the dish is marked busy until it has slid away.
    ASSERT_EQ(view->plateSpot->getOpacity(), ActivityScene::kTapped);
    // Still over the busy dish, emptied a frame ago: lifted here they go back to the tray.
    moveTo(dishFinger() + Vec2{4, 0});
    EXPECT_EQ(view->pluckCount, 1);
    lift(dishFinger());
    EXPECT_FALSE(view->draggingTweezers);
    ASSERT_TRUE(waitForTurn());
    EXPECT_EQ(view->plateSpot->getOpacity(), ActivityScene::kLive);
    EXPECT_FLOAT_EQ(view->plate->getPositionX(), 1250 + 130);
    // The hint points to the first hair ball still in the fur.
    EXPECT_EQ(hints(view).front()->getPosition(), view->tweezers->getPosition());
    // Enough time for the hint to finish its way from the tray to its target.
    driver->advance(0.85);
    EXPECT_EQ(hints(view).front()->getPosition(), view->hairBallTargets[1]->getPosition());

    // Plucked and laid down in two frames: the dish turns back mid-slide and still ends
    // where it waits, ready to come in again for the next item. Each slide moves it by 300
    // over 0.3 s from wherever it is, so while both run they cancel out and it holds still.
    pluckOne(view->hairBallTargets[1]);
    EXPECT_EQ(view->pluckCount, 2);
    // The dish's place at the moment it turns back; it must be short of 1380, or the slide in had
    // not begun.
    const float turned = view->plate->getPositionX();
    EXPECT_LT(turned, 1250 + 130);
    driver->advance(0.15);
    EXPECT_FLOAT_EQ(view->plate->getPositionX(), turned);
    driver->advance(0.2);
    EXPECT_FLOAT_EQ(view->plate->getPositionX(), 1250 + 130);
    pluckOne(view->hairBallTargets[2]);
    driver->advance(0.35);
    EXPECT_FLOAT_EQ(view->plate->getPositionX(), 1250 + 130);
}

TEST_F(View3Test, TheSeventhItemOnTheDishEndsThePluckingNotTheSixth) {
    playUntil(View3::kStagePluck);
    // Four hair balls and two leaves: six items, one short of the end.
    for (pd::Sprite* t : view->hairBallTargets) pluckOne(t);
    pluckOne(view->leafTargets[0]);
    pluckOne(view->leafTargets[1]);
    EXPECT_EQ(view->pluckCount, 6);
    EXPECT_EQ(view->stage, View3::kStagePluck);
    ASSERT_TRUE(waitForTurn());
    EXPECT_EQ(view->toothbrush->getOpacity(), ActivityScene::kTapped);
    press(view->tweezers->getPosition());
    moveTo(fingerFor(view->leafTargets[2]->getPosition(), View3Layout::kTweezersTip));
    // The finger is moved without a frame after it, so the checks see what the touch itself did:
    // the bark, the released tweezers and the new stage don't wait for an update.
    finger->move(dishFinger());
    EXPECT_EQ(soundsOf("DogBark_3.mp3"), 1);
    EXPECT_FALSE(view->draggingTweezers);
    EXPECT_EQ(view->stage, View3::kStageBrush);
    EXPECT_EQ(view->tweezers->getOpacity(), ActivityScene::kTapped);
    lift(dishFinger());
    ASSERT_TRUE(waitForTurn());
    EXPECT_EQ(view->toothbrush->getOpacity(), ActivityScene::kLive);
    EXPECT_TRUE(view->tweezers->isVisible());
}

// --- Toothbrush ----------------------------------------------------------------------------

TEST_F(View3Test, BrushingAwayFromTheMouthStopsTheFoamAndItsSoundAndBackStartsThem) {
    playUntil(View3::kStageBrush);
    // Ten strokes take 0.01 each from the alpha of 1.0 and leave 0.9. The brush stays down so that
    // the foam and its loop can be observed.
    brush(10, false);
    EXPECT_TRUE(view->brushFoam->isVisible());
    EXPECT_EQ(view->brushFoam->getPosition(), view->toolProbe->getPosition());
    EXPECT_EQ(soundsOf("brushteeth.mp3"), 1);
    EXPECT_NEAR(teethAlpha(), 0.9f, 1e-5);

    // A move off the teeth cleans nothing, so the alpha keeps its 0.9 while foam and sound stop.
    moveTo({200, 600});
    EXPECT_FALSE(view->brushFoam->isVisible());
    EXPECT_EQ(soundsOf("brushteeth.mp3"), 0);
    EXPECT_NEAR(teethAlpha(), 0.9f, 1e-5);

    moveTo(fingerFor(view->teethDirt->getPosition(), View3Layout::kBrushHead));
    EXPECT_TRUE(view->brushFoam->isVisible());
    EXPECT_EQ(soundsOf("brushteeth.mp3"), 1);

    // Put back early, the teeth keep what was brushed: 11 strokes so far, 91 to go.
    const float reached = teethAlpha();
    lift({200, 600});
    EXPECT_EQ(soundsOf("brushteeth.mp3"), 0);
    EXPECT_EQ(view->brushFoam->getPosition(), ActivityScene::kParked);
    ASSERT_TRUE(waitForTurn());
    EXPECT_EQ(teethAlpha(), reached);
    // 11 strokes before the break and 90 now make 101, so the stage must still be open; the single
    // move below is the 102nd.
    brush(90, false);
    EXPECT_EQ(view->stage, View3::kStageBrush);
    moveTo(fingerFor(view->teethDirt->getPosition(), View3Layout::kBrushHead));
    EXPECT_EQ(view->stage, View3::kStageClip);
}

TEST_F(View3Test, TheHundredAndSecondStrokeCleansTheTeeth) {
    playUntil(View3::kStageBrush);
    // One stroke short of the end the dirt is as good as gone, yet its alpha isn't exactly 0 and
    // the stage hasn't changed. The last stroke sets it to exactly 0.
    brush(101, false);
    EXPECT_NE(teethAlpha(), 0.0f);
    EXPECT_LT(teethAlpha(), 1e-5f);
    EXPECT_EQ(view->stage, View3::kStageBrush);
    finger->move(fingerFor(view->teethDirt->getPosition(), View3Layout::kBrushHead));
    EXPECT_EQ(teethAlpha(), 0.0f);
    EXPECT_EQ(soundsOf("DogBark_2.mp3"), 1);
    EXPECT_EQ(soundsOf("brushteeth.mp3"), 0);
    EXPECT_FALSE(view->draggingBrush);
    EXPECT_EQ(view->brushFoam->getPosition(), ActivityScene::kParked);
    EXPECT_EQ(view->stage, View3::kStageClip);
    EXPECT_EQ(view->toothbrush->getOpacity(), ActivityScene::kTapped);
    // The brush was already taken away by the last stroke, so this lift has nothing to put back
    // and only ends the touch.
    lift({200, 600});
    ASSERT_TRUE(waitForTurn());
    EXPECT_EQ(view->cutter->getOpacity(), ActivityScene::kLive);
}

// --- Claw cutter ---------------------------------------------------------------------------

TEST_F(View3Test, EachPickUpOfTheCutterClipsOneClawInPawOrder) {
    playUntil(View3::kStageClip);
    // A sweep over claw A4 and B1, which lie side by side: B1 comes first in the order.
    press(view->cutter->getPosition());
    // Indexes start at 0, so nailSpotsA[3] is claw A4 and nailSpotsB[0] is B1. B1 is clipped
    // because the search goes A1, B1, A2 and so on, not by distance.
    const Vec2 between = (view->nailSpotsA[3]->getPosition() + view->nailSpotsB[0]->getPosition()) * 0.5f;
    moveTo(fingerFor(between, View3Layout::kCutterJaws));
    ASSERT_TRUE(view->nailSpotsA[3]->getBoundingBox().intersectsRect(view->toolProbe->getBoundingBox()));
    EXPECT_EQ(view->nailSpotsB[0]->getOpacity(), ActivityScene::kTapped);
    EXPECT_EQ(view->nailSpotsA[3]->getOpacity(), ActivityScene::kLive);
    EXPECT_EQ(view->cutCount, 1);
    EXPECT_FALSE(view->draggingCutter);
    // The cut happened in the move just made and a frame has passed since; the times below allow
    // for that.
    const double cut = driver->time();
    // The cutter is spent: further moves clip nothing.
    moveTo(fingerFor(view->nailSpotsA[0]->getPosition(), View3Layout::kCutterJaws));
    EXPECT_EQ(view->nailSpotsA[0]->getOpacity(), ActivityScene::kLive);
    lift({200, 600});

    // For 1.8 s the tray's cutter is gone and the tools are locked; the claw goes at 0.7 s.
    EXPECT_FALSE(view->cutter->isVisible());
    press(view->cutter->getPosition());
    EXPECT_FALSE(view->draggingCutter);
    lift(view->cutter->getPosition());
    // Waits until 0.65 s after the cut, whatever the moves and touches in between have used up.
    // The claw is still there then, and gone at 0.75 s.
    driver->advance(cut + 0.65 - driver->time());
    EXPECT_TRUE(view->nailsB[0]->isVisible());
    driver->advance(0.1);
    EXPECT_FALSE(view->nailsB[0]->isVisible());
    EXPECT_TRUE(view->nailsA[3]->isVisible());
    ASSERT_TRUE(waitForTurn());
    EXPECT_NEAR(driver->time() - cut, 1.8, 1.5 * kFrame);
    EXPECT_TRUE(view->cutter->isVisible());
    EXPECT_EQ(view->dragSprite->getPosition(), ActivityScene::kParked);
    EXPECT_EQ(view->stage, View3::kStageClip);
}

TEST_F(View3Test, ClawsB2AndA4MakeThePuppyBarkAndTheEighthOpensTheSoap) {
    playUntil(View3::kStageClip);
    struct Clip {
        pd::Sprite* spot;
        bool barks;
    };
    // In the order of the paws, with the barks tied to the claw: B2 is the fourth and A4 the
    // seventh.
    const Clip clips[] = {{view->nailSpotsA[0], false}, {view->nailSpotsB[0], false}, {view->nailSpotsA[1], false},
                          {view->nailSpotsB[1], true},  {view->nailSpotsA[2], false}, {view->nailSpotsB[2], false},
                          {view->nailSpotsA[3], true},  {view->nailSpotsB[3], false}};
    int n = 0;
    for (const Clip& c : clips) {
        ++n;
        ASSERT_TRUE(waitForTurn());
        press(view->cutter->getPosition());
        // Without a frame after the move, so the bark is looked for at the very moment of the cut,
        // and an earlier one can't be mistaken for it.
        finger->move(fingerFor(c.spot->getPosition(), View3Layout::kCutterJaws));
        EXPECT_EQ(soundsOf("DogBark_1.mp3"), c.barks ? 1 : 0) << "claw " << n;
        EXPECT_EQ(view->cutCount, n);
        driver->frames(1);
        lift({200, 600});
        // The eighth cut changes the stage at once, so this holds for the first seven.
        if (n < View3::kClaws) {
            EXPECT_EQ(view->stage, View3::kStageClip);
        }
    }
    EXPECT_EQ(view->stage, View3::kStageSoap);
    EXPECT_EQ(view->cutter->getOpacity(), ActivityScene::kTapped);
    ASSERT_TRUE(waitForTurn());
    EXPECT_EQ(view->soap->getOpacity(), ActivityScene::kLive);
}

// --- Soap and shower -----------------------------------------------------------------------

TEST_F(View3Test, OneSweepOfTheSoapLathersEveryBubbleItMeetsAndOnlyOnce) {
    playUntil(View3::kStageSoap);
    press(view->soap->getPosition());
    const Vec2 over{475, 320};  // among bubbles 24, 26, 27 and 28, low on the puppy
    moveTo(over);
    int met = 0;
    // Works out the expected number from the probe's real position, with the same overlap test for
    // all the spots, so no count has to be written down here.
    for (pd::Sprite* spot : view->foamSpots)
        met += spot->getBoundingBox().intersectsRect(view->toolProbe->getBoundingBox());
    // At least three overlaps, or the test would say nothing about several bubbles in one move.
    ASSERT_GE(met, 3);
    EXPECT_EQ(view->foamCount, met);
    EXPECT_EQ(soundsOf("spa_soap.mp3"), 1);
    for (int i = 0; i < View3::kBubbles; ++i) {
        // Opacity kTapped is the mark of a lathered bubble, and it must agree one by one with the
        // overlaps, not just in number.
        const bool lathered = view->foamBubbles[i]->getOpacity() == ActivityScene::kTapped;
        EXPECT_EQ(lathered, view->foamSpots[i]->getBoundingBox().intersectsRect(view->toolProbe->getBoundingBox()))
            << i;
    }
    // A small step over the same bubbles: those marked already are passed over, so the count
    // stays.
    moveTo(over + Vec2{2, 0});
    EXPECT_EQ(view->foamCount, met);
    driver->advance(0.5);
    EXPECT_NEAR(view->foamBubbles[25]->getScaleX(), 1.1f, 0.02f);  // grown from nothing in the first half-cycle

    // Off the puppy the sound stops; back on, it starts again. Put back, the count stays.
    moveTo({-60, 650});
    EXPECT_EQ(soundsOf("spa_soap.mp3"), 0);
    moveTo(over);
    EXPECT_EQ(soundsOf("spa_soap.mp3"), 1);
    lift(over);
    EXPECT_EQ(soundsOf("spa_soap.mp3"), 0);
    EXPECT_EQ(view->foamCount, met);
    EXPECT_EQ(view->stage, View3::kStageSoap);
}

TEST_F(View3Test, TheShowerStaysAboveTheRimAndRinsesOnlyLatheredBubbles) {
    playUntil(View3::kStageShower);
    press(showerGrip());
    const Vec2 low = view->foamSpots[20]->getPosition();  // bubble 21, the lowest
    moveTo({low.x, 420});                                 // clear of every bubble
    const Vec2 hanging = view->shower->getPosition();
    // Noted before the moves below the line; an unchanged count shows that they rinse nothing,
    // even where the finger goes sideways.
    const int before = view->foamCount;
    EXPECT_EQ(soundsOf("Shower.mp3"), 1);
    moveTo({low.x, 299});  // below the line: nothing moves and nothing is tested
    EXPECT_EQ(view->shower->getPosition(), hanging);
    moveTo({low.x + 150, 120});
    EXPECT_EQ(view->shower->getPosition(), hanging);
    EXPECT_EQ(view->foamCount, before);
    moveTo({low.x, 300});  // on the line it follows again and reaches the lowest bubble
    EXPECT_EQ(view->shower->getPosition(), (Vec2{low.x, 300}));
    // Rinsing sets the mark back to kLive, and the count falls by the bubbles reached.
    EXPECT_EQ(view->foamBubbles[20]->getOpacity(), ActivityScene::kLive);
    EXPECT_LT(view->foamCount, before);

    // Let go early: the rinsed stay gone, the rest stay lathered, the shower goes home.
    const int left = view->foamCount;
    lift({low.x, 300});
    EXPECT_EQ(soundsOf("Shower.mp3"), 0);
    // The rinsed bubble shrinks to nothing in this time although the shower has been let go, so
    // its animation doesn't depend on the tool.
    driver->advance(0.6);
    EXPECT_EQ(view->foamBubbles[20]->getScaleX(), 0.0f);
    ASSERT_TRUE(waitForTurn());
    EXPECT_EQ(view->shower->getPosition(), (Vec2{117, 611}));
    EXPECT_EQ(view->foamCount, left);
    EXPECT_EQ(view->stage, View3::kStageShower);
    // The next button still waits at the side, since lather is left.
    EXPECT_EQ(view->nextButton->getPositionX(), 1200.0f);
}

// --- Leaving and other fingers -------------------------------------------------------------

TEST_F(View3Test, ASecondFingerOnTheHomeButtonWhileBrushingIsIgnored) {
    playUntil(View3::kStageBrush);
    brush(5, false);
    const Vec2 home = finger->screen(view->homeButton->getPosition());
    pd::Director& director = pd::Director::instance();
    const pd::Size surface = director.getSurfaceSize();
    // The director takes points of the surface, with y running down, while the scene has y running
    // up and 1024 by 768 units. On a surface of 2048 by 1536 the place (512, 700) becomes (1024,
    // 136).
    const Vec2 surfacePoint{home.x * surface.width / 1024.0f, surface.height - home.y * surface.height / 768.0f};
    director.handleTouch(pd::TouchPhase::Began, 2, surfacePoint);
    driver->frames(1);
    director.handleTouch(pd::TouchPhase::Ended, 2, surfacePoint);
    driver->frames(2);
    EXPECT_EQ(driver->runningSceneName(), "View3");
    EXPECT_TRUE(view->draggingBrush);
    moveTo(fingerFor(view->teethDirt->getPosition(), View3Layout::kBrushHead));
    // Five strokes and this one take 0.06 from 1.0. The brush has gone on working as if the second
    // finger had not been there.
    EXPECT_NEAR(teethAlpha(), 0.94f, 1e-5);
}

TEST_F(View3Test, HomeWhileTheTweezersHoldAnItemLeavesThemHeldAfterNo) {
    playUntil(View3::kStagePluck);
    press(view->tweezers->getPosition());
    moveTo(fingerFor(view->hairBallTargets[0]->getPosition(), View3Layout::kTweezersTip));
    lift({300, 650});
    ASSERT_TRUE(view->draggingTweezers);
    // Remembered to show that the touch on the home button moves nothing, although held tweezers
    // otherwise follow any touch.
    const Vec2 held = view->dragSprite->getPosition();

    // The touch on home opens the popup; its moves do not carry the tweezers to the dish.
    press(view->homeButton->getPosition());
    moveTo(dishFinger());
    EXPECT_EQ(view->dragSprite->getPosition(), held);
    driver->frames(1);
    EXPECT_EQ(driver->runningSceneName(), "Ad_Popup");
    // Already set when the popup opens, before the question has been answered.
    EXPECT_EQ(LevelNo, 1);
    moveTo(dishFinger() + Vec2{3, 0});
    lift(dishFinger());
    EXPECT_EQ(view->pluckCount, 0);
    driver->keyReleased(pd::KeyCode::kBack);  // the popup's no
    driver->frames(2);
    ASSERT_EQ(driver->runningSceneName(), "View3");
    // The item, the tag and the held state have survived the popup, so the plucking can go on.
    EXPECT_TRUE(view->draggingTweezers);
    EXPECT_EQ(view->dragSprite->getTag(), View3::kHoldingHairBall);

    // A new touch is needed: the one on the home button was used up by the popup. From here the
    // item is laid down as usual.
    press({300, 650});
    moveTo(dishFinger());
    EXPECT_EQ(view->pluckCount, 1);
    lift(dishFinger());
    ASSERT_TRUE(waitForTurn());
}

TEST_F(View3Test, TheBackKeyMidStrokeAsksAndTheBrushGoesHomeWithItsSoundStopped) {
    playUntil(View3::kStageBrush);
    brush(5, false);
    ASSERT_EQ(soundsOf("brushteeth.mp3"), 1);
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(1);
    ASSERT_EQ(driver->runningSceneName(), "Ad_Popup");
    // Five strokes were made, so this is about 0.95. The moves under the popup must leave it
    // exactly so.
    const float before = teethAlpha();
    // Under the popup the brush does not scrub, and lifting it sends it home.
    for (int i = 0; i < 5; ++i)
        moveTo(fingerFor(view->teethDirt->getPosition(), View3Layout::kBrushHead) + Vec2{i * 2.0f, 0});
    EXPECT_EQ(teethAlpha(), before);
    // The release still reaches the held brush although the popup is in front; without that the
    // flag and the loop would stay on.
    lift({200, 600});
    EXPECT_FALSE(view->draggingBrush);
    EXPECT_EQ(soundsOf("brushteeth.mp3"), 0);
    // The same key that opened the question answers no to it.
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(2);
    ASSERT_EQ(driver->runningSceneName(), "View3");
    ASSERT_TRUE(waitForTurn());
    EXPECT_TRUE(view->toothbrush->isVisible());
    EXPECT_EQ(view->stage, View3::kStageBrush);
    // Three more strokes continue from the value reached before, about 0.95 down to 0.92, and the
    // loop starts anew.
    brush(3, false);
    EXPECT_NEAR(teethAlpha(), before - 0.03f, 1e-5);
    EXPECT_EQ(soundsOf("brushteeth.mp3"), 1);
}

}  // namespace
