#include "scenes/activities/BathTools.h"

#include "engine/action/Animate.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "kit/GeneratorClass.h"
#include "scenes/activities/View3.h"
#include "scenes/activities/View3Layout.h"
#include "state/Globals.h"

using pd::Vec2;
using namespace View3Layout;

namespace {

constexpr float kDishSlide = 0.3f;    // seconds the dish takes in or out, and the tweezers' rest
constexpr float kReturn = 0.7f;       // seconds a tool takes back to its place, and the re-arm
constexpr float kCutterFly = 0.5f;    // seconds to the claw
constexpr float kCutFrame = 0.2f;     // seconds per picture of the snip
constexpr float kClawFalls = 0.7f;    // seconds from the cut until the claw is gone
constexpr float kCutterBack = 1.8f;   // seconds until the tray's cutter shows again
constexpr float kLatherPulse = 0.5f;  // seconds each way of a bubble's pulse
constexpr float kWobble = 0.3f;       // seconds each way of a bubble's rock
constexpr float kRinse = 0.5f;        // seconds a rinsed bubble takes to shrink away

/// After `wait` s the node is at full opacity again: the marker of a busy tool or zone lifts.
pd::FiniteTimeAction* liveAfter(float wait) {
    return pd::Sequence::create({pd::DelayTime::create(wait), pd::FadeIn::create(0.0f)});
}

}  // namespace

void BathTools::taskDone(pd::Sprite* tool, bool View3::*held, const char* bark, int nextStage) {
    View3& v = view_;
    View3::playSound(bark);
    v.*held = false;
    v.loopSound.stop();
    v.putBack(tool);
    tool->setOpacity(View3::kTapped);  // done with for this bath
    v.stage = nextStage;
    v.scheduleAllTouchSet(kReturn);
    v.celebrateStep(0.5f, "SPar6.plist", kGroomSparkle);
}

void BathTools::moveProbe(Vec2 p, Vec2 offset) {
    view_.toolProbe->setPosition(p + Vec2{offset.x * SCALE_RATIO_X, offset.y * SCALE_RATIO_Y});
}

// --- Tweezers --------------------------------------------------------------------------------

void BathTools::tweezersMoved(Vec2 p) {
    View3& v = view_;
    v.dragSprite->setPosition(p);
    moveProbe(p, kTweezersTip);
    if (v.dragSprite->getOpacity() == View3::kLive) {
        pluck();
    } else if (v.dragSprite->getOpacity() == View3::kTapped && View3::meets(v.toolProbe, v.plateSpot) &&
               v.plateSpot->getOpacity() == View3::kLive) {
        layOnDish();
    }
}

bool BathTools::pluck() {
    View3& v = view_;
    struct Family {
        pd::Sprite** targets;
        int* done;
        const char* const* slots;
        int count;
        View3::Held held;
        const char* heldPicture;
    };
    // Hair balls first; a leaf only in a move that met no hair ball still in the fur.
    const Family families[] = {
        {v.hairBallTargets, v.hairBallDone, kHairBallSlots, View3::kHairBalls, View3::kHoldingHairBall,
         "V3PlukUse_1.png"},
        {v.leafTargets, v.leafDone, kLeafSlots, View3::kLeaves, View3::kHoldingLeaf, "V3PlukUse_2.png"},
    };
    for (const Family& family : families) {
        for (int i = 0; i < family.count; ++i) {
            if (family.done[i] != 0 || !View3::meets(family.targets[i], v.toolProbe)) continue;
            v.dragSprite->setOpacity(View3::kTapped);
            family.done[i] = 1;
            v.dragSprite->setTexture(family.heldPicture);
            v.dragSprite->setTag(family.held);
            slideDish(true);
            v.puppy->setSlotAlpha(v.puppy->findSlot(family.slots[i]), 0.0f);
            View3::playSound("click3.mp3");
            return true;
        }
    }
    return false;
}

void BathTools::slideDish(bool in) {
    // By 300 units from wherever the dish is: relative moves on one node add up, so an item
    // laid down while the dish still comes in turns it back to where it waits.
    const float by = (in ? -kPlateSlide : kPlateSlide) * SCALE_RATIO_X;
    view_.plate->runAction(pd::MoveBy::create(kDishSlide, Vec2{by, 0.0f}));
}

void BathTools::layOnDish() {
    View3& v = view_;
    View3::playSound("click3.mp3");
    v.plateSpot->setOpacity(View3::kTapped);
    v.plateItem->setTexture(v.dragSprite->getTag() == View3::kHoldingHairBall ? "V3HairBall.png" : "V3Leaf.png");
    v.plateItem->setVisible(true);
    v.plateItem->runAction(pd::Sequence::create({pd::DelayTime::create(kDishSlide), pd::Hide::create()}));
    v.dragSprite->setTag(View3::kHoldingNothing);
    v.dragSprite->setTexture("V3PlukUse_0.png");
    v.dragSprite->runAction(liveAfter(kDishSlide));
    v.plateSpot->runAction(liveAfter(kDishSlide));
    slideDish(false);
    if (++v.pluckCount < View3::kPlucks) return;

    // The fur is clean: the tweezers go back for good and the toothbrush is next.
    taskDone(v.tweezers, &View3::draggingTweezers, "DogBark_3.mp3", View3::kStageBrush);
}

// --- Toothbrush ------------------------------------------------------------------------------

void BathTools::brushMoved(Vec2 p) {
    View3& v = view_;
    v.dragSprite->setPosition(p);
    moveProbe(p, kBrushHead);
    v.brushFoam->setPosition(v.toolProbe->getPosition());
    if (!View3::meets(v.toolProbe, v.teethDirt)) {
        v.brushFoam->setVisible(false);
        v.loopSound.stop();
        return;
    }
    v.brushFoam->setVisible(true);
    v.loopSound.start("brushteeth.mp3");
    auto* teeth = v.puppy->findSlot(kTeethSlot);
    const float alpha = v.puppy->getSlotAlpha(teeth);
    // Worked in double and kept as float, the dirt reads exactly 0 on the 102nd stroke.
    v.puppy->setSlotAlpha(teeth, alpha > 0.0f ? static_cast<float>(static_cast<double>(alpha) - kBrushStep) : 0.0f);
    if (v.puppy->getSlotAlpha(teeth) != 0.0f) return;
    teethClean();
}

void BathTools::teethClean() {
    View3& v = view_;
    v.brushFoam->setPosition(View3::kParked);
    v.puppy->setSlotAlpha(v.puppy->findSlot(kTeethSlot), 0.0f);
    taskDone(v.toothbrush, &View3::draggingBrush, "DogBark_2.mp3", View3::kStageClip);
}

// --- Claw cutter -----------------------------------------------------------------------------

void BathTools::cutterMoved(Vec2 p) {
    View3& v = view_;
    v.dragSprite->setPosition(p);
    moveProbe(p, kCutterJaws);
    // Across the two paws, claw by claw: A1, B1, A2, B2 ... one per pick-up of the cutter.
    for (int i = 0; i < View3::kClawsPerPaw; ++i) {
        for (bool pawA : {true, false}) {
            pd::Sprite* spot = pawA ? v.nailSpotsA[i] : v.nailSpotsB[i];
            if (spot->getOpacity() != View3::kLive || !View3::meets(spot, v.toolProbe)) continue;
            clip(pawA, i);
            return;
        }
    }
}

void BathTools::clip(bool pawA, int claw) {
    View3& v = view_;
    const ClawRow& row = pawA ? kClawsA[claw] : kClawsB[claw];
    pd::Sprite* nail = pawA ? v.nailsA[claw] : v.nailsB[claw];
    v.draggingCutter = false;
    (pawA ? v.nailSpotsA[claw] : v.nailSpotsB[claw])->setOpacity(View3::kTapped);
    nail->runAction(
        pd::Sequence::create({pd::DelayTime::create(kClawFalls),
                              pd::CallFunc::create([] { View3::playSound("Twizzer.mp3"); }), pd::Hide::create()}));
    v.dragSprite->runAction(pd::Sequence::create(
        {pd::MoveTo::create(kCutterFly, View3::design(row.cutAt)),
         pd::Animate::create({"V3Cut1.png", "V3Cut2.png", "V3Cut1.png"}, kCutFrame),
         pd::MoveTo::create(kReturn, v.cutter->getPosition()), pd::Place::create(View3::kParked)}));
    if (row.barks) View3::playSound("DogBark_1.mp3");
    v.cutter->runAction(pd::Sequence::create({pd::DelayTime::create(kCutterBack), pd::Show::create()}));
    if (++v.cutCount < View3::kClaws) {
        v.scheduleAllTouchSet(kCutterBack);  // the cutter's hint again, for the next claw
        return;
    }
    v.cutter->setOpacity(View3::kTapped);
    v.stage = View3::kStageSoap;
    v.scheduleAllTouchSet(kCutterBack);
    v.celebrateStep(1.5f, "SPar6.plist", kGroomSparkle);
}

// --- Soap ------------------------------------------------------------------------------------

void BathTools::soapMoved(Vec2 p) {
    View3& v = view_;
    v.dragSprite->setPosition(p);
    v.toolProbe->setPosition(p);
    if (View3::meets(v.toolProbe, v.puppy)) {
        v.loopSound.start("spa_soap.mp3");
    } else {
        v.loopSound.stop();
    }
    for (int i = 0; i < View3::kBubbles; ++i) {
        pd::Sprite* bubble = v.foamBubbles[i];
        if (bubble->getOpacity() != View3::kLive || !View3::meets(v.foamSpots[i], v.toolProbe)) continue;
        bubble->setOpacity(View3::kTapped);
        // The first half of the pulse grows it from nothing.
        bubble->runAction(pd::RepeatForever::create(
            pd::Sequence::create({pd::ScaleTo::create(kLatherPulse, SCALE_RATIO * kBubbleGrow),
                                  pd::ScaleTo::create(kLatherPulse, SCALE_RATIO)})));
        bubble->runAction(pd::RepeatForever::create(pd::Sequence::create(
            {pd::RotateBy::create(kWobble, kBubbleWobble), pd::RotateBy::create(kWobble, -kBubbleWobble)})));
        ++v.foamCount;
    }
    if (v.foamCount == View3::kBubbles) latherDone();
}

void BathTools::latherDone() {
    View3& v = view_;
    for (const char* slot : kFurDirtSlots) v.puppy->setSlotAlpha(v.puppy->findSlot(slot), 0.0f);  // gone under the foam
    taskDone(v.soap, &View3::draggingSoap, "DogBark_1.mp3", View3::kStageShower);
}

// --- Shower ----------------------------------------------------------------------------------

void BathTools::pickUpShower(Vec2 p) {
    View3& v = view_;
    View3::playSound("Click1.mp3");
    Gen.ClearInstruction(&v);
    v.isTouchLocked = true;
    v.draggingShower = true;
    v.shower->stopAllActions();  // what is left of its way home must not pull it from the finger
    v.shower->setPosition(p);
    v.reorderChild(v.shower, kShowerHeldZ);
    v.waterEffect = pd::ParticleSystem::create("V3ShowerPar.plist");
    if (v.waterEffect) {
        v.waterEffect->setPosition(kShowerSpray);
        v.waterEffect->setName("waterEffect");
        v.shower->addChild(v.waterEffect);
    }
}

void BathTools::showerMoved(Vec2 p) {
    View3& v = view_;
    if (p.y < kShowerLowest * SCALE_RATIO_Y) return;  // it cannot come down to the tub's rim
    v.shower->setPosition(p);
    moveProbe(p, kShowerHead);
    v.loopSound.start("Shower.mp3");  // it runs whether or not the spray meets the puppy
    for (int i = 0; i < View3::kBubbles; ++i) {
        pd::Sprite* bubble = v.foamBubbles[i];
        if (bubble->getOpacity() != View3::kTapped || !View3::meets(v.foamSpots[i], v.toolProbe)) continue;
        bubble->setOpacity(View3::kLive);
        bubble->stopAllActions();
        bubble->runAction(pd::ScaleTo::create(kRinse, 0.0f));
        --v.foamCount;
    }
    if (v.foamCount == 0) rinseDone();
}

void BathTools::rinseDone() {
    View3& v = view_;
    View3::playSound("DogBark_2.mp3");
    v.celebrateStep(0.5f, "SPar6.plist", kGroomSparkle);
    v.shower->setOpacity(View3::kTapped);
    showerHome();
    v.revealNextButton(0.5f);
    v.stage = View3::kStageDone;
    v.scheduleAllTouchSet(kReturn);  // nothing more to show: the next button leads on
}

void BathTools::putBackShower() { showerHome(); }

void BathTools::showerHome() {
    View3& v = view_;
    if (v.waterEffect) v.waterEffect->runAction(pd::RemoveSelf::create(true));
    v.waterEffect = nullptr;
    v.draggingShower = false;
    v.shower->runAction(
        pd::Sequence::create({pd::MoveTo::create(kReturn, View3::design(kTools[kShower].place)), pd::Show::create()}));
    v.loopSound.stop();
}
