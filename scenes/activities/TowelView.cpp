#include "scenes/activities/TowelView.h"

#include <iterator>
#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "kit/FloatMotion.h"
#include "kit/GeneratorClass.h"
#include "kit/PuppySlots.h"
#include "scenes/activities/TowelViewLayout.h"
#include "state/Globals.h"

using pd::Vec2;
using namespace TowelViewLayout;

namespace {

// How this scene's frame differs from the others'.
constexpr ActivitySettings kSettings{
    0.7f,                                             // first hint, seconds after creation
    {512.0f, 384.0f},                                 // home button, in the middle of the bathroom
    2,                                                // z of the home and next buttons
    ActivitySettings::HomeAction::TransitToLevelMap,  // home leaves for the map without asking
    ActivitySettings::NextRoute::Transit,
    5,
    nullptr,                              // next: the dress-up scene through the transit screen
    0.5f,                                 // fade into the transit screen, seconds
    {1100.0f, 512.0f},                    // where the tapped next button goes
    ActivitySettings::BackKey::LevelMap,  // the back key goes straight to the map
    ActivitySettings::Cover::Background,  // the bathroom is widened to cover the squeeze
    0.0f,                                 // no unscaled shift: the home button is centred
    true,                                 // the home button pulses as it is tapped
};

static_assert(std::size(kDropRows) == TowelView::kDrops);

constexpr const char* kRubSound = "towel_rub.mp3";

}  // namespace

// --- Creation --------------------------------------------------------------------------------

TowelView::TowelView() : ActivityScene(kSettings) {}

pd::Scene* TowelView::createScene() { return createSceneOf<TowelView>(); }

TowelView* TowelView::create() { return createOf<TowelView>(); }

bool TowelView::buildScene() {
    background = Gen.GetSprite(this, 2, "V3BG.png", design(kBackground));
    if (background) background->setName("background");
    buildHeadUpButtons();
    buildProbe();
    buildTubBack();
    buildToy();  // it swims between the two halves of the tub
    buildTubFront();
    buildPuppy();
    buildTowelAndShower();
    buildDrops();
    return allBuilt();
}

bool TowelView::allBuilt() const {
    // Play reaches every one of these without asking; a node the engine could not make fails
    // the creation instead.
    bool built = background && homeButton && nextButton && toolProbe && tubBack && tubWaterBack && tap && tubFront &&
                 tubWaterFront && floatingToy && puppy && towel && shower && dragSprite;
    for (int n = 1; n <= kDrops; ++n) built = built && waterDrops[n];
    if (!built) pd::log(pd::LogLevel::Error, "TowelView", "the bathroom could not be built");
    return built;
}

void TowelView::buildProbe() {
    // Seen by nothing but its opacity: it is not hidden, so its box is that of a drawn node.
    toolProbe = Gen.GetSprite(this, 1, "CloseNormal.png", kToolProbeStart, kToolProbeZ);
    if (!toolProbe) return;
    toolProbe->setScale((SCALE_RATIO_X + SCALE_RATIO_Y) * kToolProbeScale);
    toolProbe->setOpacity(0);
    toolProbe->setName("toolProbe");
}

pd::Sprite* TowelView::buildTubHalf(const TubRow& row, pd::Sprite*& water) {
    pd::Sprite* tub = Gen.GetSprite(this, 2, row.picture, design(row.position));
    if (!tub) return nullptr;
    tub->setName(row.name);
    // The tub is full: its water keeps its full size, unlike at the bath's empty start.
    water = Gen.GetSprite(tub, 0, row.waterPicture, Gen.GetCenter(tub), row.waterZ);
    if (water) water->setName(row.waterName);
    return tub;
}

void TowelView::buildTubBack() {
    tubBack = buildTubHalf(kTubBack, tubWaterBack);
    if (!tubBack) return;
    tap = Gen.GetSprite(tubBack, 0, "V3BTTap1.png", kTapInTub);
    if (tap) tap->setName("tap");
}

void TowelView::buildToy() {
    // The toy the bath left in ToyNo, as it stands: the bath only ever writes one of its six.
    floatingToy = Gen.GetSprite(this, 2, numbered("V3Toy_%d.png", ToyNo), design(kToyPosition));
    if (!floatingToy) return;
    floatingToy->setName("floatingToy");
    FloatMotion::start(floatingToy, {kToyDrift * SCALE_RATIO_X, 0.0f}, kToyDriftSeconds, kToyRock, kToyRockSeconds);
}

void TowelView::buildTubFront() { tubFront = buildTubHalf(kTubFront, tubWaterFront); }

void TowelView::buildPuppy() {
    puppy = addPuppy("Puppy", kPuppyPosition, kPuppyScale, "Cold");
    if (puppy) PuppySlots::hideDirt(puppy);  // the bath has washed it clean
}

void TowelView::buildTowelAndShower() {
    towel =
        Gen.GetSprite(this, 2, "V3TowelP.png",
                      {kTowelDesign.x * SCALE_RATIO_X + kTowelShift.x, kTowelDesign.y * SCALE_RATIO_Y + kTowelShift.y});
    if (towel) towel->setName("towel");
    shower = Gen.GetSprite(this, 2, "V3Shower.png", design(kShowerPosition));
    if (shower) {
        shower->setAnchorPoint(kShowerAnchor);
        shower->setName("shower");
    }
    dragSprite = Gen.GetSprite(this, 2, "V3Cut1.png", design(kDragSpriteStart), kDragSpriteZ);
    if (dragSprite) dragSprite->setName("dragSprite");
}

void TowelView::buildDrops() {
    for (int n = 1; n <= kDrops; ++n) {
        const DropRow& row = kDropRows[n - 1];
        pd::Sprite* drop = Gen.GetSprite(this, 2, "waterdrops.png", design(kDropsMadeAt));
        waterDrops[n] = drop;
        if (!drop) continue;
        drop->setName("waterDrops" + std::to_string(n));
        drop->setPosition(design(row.start));
        // Runs for the life of the scene, seen or not: a wiped drop is only hidden.
        drop->runAction(pd::RepeatForever::create(pd::Sequence::create(
            {pd::Spawn::create(
                 {pd::MoveTo::create(kDropFallSeconds, design(row.fallTo)), pd::FadeOut::create(kDropFallSeconds)}),
             pd::DelayTime::create(row.wait), pd::Place::create(design(row.reset)), pd::FadeIn::create(0.0f)})));
    }
}

// --- Hints -----------------------------------------------------------------------------------

void TowelView::AllTouchSet(float dt) {
    (void)dt;
    if (stage != 0) return;
    isTouchLocked = false;
    Gen.SetMoveInstruction(this, towel->getPosition(), design(kHintTarget), 0.0f);
}

// --- Touches ---------------------------------------------------------------------------------

void TowelView::touchBegan(Vec2 p) {
    if (!inside(towel, p)) {
        letPuppyAnswer(puppy, p);
        return;
    }
    if (isTouchLocked) return;
    isTouchLocked = true;
    Gen.ClearInstruction(this);
    towel->setVisible(false);
    dragSprite->setTexture("V3TowelU.png");
    dragSprite->setPosition(p);
    draggingTowel = true;
}

void TowelView::touchMoved(Vec2 p) {
    if (!draggingTowel) return;
    dragSprite->setPosition(p);
    toolProbe->setPosition(p);
    rubOverPuppy();
    if (wipeDrops()) puppyIsDry();
}

void TowelView::touchEnded(Vec2 p) {
    (void)p;
    if (!draggingTowel) return;
    draggingTowel = false;
    putTowelBack();
    rubSound.stop();
    stage = 0;
    scheduleAllTouchSet(kTowelBackSeconds);  // the wiped drops stay wiped
}

void TowelView::rubOverPuppy() {
    if (meets(toolProbe, puppy)) {
        rubSound.start(kRubSound);
    } else {
        rubSound.stop();
    }
}

bool TowelView::wipeDrops() {
    // A drop that faded out on its way down is still there to be wiped; a hidden one is done.
    for (int n = 1; n <= kDrops; ++n) {
        pd::Sprite* drop = waterDrops[n];
        if (!drop->isVisible() || !meets(toolProbe, drop)) continue;
        drop->setVisible(false);
        ++wipedCount;
    }
    return isDry();
}

void TowelView::putTowelBack() { landCarried(dragSprite, towel, kTowelBackSeconds); }

void TowelView::puppyIsDry() {
    rubSound.stop();
    celebrate(background, kDryCelebrationWait, "PSFullSPar.plist", [] { return design(kDrySparkleAt); });
    draggingTowel = false;
    putTowelBack();
    // The shivering stops; the teeth were brushed in the bath, so their dirt stays hidden.
    puppy->setAnimation(0, "Teeth_EB", true);
    puppy->setSlotAlpha(puppy->findSlot("teeth  dirt"), 0.0f);
    revealNextButton(kNextButtonWait);
    // isTouchLocked stays set: the towel is put away for good; the head-up buttons still work.
}

void TowelView::onExit() {
    // The rubbing loop must not follow the player out (the back key can leave mid-rub).
    rubSound.stop();
    ActivityScene::onExit();
}
