/*
 * Builds the puppy's bath and runs it as a chain of stages, from opening the tap to rinsing with
 * the shower. A touch that opens or closes the tap or picks something up locks further touches;
 * when its step ends, the stage is set and scheduleAllTouchSet() is given a delay, after which
 * AllTouchSet() unlocks, raises the stage's tool and shows its hint. Opacity doubles as state: the
 * tap and the tools answer a touch at exact values. One sprite, dragSprite, stands in for whatever
 * the finger carries except the shower, and its tag says which toy or plucked item that is. Moves
 * of a held tool go on to tools_, which works on the same nodes, flags and stage.
 */
#include "scenes/activities/View3.h"

#include <iterator>
#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "kit/FloatMotion.h"
#include "kit/GeneratorClass.h"
#include "scenes/activities/TowelView.h"
#include "scenes/activities/View3Layout.h"
#include "state/Globals.h"

using pd::Vec2;
using namespace View3Layout;

namespace {

// How this scene's frame differs from the others'.
constexpr ActivitySettings kSettings{
    0.7f,                                      // first hint, seconds after creation
    ActivitySettings::kTopRight,               // home button, top right (plus the shift below)
    2,                                         // z of the home and next buttons
    ActivitySettings::HomeAction::LeavePopup,  // home asks before leaving
    ActivitySettings::NextRoute::Direct,
    0,
    &TowelView::createScene,                // next: the towel, sliding in
    0.5f,                                   // the slide, seconds; LevelNo stays
    {1100.0f, 515.0f},                      // where the tapped next button goes
    ActivitySettings::BackKey::LeavePopup,  // the back key asks too
    ActivitySettings::Cover::Background,    // the bathroom picture is scaled by 1.3
    kShiftX,                                // the home button's unscaled shift
};

// One row per thing the scene counts.
static_assert(std::size(kTrayToys) == View3::kToys);
// The loops below run to the class's counts while indexing these tables, so a table with too few
// rows would be read past its end. The asserts turn such a mismatch into a compile error.
static_assert(std::size(kHairBallTargets) == View3::kHairBalls);
static_assert(std::size(kHairBallSlots) == View3::kHairBalls);
static_assert(std::size(kLeafTargets) == View3::kLeaves);
static_assert(std::size(kLeafSlots) == View3::kLeaves);
static_assert(std::size(kClawsA) == View3::kClawsPerPaw && std::size(kClawsB) == View3::kClawsPerPaw);
// buildClaws() names kPaws[0] and kPaws[1] outright, one for each pair of nail arrays, so a third
// paw needs more than a new row.
static_assert(std::size(kPaws) == 2);
static_assert(std::size(kBubblePlaces) == View3::kBubbles);
// The rows are looked up by the Tool enum. This checks their number, not their order, so a row
// moved in the table must be moved in the enum too.
static_assert(std::size(kTools) == kToolCount);

// Sets both the growth of the water and the wait before the tap can be closed, so the tap becomes
// closable as the tub is full.
constexpr float kFill = 1.5f;      // seconds the tub takes to fill
constexpr float kTrayRise = 0.8f;  // seconds the tray takes to rise after the tap
constexpr float kToyFly = 0.5f;    // seconds the dropped toy takes to reach the water
constexpr float kReturn = 0.7f;    // seconds a carried thing takes to fly back, and the re-arm
// Twice kToyFly: the tray sinks for 0.5 s and rises for 0.5 s, and the hint must read the
// tweezers' position after that.
constexpr float kToyRearm = 1.0f;  // seconds from the toy's drop to the tweezers' hint

constexpr const char* kToyPicture = "V3Toy_%d.png";  // toys 1..6

}  // namespace

// --- Creation --------------------------------------------------------------------------------

View3::View3() : ActivityScene(kSettings), tools_(*this) {}

pd::Scene* View3::createScene() { return createSceneOf<View3>(); }

View3* View3::create() { return createOf<View3>(); }

// The builders skip a node that could not be made and leave its member null; allBuilt() at the end
// turns that into a failed creation. lowerTray() has to come after buildTray() and buildTools(),
// because it shifts the nodes they have put in place.
bool View3::buildScene() {
    background = Gen.GetSprite(this, 2, "V3BG.png", design(kBackground), 0);
    if (background) background->setName("background");
    buildHeadUpButtons();
    toolProbe = Gen.GetSprite(this, 1, "CloseNormal.png", kToolProbeStart, kProbeZ);
    if (toolProbe) {
        // Seen by nothing but its opacity: it is not hidden, so its box is that of a drawn node.
        toolProbe->setScale((SCALE_RATIO_X + SCALE_RATIO_Y) * 0.5f);
        toolProbe->setOpacity(0);
        toolProbe->setName("toolProbe");
    }
    buildTub();
    buildPuppy();
    buildTray();
    buildTools();
    buildDish();
    buildTargets();
    buildClaws();
    buildFoam();
    lowerTray();
    // Made once and kept for the whole scene: touchEnded() sends it back to kParked when the brush
    // is let go. The tap's waterEffect differs, being created by openTap() and removed by
    // closeTap().
    brushFoam = pd::ParticleSystem::create("brushTeethBubbles.plist");
    if (brushFoam) {
        brushFoam->setScale(SCALE_RATIO);
        brushFoam->setPosition(kParked);
        brushFoam->setVisible(false);
        brushFoam->setName("brushFoam");
        addChild(brushFoam, kFoamZ);
    }
    return allBuilt();
}

bool View3::allBuilt() const {
    // Play reaches every one of these without asking; a node the engine could not make (it
    // runs out of memory, never for a missing picture) fails the creation instead.
    auto all = [](pd::Sprite* const* sprites, int count) {
        for (int n = 0; n < count; ++n) {
            if (!sprites[n]) return false;
        }
        return true;
    };
    // waterEffect is left out on purpose of this list, since it is null until water runs. A new
    // node member that play uses without a null check belongs here.
    const bool built = background && homeButton && nextButton && toolProbe && tubBack && tubFront && tap &&
                       tubWaterBack && tubWaterFront && puppy && floatingToy && teethDirt && panel && dragSprite &&
                       tweezers && toothbrush && cutter && soap && towel && shower && plate && plateItem && plateSpot &&
                       brushFoam && all(panelToys, kToys) && all(toyShadows, kToys) &&
                       all(hairBallTargets, kHairBalls) && all(leafTargets, kLeaves) && all(nailsA, kClawsPerPaw) &&
                       all(nailsB, kClawsPerPaw) && all(nailSpotsA, kClawsPerPaw) && all(nailSpotsB, kClawsPerPaw) &&
                       all(foamBubbles, kBubbles) && all(foamSpots, kBubbles);
    if (!built) pd::log(pd::LogLevel::Error, "View3", "the bathroom could not be built");
    return built;
}

void View3::buildTub() {
    tubBack = Gen.GetSprite(this, 2, "V3BTB.png", design(kTub));
    // The water and the tap need the tub's back as their parent. Left null here, they make
    // allBuilt() fail.
    if (!tubBack) return;
    tubBack->setName("tubBack");
    tubWaterBack = Gen.GetSprite(tubBack, 0, "V3BTWater_1.png", Gen.GetCenter(tubBack));
    if (tubWaterBack) {
        tubWaterBack->setScale(0.0f);  // the tub is empty until the tap runs
        tubWaterBack->setName("tubWaterBack");
    }
    // The place is in the parent's own space, so it is not passed through design() as the layer's
    // children are.
    tap = Gen.GetSprite(tubBack, 0, "V3BTTap1.png", kTapInTub);
    if (tap) tap->setName("tap");
}

void View3::buildPuppy() {
    puppy = addPuppy("Puppy", kPuppyPosition, kPuppyScale, "Teeth_EB");
    if (puppy) puppy->setSlotAlpha(puppy->findSlot(kTeethSlot), 1.0f);  // the dirty teeth show

    floatingToy = Gen.GetSprite(this, 2, numbered(kToyPicture, 1), design(kFloatingToy));
    if (floatingToy) {
        floatingToy->setVisible(false);
        floatingToy->setName("floatingToy");
        // It already drifts and rocks unseen, so it is in motion the moment it shows.
        FloatMotion::start(floatingToy, {kToyDrift * SCALE_RATIO_X, 0.0f}, kToyDriftSeconds, kToyRock, kToyRockSeconds);
    }

    teethDirt = Gen.GetSprite(this, 2, "V3TDirt.png", design(kTeethDirt), kTeethZ);
    if (teethDirt) {
        teethDirt->setScale(kTeethDirtScale);
        teethDirt->setVisible(false);
        teethDirt->setName("teethDirt");
    }

    tubFront = Gen.GetSprite(this, 2, "V3BTF.png", design(kTub));
    if (tubFront) {
        tubFront->setName("tubFront");
        // The negative z puts the water behind the picture of the tub's front, its parent.
        tubWaterFront = Gen.GetSprite(tubFront, 0, "V3BTWater_2.png", Gen.GetCenter(tubFront), kShadowZ);
        if (tubWaterFront) {
            tubWaterFront->setScale(0.0f);
            tubWaterFront->setName("tubWaterFront");
        }
    }
}

void View3::buildTray() {
    panel = Gen.GetSprite(this, 2, "V3Panel.png", design(kPanel));
    if (panel) panel->setName("panel");
    for (int i = 0; i < kToys; ++i) {
        panelToys[i] = Gen.GetSprite(this, 2, numbered(kToyPicture, i + 1), design(kToyStart));
        if (!panelToys[i]) continue;
        panelToys[i]->setName("panelToys" + std::to_string(i));
        // Half the unscaled width, because the shadow is placed in the toy's own space, where the
        // toy's scale does not count.
        const float middle = panelToys[i]->getContentSize().width * 0.5f;
        toyShadows[i] = Gen.GetSprite(panelToys[i], 0, "V3ToyS.png", {middle, 20.0f}, kShadowZ);
        if (toyShadows[i]) {
            toyShadows[i]->setName("toyShadows" + std::to_string(i));
            // Replaces the provisional height of 20 with the toy's own, 5 for toy 1 for instance,
            // since the pictures end at different heights.
            toyShadows[i]->setPosition(middle, kTrayToys[i].shadowY);
        }
    }
    for (int i = 0; i < kToys; ++i) {
        if (panelToys[i]) panelToys[i]->setPosition(design(kTrayToys[i].place));
    }
    // The picture is provisional: each pick-up gives this sprite its own texture, position and
    // tag. Its z of 10 keeps it over the dish and the teeth zone at 5 and the brush foam at 9.
    dragSprite = Gen.GetSprite(this, 2, "V3Cut1.png", design(kDragSpriteStart), kCarriedZ);
    if (dragSprite) dragSprite->setName("dragSprite");
}

void View3::buildTools() {
    // Must follow the order of the Tool enum: entry t receives the sprite that gets row t of
    // kTools. Swapping two entries would give the soap's member the cutter's picture and place,
    // for example.
    pd::Sprite** members[kToolCount] = {&tweezers, &toothbrush, &cutter, &soap, &towel, &shower};
    for (int t = 0; t < kToolCount; ++t) {
        pd::Sprite* tool = Gen.GetSprite(this, 2, design(kToolStart));
        *members[t] = tool;
        if (!tool) continue;
        // pickUpTool() demands kLive, so this opacity is what keeps a tool on the tray.
        // AllTouchSet() has no stage that raises the towel.
        tool->setOpacity(kTapped);  // not usable until its stage's hint raises it
        tool->setTexture(kTools[t].picture);
        tool->setAnchorPoint(kTools[t].anchor);
        tool->setName(kTools[t].name);
    }
    for (int t = 0; t < kToolCount; ++t) {
        // The shift is added after design() has scaled the place, so it stays the same at any
        // screen ratio. Only the towel's row has one that is not zero, (115, 50).
        if (*members[t]) (*members[t])->setPosition(design(kTools[t].place) + kTools[t].shift);
    }
}

void View3::buildDish() {
    // The sum is written out because kShiftX must be added unscaled, after x has been multiplied
    // by its ratio.
    plate = Gen.GetSprite(this, 2, "V3Plate.png",
                          {kPlateStart.x * SCALE_RATIO_X + kShiftX, kPlateStart.y * SCALE_RATIO_Y}, kDishZ);
    if (plate) {
        plate->setName("plate");
        plateItem = Gen.GetSprite(plate, 0, "V3Leaf.png", kPlateItem, kDishZ);
        if (plateItem) {
            plateItem->setVisible(false);
            plateItem->setName("plateItem");
        }
    }
    // A child of the layer and not of the dish, so the drop zone stays where the dish stops while
    // the dish itself is off to the right.
    plateSpot = Gen.GetSprite(this, 2, "CloseNormal.png",
                              {kPlateSpot.x * SCALE_RATIO_X + kShiftX, kPlateSpot.y * SCALE_RATIO_Y}, 0);
    if (plateSpot) {
        plateSpot->setVisible(false);
        plateSpot->setName("plateSpot");
    }
}

// The leaves and hair balls that the player sees are slots of the puppy's skeleton. These hidden
// sprites mark where they lie, and AllTouchSet() aims its hint at them.
void View3::buildTargets() {
    for (int i = 0; i < kLeaves; ++i) {
        leafTargets[i] = Gen.GetSprite(this, 2, "V3Leaf.png", design(kLeafTargets[i]));
        if (!leafTargets[i]) continue;
        leafTargets[i]->setVisible(false);
        leafTargets[i]->setName("leafTargets" + std::to_string(i));
    }
    for (int i = 0; i < kHairBalls; ++i) {
        hairBallTargets[i] = Gen.GetSprite(this, 2, "V3HairBall.png", design(kHairBallTargets[i]));
        if (!hairBallTargets[i]) continue;
        hairBallTargets[i]->setVisible(false);
        hairBallTargets[i]->setName("hairBallTargets" + std::to_string(i));
    }
}

void View3::buildClaws() {
    // The bare paws are not kept in members, so allBuilt() does not notice if one is missing.
    for (const Vec2& paw : kPaws) {
        if (pd::Sprite* drawn = Gen.GetSprite(this, 2, "V3RHand_0.png", design(paw))) drawn->setName("paw");
    }
    struct Paw {
        pd::Sprite** nails;
        pd::Sprite** spots;
        const ClawRow* claws;
        Vec2 at;
        const char* name;
    };
    const Paw paws[] = {{nailsA, nailSpotsA, kClawsA, kPaws[0], "A"}, {nailsB, nailSpotsB, kClawsB, kPaws[1], "B"}};
    for (const Paw& paw : paws) {
        for (int i = 0; i < kClawsPerPaw; ++i) {
            const std::string n = std::to_string(i);
            // Picture 0 is the bare paw, so claw i has picture i + 1. The claw pictures cover the
            // whole paw, which is why the four share the paw's position; the spots need places of
            // their own. Claw A4, index 3, is V3RHand_4.png at (512, 318), with its spot at (477,
            // 326).
            paw.nails[i] = Gen.GetSprite(this, 2, numbered("V3RHand_%d.png", i + 1), design(paw.at));
            if (paw.nails[i]) paw.nails[i]->setName(std::string("nails") + paw.name + n);
            paw.spots[i] = Gen.GetSprite(this, 2, "CloseNormal.png", design(paw.at), kNailSpotZ);
            if (!paw.spots[i]) continue;
            paw.spots[i]->setScale(SCALE_RATIO * kNailSpotScale);
            paw.spots[i]->setVisible(false);
            paw.spots[i]->setName(std::string("nailSpots") + paw.name + n);
        }
        for (int i = 0; i < kClawsPerPaw; ++i) {
            if (paw.spots[i]) paw.spots[i]->setPosition(design(paw.claws[i].spot));
        }
    }
}

// Bubbles and spots are paired by index and share a place. A bubble at scale 0 has no area to
// touch, so its hidden copy at full size gives the soap something to meet.
void View3::buildFoam() {
    for (int i = 0; i < kBubbles; ++i) {
        const std::string n = std::to_string(i);
        foamBubbles[i] = Gen.GetSprite(this, 2, "V3SBub.png", design(kBubbleStart));
        if (foamBubbles[i]) {
            foamBubbles[i]->setScale(0.0f);  // grows under the soap
            foamBubbles[i]->setName("foamBubbles" + n);
        }
        foamSpots[i] = Gen.GetSprite(this, 2, "V3SBub.png", design(kBubbleStart));
        if (foamSpots[i]) {
            foamSpots[i]->setVisible(false);
            foamSpots[i]->setName("foamSpots" + n);
        }
    }
    for (int i = 0; i < kBubbles; ++i) {
        if (foamBubbles[i]) foamBubbles[i]->setPosition(design(kBubblePlaces[i]));
        if (foamSpots[i]) foamSpots[i]->setPosition(design(kBubblePlaces[i]));
    }
}

// Moves relative to the places just set, so raising by the same kTrayDrop later brings things back
// exactly: with a ratio of 1 the panel goes from y 70 to -130 and back to 70. It runs before
// allBuilt(), hence the null test.
void View3::lowerTray() {
    // The tray waits out of sight until the tub is full; the towel and the shower stay up.
    const Vec2 down{0.0f, -kTrayDrop * SCALE_RATIO_Y};
    auto lower = [down](pd::Node* node) {
        if (node) node->runAction(pd::MoveBy::create(0.0f, down));
    };
    for (pd::Sprite* toy : panelToys) lower(toy);
    // toyInTub() raises the same four. A tool listed here but not there would stay below the
    // screen.
    for (pd::Sprite* tool : {tweezers, toothbrush, cutter, soap}) lower(tool);
    lower(panel);
}

// --- Hints -----------------------------------------------------------------------------------

void View3::dragHint(Vec2 from, Vec2 to) { Gen.SetMoveInstruction(this, from, to, 0.0f); }

// Acts on the stage as it is when the delay runs out, so callers set the stage along with their
// scheduleAllTouchSet() call. Tapping a hint is not needed; the unlock here is what lets play go
// on.
void View3::AllTouchSet(float dt) {
    (void)dt;
    // Both halves are needed, because pickUpTool() refuses a touch while the lock is on or the
    // tool is not at kLive.
    auto raise = [this](pd::Sprite* tool) {
        isTouchLocked = false;
        tool->setOpacity(kLive);
    };
    switch (stage) {
        case kStageTapOn:
            isTouchLocked = false;
            Gen.SetScaleInstruction(this, design(kTapHint), 0.0f);
            break;
        case kStageTapOff:
            isTouchLocked = false;
            // 253 instead of the live 255 is what makes the next touch close the tap: touchBegan()
            // compares the opacity exactly.
            tap->setOpacity(kTapClosable);
            Gen.SetScaleInstruction(this, design(kTapHint), 0.0f);
            break;
        case kStageToy:
            isTouchLocked = false;
            // The hint ends at the hidden toy's present position, because that toy is already
            // drifting.
            dragHint(design(kToyHintFrom), floatingToy->getPosition());
            break;
        // Picks the first item still to pluck, hair balls before leaves. With hairBallDone at {1,
        // 1, 0, 0} the hint goes to hairBallTargets[2]; with everything plucked, next stays null
        // and no hint is shown.
        case kStagePluck: {
            raise(tweezers);
            pd::Sprite* next = nullptr;
            for (int i = 0; i < kHairBalls && !next; ++i) {
                if (hairBallDone[i] == 0) next = hairBallTargets[i];
            }
            for (int i = 0; i < kLeaves && !next; ++i) {
                if (leafDone[i] == 0) next = leafTargets[i];
            }
            if (next) dragHint(tweezers->getPosition(), next->getPosition());
            break;
        }
        case kStageBrush:
            raise(toothbrush);
            dragHint(toothbrush->getPosition(), teethDirt->getPosition());
            break;
        case kStageClip:
            raise(cutter);
            dragHint(cutter->getPosition(), design(kClawHint));
            break;
        case kStageSoap:
            raise(soap);
            dragHint(soap->getPosition(), design(kPuppyHint));
            break;
        case kStageShower:
            raise(shower);
            dragHint(shower->getPosition(), design(kPuppyHint));
            break;
        default: break;  // the bath is done: only the head-up buttons answer
    }
}

// --- Touches ---------------------------------------------------------------------------------

void View3::touchBegan(Vec2 p) {
    fingerIsOurs_ = true;
    bool taken = true;
    // Between openTap() and the re-arm the tap stands at kTapped, which matches neither branch, so
    // a second tap does nothing.
    if (tapTouched(p) && !isTouchLocked && tap->getOpacity() == kLive) {
        openTap();
    } else if (tapTouched(p) && !isTouchLocked && tap->getOpacity() == kTapClosable) {
        closeTap();
    } else {
        taken = pickUpTool(p);
    }
    // The toys are tried whatever took the touch above; the lock keeps them from a second drag.
    for (int i = 0; i < kToys; ++i) {
        // The lock is tested again for each toy, since pickUpToy() sets it: where two toys
        // overlap, the lower index wins. Toys have no opacity test like the tools'; outside their
        // stage it is the lowered tray that keeps them out of reach, toy 1 going from y 102 to -98
        // in design units.
        if (inside(panelToys[i], p) && !isTouchLocked) {
            pickUpToy(i, p);
            taken = true;
        }
    }
    if (!taken) letPuppyAnswer(puppy, p);
}

void View3::touchMoved(Vec2 p) {
    // A touch that a head-up button took, or one that goes on under the leave popup, moves
    // nothing: the tweezers stay held between touches and must not follow either.
    if (!fingerIsOurs_ || !isRunning()) return;
    // The order of these branches does not matter as long as one flag is set at a time, which the
    // lock taken at pick-up ensures.
    if (draggingToy) {
        toyMoved(p);
    } else if (draggingTweezers) {
        tools_.tweezersMoved(p);
    } else if (draggingBrush) {
        tools_.brushMoved(p);
    } else if (draggingCutter) {
        tools_.cutterMoved(p);
    } else if (draggingSoap) {
        tools_.soapMoved(p);
    } else if (draggingShower) {
        tools_.showerMoved(p);
    }
}

// Letting go before the task is done sends the thing home and sets its own stage again, so the
// re-arm raises the same tool and repeats its hint.
void View3::touchEnded(Vec2 p) {
    (void)p;
    fingerIsOurs_ = false;
    if (draggingToy) {
        draggingToy = false;
        // The tag is the toy's number, counted from 1, so tag 3 returns to panelToys[2]. The range
        // test guards the array against any other tag.
        const int number = dragSprite->getTag();
        if (number >= 1 && number <= kToys) putBack(panelToys[number - 1]);
        stage = kStageToy;
    } else if (draggingTweezers) {
        // Holding an item, the tweezers stay where the finger left them for the next drag.
        if (dragSprite->getTag() != kHoldingNothing) return;
        // Reached with empty tweezers. The return above also skips the re-arm, so the lock stays
        // on and no other tool can be taken while an item is held.
        draggingTweezers = false;
        putBack(tweezers);
        stage = kStagePluck;
    } else if (draggingBrush) {
        draggingBrush = false;
        loopSound.stop();
        brushFoam->setPosition(kParked);
        putBack(toothbrush);
        stage = kStageBrush;
    } else if (draggingCutter) {
        draggingCutter = false;
        putBack(cutter);
        stage = kStageClip;
    } else if (draggingSoap) {
        draggingSoap = false;
        loopSound.stop();
        putBack(soap);
        stage = kStageSoap;
    } else if (draggingShower) {
        tools_.putBackShower();
        stage = kStageShower;
    } else {
        // Nothing was held, so nothing may be re-armed. Lifting the finger after openTap() ends
        // here; a re-arm after 0.7 s would make the tap closable before the 1.5 s of filling are
        // over.
        return;
    }
    // The same time as the flight in putBack(), so the hint starts from a tool that is back in its
    // place.
    scheduleAllTouchSet(kReturn);
}

// Takes p in the layer's space, as the touch handlers get it, and goes through world space to
// reach the tub's.
bool View3::tapTouched(Vec2 p) const {
    // The tap is the tub's child: its box is tested in the tub's own space.
    const Vec2 inTub = tubBack->convertToNodeSpace(convertToWorldSpace(p));
    return inside(tap, inTub);
}

void View3::openTap() {
    playSound("Click1.mp3");
    tap->setOpacity(kTapped);
    tap->setTexture("V3BTTap2.png");
    for (pd::Sprite* water : {tubWaterBack, tubWaterFront}) water->runAction(pd::ScaleTo::create(kFill, 1.0f));
    Gen.ClearInstruction(this);
    loopSound.start("PourSound2.mp3");
    waterEffect = pd::ParticleSystem::create("V3TapWatP.plist");
    if (waterEffect) {
        waterEffect->setRotation(0.0f);
        waterEffect->setPosition(kTapWater);
        waterEffect->setName("waterEffect");
        tap->addChild(waterEffect, -1);
    }
    // The lock holds until AllTouchSet() runs for kStageTapOff, which also makes the tap closable.
    isTouchLocked = true;
    stage = kStageTapOff;
    scheduleAllTouchSet(kFill);
}

// Leaves the tap at kTapped, and no later stage in AllTouchSet() changes that, so the tub is
// filled once per visit.
void View3::closeTap() {
    playSound("Click1.mp3");
    loopSound.stop();
    tap->setOpacity(kTapped);
    tap->setTexture("V3BTTap1.png");
    Gen.ClearInstruction(this);
    if (waterEffect) waterEffect->runAction(pd::RemoveSelf::create(true));
    waterEffect = nullptr;  // gone with its remove-self; the water in the tub stays
    const Vec2 up{0.0f, kTrayDrop * SCALE_RATIO_Y};
    // The ease overshoots and then settles, so the panel still ends exactly kTrayDrop higher. The
    // tools are not moved here: they stay down until the toy is in the water.
    panel->runAction(pd::EaseBackOut::create(pd::MoveBy::create(kTrayRise, up)));
    for (pd::Sprite* toy : panelToys) toy->runAction(pd::EaseBackOut::create(pd::MoveBy::create(kTrayRise, up)));
    isTouchLocked = true;
    stage = kStageToy;
    scheduleAllTouchSet(kTrayRise);
}

bool View3::pickUpTool(Vec2 p) {
    struct Pick {
        pd::Sprite* tool;
        // A pointer to member, so that one loop can set a different flag for each tool.
        bool View3::*flag;
        Tool row;
    };
    const Pick picks[] = {{tweezers, &View3::draggingTweezers, kTweezers},
                          {toothbrush, &View3::draggingBrush, kToothbrush},
                          {cutter, &View3::draggingCutter, kCutter},
                          {soap, &View3::draggingSoap, kSoap}};
    for (const Pick& pick : picks) {
        if (!inside(pick.tool, p) || isTouchLocked || pick.tool->getOpacity() != kLive) continue;
        playSound("Click1.mp3");
        Gen.ClearInstruction(this);
        isTouchLocked = true;
        this->*pick.flag = true;
        pick.tool->setVisible(false);
        // What is left of the last return (a flight home, the tweezers' rest) must not pull
        // the new tool from the finger or leave the tweezers unable to pluck.
        dragSprite->stopAllActions();
        dragSprite->setOpacity(kLive);
        dragSprite->setTexture(kTools[pick.row].heldPicture);
        dragSprite->setPosition(p);
        // A toy leaves its number in the tag, and 2 is also kHoldingLeaf. Without this reset
        // touchEnded() could take empty tweezers for full ones and not put them back.
        dragSprite->setTag(kHoldingNothing);
        return true;
    }
    // Kept out of the table because the shower is carried itself, with no held picture for
    // dragSprite.
    if (inside(shower, p) && !isTouchLocked && shower->getOpacity() == kLive) {
        tools_.pickUpShower(p);
        return true;
    }
    return false;
}

// --- The toy ---------------------------------------------------------------------------------

void View3::pickUpToy(int index, Vec2 p) {
    Gen.ClearInstruction(this);
    isTouchLocked = true;
    draggingToy = true;
    playSound("Click1.mp3");
    panelToys[index]->setVisible(false);
    dragSprite->stopAllActions();
    dragSprite->setTexture(numbered(kToyPicture, index + 1));
    dragSprite->setPosition(p);
    // touchEnded() and toyInTub() learn from this tag which toy is in hand. Index 3 gives
    // V3Toy_4.png, tag 4 and ToyNo 4.
    dragSprite->setTag(index + 1);
    ToyNo = index + 1;  // the towel scene shows the same toy in its tub
}

void View3::toyMoved(Vec2 p) {
    dragSprite->setPosition(p);
    // The target is the hidden toy, at whatever point of its drift it has reached.
    if (meets(dragSprite, floatingToy)) toyInTub();
}

void View3::toyInTub() {
    playSound("DogBark_1.mp3");
    // Cleared while the finger is still down, so further moves cannot land the toy twice and
    // touchEnded() neither sends it back to the tray nor resets the stage.
    draggingToy = false;
    const int number = dragSprite->getTag();
    // A tag outside 1 to 6 falls back to toy 1, so a picture that exists is asked for.
    floatingToy->setTexture(numbered(kToyPicture, number >= 1 && number <= kToys ? number : 1));
    landCarried(dragSprite, floatingToy, kToyFly);
    // The tray sinks with the other toys and comes back up with the tools.
    const Vec2 up{0.0f, kTrayDrop * SCALE_RATIO_Y};
    for (pd::Sprite* toy : panelToys) toy->runAction(pd::MoveBy::create(kToyFly, up * -1.0f));
    // Down for 0.5 s, then up for 0.5 s. The toys get the first half alone and stay below.
    panel->runAction(pd::Sequence::create({pd::MoveBy::create(kToyFly, up * -1.0f), pd::MoveBy::create(kToyFly, up)}));
    for (pd::Sprite* tool : {tweezers, toothbrush, cutter, soap}) {
        // Waits out the panel's descent, then rises beside it over the same distance and time, so
        // the tools seem to lie on the tray.
        tool->runAction(pd::Sequence::create({pd::DelayTime::create(kToyFly), pd::MoveBy::create(kToyFly, up)}));
    }
    celebrateStep(0.5f, "SPar5.plist", kToySparkle);
    stage = kStagePluck;
    // No lock is set here because the one from pickUpToy() is still on; it ends with this re-arm.
    scheduleAllTouchSet(kToyRearm);
}

// --- Shared by the tools -----------------------------------------------------------------------

void View3::putBack(pd::Sprite* tool) { landCarried(dragSprite, tool, kReturn); }

void View3::celebrateStep(float wait, const char* plist, Vec2 where) {
    const Vec2 at = design(where);
    // The point is captured by value because the sparkle comes after the wait, when this
    // function's locals are gone.
    celebrate(background, wait, plist, [at] { return at; });
}
