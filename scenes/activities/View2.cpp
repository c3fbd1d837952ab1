#include "scenes/activities/View2.h"

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/action/Animate.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/SystemRandom.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "kit/GeneratorClass.h"
#include "kit/PuppySlots.h"
#include "state/Globals.h"

using pd::Vec2;
using namespace View2Layout;

namespace {

// How this scene's frame differs from the others'.
constexpr ActivitySettings kSettings{
    1.8f,                                      // first hint, seconds after creation
    ActivitySettings::kTopRight,               // home button, top right (plus the shift below)
    6,                                         // z of the home and next buttons
    ActivitySettings::HomeAction::LeavePopup,  // home asks before leaving
    ActivitySettings::NextRoute::Transit,
    4,
    nullptr,                                // next: the bath through the transit screen
    1.0f,                                   // fade into the transit screen, seconds
    {1100.0f, 512.0f},                      // where the tapped next button goes
    ActivitySettings::BackKey::LeavePopup,  // the back key asks too
    ActivitySettings::Cover::Background,    // the kitchen is screen-sized: 1.3 covers the squeeze
    ActivitySettings::kColumnShiftX,        // the home button's unscaled shift, as the next button's
};

// One row per number, from 1 (row 0 is unused, as index 0 of the scene's arrays).
static_assert(std::size(kFoodRows) == View2::kFoods + 1);
static_assert(std::size(kFoodBuildOrder) == View2::kFoods);
static_assert(std::size(kMilkStreamFrames) == 3);

pd::FiniteTimeAction* call(std::function<void()> f) { return pd::CallFunc::create(std::move(f)); }

/// A design x times SCALE_RATIO_X plus the unscaled shift of the left-hand pictures.
Vec2 leftSide(Vec2 point) { return {point.x * SCALE_RATIO_X + kLeftShiftX, point.y * SCALE_RATIO_Y}; }

/// Turns to `degrees` while moving to `to`, both in `seconds`.
pd::FiniteTimeAction* tipTo(float seconds, float degrees, Vec2 to) {
    return pd::Spawn::create({pd::RotateTo::create(seconds, degrees), pd::MoveTo::create(seconds, to)});
}

}  // namespace

// --- Creation --------------------------------------------------------------------------------

View2::View2() : ActivityScene(kSettings) {}

pd::Scene* View2::createScene() { return createSceneOf<View2>(); }

View2* View2::create() { return createOf<View2>(); }

bool View2::init() {
    if (!ActivityScene::init()) return false;
    setTag(kLayerTag);
    return true;
}

void View2::GetRand() {
    // A fresh draw for each place, drawn again while it repeats one already placed.
    auto draw = [] { return static_cast<int>(pd::SystemRandom::next() % kFoods) + 1; };
    foodOrder[1] = draw();
    for (int i = 2; i <= kFoods; ++i) {
        bool repeated = true;
        while (repeated) {
            foodOrder[i] = draw();
            repeated = false;
            for (int j = 1; j < i; ++j) repeated = repeated || foodOrder[j] == foodOrder[i];
        }
    }
}

int View2::wantedFood() const { return wantIndex >= 1 && wantIndex <= kFoods ? foodOrder[wantIndex] : 0; }

bool View2::buildScene() {
    GetRand();
    wantIndex = 1;
    buildKitchen();
    buildMouthZone();
    buildPuppy();
    // Unseen until the first wish: it grows in with the first hint.
    thoughtBubble = Gen.GetSprite(this, 1, numbered("V2FP_%d.png", foodOrder[1]), design(kThoughtBubble));
    if (thoughtBubble) {
        thoughtBubble->setScale(0.0f);
        thoughtBubble->setName("thoughtBubble");
    }
    for (const DecorationRow& row : kDecorations) Gen.GetSprite(this, 2, row.picture, leftSide(row.position));
    buildFoods();
    buildMilkPour();
    dragSprite = Gen.GetSprite(this, 2, design(kDragSpriteStart), kCarriedZ);
    if (dragSprite) dragSprite->setName("dragSprite");
    return allBuilt();
}

bool View2::allBuilt() const {
    // Play reaches every one of these without asking; a node the engine could not make (it
    // runs out of memory, never for a missing picture) fails the creation instead.
    bool built =
        background && homeButton && nextButton && mouthZone && puppy && thoughtBubble && milkPour && dragSprite;
    for (int n = 1; n <= kFoods; ++n) built = built && foods[n];
    if (!built) pd::log(pd::LogLevel::Error, "View2", "the kitchen could not be built");
    return built;
}

void View2::buildKitchen() {
    background = Gen.GetSprite(this, 2, "V2BG.png", design(kBackground));
    if (background) background->setName("background");
    buildHeadUpButtons();
}

void View2::buildMouthZone() {
    // Seen by nothing but its opacity: it is not hidden, so its box is that of a drawn node.
    mouthZone = Gen.GetSprite(this, 1, "CloseNormal.png", design(kMouthZone), kMouthZoneZ);
    if (!mouthZone) return;
    mouthZone->setScale((SCALE_RATIO_X + SCALE_RATIO_Y) * 0.5f * kMouthZoneScale);
    mouthZone->setOpacity(0);
    mouthZone->setName("mouthZone");
}

void View2::buildPuppy() {
    puppy = addPuppy("Puppy", kPuppyPosition, 1.0f, "Food_Hungry_EB");
    if (puppy) PuppySlots::hideDirt(puppy);  // a clean puppy: it is bathed later
}

void View2::buildFoods() {
    for (int n : kFoodBuildOrder) {
        foods[n] = Gen.GetSprite(this, 2, numbered("V2Food_%d.png", n), kParked);
        if (!foods[n]) continue;
        foods[n]->setPosition(leftSide(kFoodRows[n].position));
        foods[n]->setName(numbered("foods%d", n));
    }
}

void View2::buildMilkPour() {
    milkPour = Gen.GetSprite(this, 2, "V2UFood4.png", design(kMilkPour));
    if (!milkPour) return;
    milkPour->setName("milkPour");
    pd::Sprite* stream = Gen.GetSprite(milkPour, 0, kMilkStreamFrames[0], Gen.GetCenter(milkPour));
    if (stream) {
        stream->setName("milkStream");
        const std::vector<std::string> frames(std::begin(kMilkStreamFrames), std::end(kMilkStreamFrames));
        stream->runAction(pd::RepeatForever::create(pd::Animate::create(frames, kMilkStreamFrameSeconds)));
    }
    milkPour->setVisible(false);
}

// --- Hints -----------------------------------------------------------------------------------

void View2::AllTouchSet(float dt) {
    (void)dt;
    switch (stage) {
        case kStageFeeding: {
            isTouchLocked = false;
            const int food = wantedFood();
            if (food == 0) break;
            thoughtBubble->setTexture(numbered("V2FP_%d.png", food));
            thoughtBubble->runAction(
                pd::Sequence::create({call([this] {
                                          animatePuppy("Food_Think_EB", true);
                                          playSound("inout2.mp3");
                                      }),
                                      pd::EaseBackOut::create(pd::ScaleTo::create(kBubbleSeconds, SCALE_RATIO))}));
            Gen.SetMoveInstruction(this, foods[food]->getPosition(), mouthZone->getPosition(), 0.0f);
            break;
        }
        case kStageHappy:
            // The scene stays locked: only the head-up buttons answer from here on.
            animatePuppy("Food_Happy_EB", true);
            break;
        default: break;
    }
}

void View2::animatePuppy(const char* animation, bool loop) { puppy->setAnimation(0, animation, loop); }

// --- Touches ---------------------------------------------------------------------------------

void View2::touchBegan(Vec2 p) {
    for (int n = 1; n <= kFoods; ++n) {
        // Only the wished food answers; the four others lie still.
        if (!inside(foods[n], p) || isTouchLocked || !foods[n]->isVisible() || n != wantedFood()) continue;
        isTouchLocked = true;
        draggingFood = true;
        playSound("Click1.mp3");
        foods[n]->setVisible(false);
        dragSprite->setTexture(numbered("V2Food_%d.png", n));
        dragSprite->setPosition(p);
        reorderChild(dragSprite, kCarriedZ);
        Gen.ClearInstruction(this);
    }
    if (!draggingFood) letPuppyAnswer(puppy, p);
}

void View2::touchMoved(Vec2 p) {
    if (!draggingFood) return;
    dragSprite->setPosition(p);
    if (meets(dragSprite, mouthZone)) dropFood(wantedFood());
}

void View2::touchEnded(Vec2 p) {
    (void)p;
    if (!draggingFood) return;
    draggingFood = false;
    // Let go away from the mouth: the food flies back and the wish is shown again.
    landCarried(dragSprite, foods[wantedFood()], kReturnSeconds);
    stage = kStageFeeding;
    scheduleAllTouchSet(kReturnSeconds);
}

// --- Eating ----------------------------------------------------------------------------------

void View2::dropFood(int food) {
    if (food < 1 || food > kFoods) return;
    const FoodRow& row = kFoodRows[food];
    thoughtBubble->runAction(pd::EaseBackIn::create(pd::ScaleTo::create(kBubbleSeconds, 0.0f)));
    draggingFood = false;
    playSound(row.bark);
    switch (row.carried) {
        case Carried::ToMouth: feedIntoMouth(row); break;
        case Carried::Milk: pourMilk(row); break;
        case Carried::Bag: pourKibble(row); break;
    }
    celebrate(background, row.t1, "SPar3.plist", [] { return design(kBowlSparkle); });
    background->runAction(pd::Sequence::create({pd::DelayTime::create(row.t2), call([this] { stopEatingSound(); })}));

    ++wantIndex;
    if (wantIndex > kFoods) {
        allEaten(row);
        return;
    }
    stage = kStageFeeding;
    scheduleAllTouchSet(row.t3);  // locked until then, while the puppy eats
}

void View2::feedIntoMouth(const FoodRow& row) {
    dragSprite->runAction(
        pd::Sequence::create({pd::MoveTo::create(kIntoMouthSeconds, design(kIntoMouth)),
                              call([this, &row] { animatePuppy(row.idleAnimation, true); }), pd::Place::create(kParked),
                              pd::DelayTime::create(kChewDelay), call([this, &row] { startEating(row); })}));
}

void View2::pourMilk(const FoodRow& row) {
    // The carton tips and hides behind the pour picture, which shows the stream for a second.
    dragSprite->runAction(pd::Sequence::create(
        {tipTo(kTipSeconds, kTipAngle, design(kMilkTipped)), pd::Hide::create(),
         call([] { playSound("PourSound2.mp3"); }), pd::DelayTime::create(kPourSeconds), pd::Show::create(),
         tipTo(kTipSeconds, 0.0f, design(kPouredAway)), pd::Place::create(kParked), pd::DelayTime::create(kChewDelay),
         call([this, &row] { startEating(row); })}));
    milkPour->runAction(pd::Sequence::create({pd::DelayTime::create(kMilkPourDelay), pd::Show::create(),
                                              pd::DelayTime::create(kPourSeconds), pd::Hide::create(),
                                              call([this, &row] { animatePuppy(row.idleAnimation, true); })}));
}

void View2::pourKibble(const FoodRow& row) {
    auto kibble = [this] {
        playSound("PowderSound.mp3");
        pd::ParticleSystem* stream = pd::ParticleSystem::create("PSV2Par.plist");
        if (!stream) return;
        stream->setName("kibble");
        stream->setPosition(kKibbleAt);
        stream->setRotation(kKibbleRotation);
        stream->setDuration(kKibbleSeconds);
        dragSprite->addChild(stream);
        stream->runAction(pd::Sequence::create({pd::DelayTime::create(kKibbleSeconds), pd::RemoveSelf::create(true)}));
    };
    dragSprite->runAction(pd::Sequence::create(
        {tipTo(kTipSeconds, kTipAngle, design(kBagTipped)), call(kibble), pd::DelayTime::create(kPourSeconds),
         tipTo(kTipSeconds, 0.0f, design(kPouredAway)), pd::Place::create(kParked), pd::DelayTime::create(kChewDelay),
         call([this, &row] { startEating(row); })}));
    dragSprite->runAction(pd::Sequence::create(
        {pd::DelayTime::create(kBagIdleDelay), call([this, &row] { animatePuppy(row.idleAnimation, true); })}));
}

void View2::startEating(const FoodRow& row) {
    animatePuppy(row.eatingAnimation, false);
    if (MUSIC != 1) return;
    eatSoundId = pd::AudioEngine::instance().play2d(row.eatingSound, true, 1.0f);
    eatSoundOn = true;
}

void View2::stopEatingSound() {
    // With sound off no loop was started, and the id left over must not stop another sound.
    if (!eatSoundOn) return;
    pd::AudioEngine::instance().stop(eatSoundId);
    eatSoundOn = false;
}

void View2::allEaten(const FoodRow& last) {
    stage = kStageHappy;
    scheduleAllTouchSet(last.t3);
    celebrate(background, last.t3, "PSFullSPar.plist", [] { return design(kFullSparkle); });
    revealNextButton(kNextButtonDelay);
}
