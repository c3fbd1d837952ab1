/*
 * Runs a four-stage tidying game in which touches move one sprite at a time and timed actions do
 * the rest. buildScene makes the nodes, and play starts from there. A touch hides the chosen item
 * and dresses dragSprite as it, with the item's number as its tag; meeting the target while moving
 * triggers the drop, and lifting the finger earlier sends the item back. A drop marks its item
 * done and goes through countSuccess, which either re-arms the same stage or lets the caller open
 * the next. isTouchLocked is set on pick-up and cleared in AllTouchSet, so the delays given to
 * scheduleAllTouchSet have to cover the animations they wait for.
 */
#include "scenes/activities/View1.h"

#include <iterator>
#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "kit/GeneratorClass.h"
#include "kit/PuppySlots.h"
#include "scenes/activities/View1Layout.h"
#include "state/Globals.h"

using pd::Vec2;
using namespace View1Layout;

namespace {

// How this scene's frame differs from the others'.
constexpr ActivitySettings kSettings{
    1.5f,                                      // first hint, seconds after creation
    ActivitySettings::kTopRight,               // home button, top right (plus the shift below)
    6,                                         // z of the home and next buttons
    ActivitySettings::HomeAction::LeavePopup,  // home asks before leaving
    ActivitySettings::NextRoute::Transit,
    3,
    nullptr,                                // next: the feeding scene through the transit screen
    1.0f,                                   // fade into the transit screen, seconds
    {1100.0f, 515.0f},                      // where the tapped next button goes
    ActivitySettings::BackKey::LeavePopup,  // the back key asks too
    ActivitySettings::Cover::Nothing,       // the room pictures are wide enough
    ActivitySettings::kColumnShiftX,        // the home button's unscaled shift, as the next button's
};

// One row per number, from 1 (row 0 is unused, as index 0 of the scene's arrays).
static_assert(std::size(kThings) == View1::kItems + 1);
// The loops below run from 1 to the count and index these tables directly, so a missing row would
// be read past the end. Row 0 counts too: nine bits of rubbish need ten rows.
static_assert(std::size(kDustPositions) == View1::kDusts + 1);
static_assert(std::size(kDirtPositions) == View1::kDirts + 1);
static_assert(std::size(kClothPositions) == View1::kClothes + 1);
static_assert(std::size(kBasketClothPositions) == View1::kClothes + 1);
// Indexed by the Stage value, 0 to 3, so a new stage needs a step here as well.
static_assert(std::size(kBarStep) == 4);

// Wraps a function as an action, so that it can stand as a step inside a Sequence.
pd::FiniteTimeAction* call(std::function<void()> f) { return pd::CallFunc::create(std::move(f)); }

// BackIn first pulls away from the target and then goes; BackOut runs a little past the target and
// settles back.
enum class Ease { BackIn, BackOut };
/// After `wait` s (and `sound`, when given), a move to `to` (layer space) in `seconds`.
pd::FiniteTimeAction* slideLater(float wait, const char* sound, Vec2 to, float seconds, Ease ease) {
    // `to` is used as given, so callers scale design positions with design() first.
    pd::ActionInterval* move = pd::MoveTo::create(seconds, to);
    pd::FiniteTimeAction* eased = nullptr;
    if (ease == Ease::BackIn) {
        eased = pd::EaseBackIn::create(move);
    } else {
        eased = pd::EaseBackOut::create(move);
    }
    // Without a sound the middle entry is null, and the move after it must still run, so this
    // relies on Sequence passing over a null step. The lambda keeps the bare pointer until the
    // wait is over; callers pass string literals, which live long enough.
    return pd::Sequence::create(
        {pd::DelayTime::create(wait), sound ? call([sound] { ActivityScene::playSound(sound); }) : nullptr, eased});
}

}  // namespace

// --- Creation --------------------------------------------------------------------------------

View1::View1() : ActivityScene(kSettings) {}

pd::Scene* View1::createScene() { return createSceneOf<View1>(); }

View1* View1::create() { return createOf<View1>(); }

bool View1::init() {
    if (!ActivityScene::init()) return false;
    setTag(kLayerTag);
    return true;
}

// The order matters: among nodes of equal z the later one draws on top, buildFloor counts on the
// place buildPuppy has made, and startEntrances moves nodes that must exist by then.
bool View1::buildScene() {
    buildRoom();
    buildHeadUpButtons();
    buildSensors();
    buildPuppy();
    buildFloor();
    buildBinAndBasket();
    buildMopAndBar();
    startEntrances();
    return allBuilt();
}

bool View1::allBuilt() const {
    // Play reaches every one of these without asking; a node the engine could not make (it
    // runs out of memory, never for a missing picture) fails the creation instead.
    auto all = [](pd::Sprite* const* sprites, int count) {
        // Starts at 1 because slot 0 stays null by design and would fail the check.
        for (int n = 1; n <= count; ++n) {
            if (!sprites[n]) return false;
        }
        return true;
    };
    // The shadows are not listed, since no member keeps them and play never touches them. The
    // build steps run before this check, so they test their nodes for null themselves.
    const bool built = backgroundRoom && homeButton && nextButton && dragSprite && dropZone && mopSensor && bin &&
                       binFront && basket && basketFront && mop && progressHolder && progressBar && puppy &&
                       all(dusts, kDusts) && all(dirts, kDirts) && all(clothes, kClothes) && all(roomItems, kItems) &&
                       all(itemPlaces, kItems) && all(basketClothes, kClothes);
    if (!built) pd::log(pd::LogLevel::Error, "View1", "the room could not be built");
    return built;
}

void View1::buildRoom() {
    for (const RoomRow& row : kRoom) {
        pd::Sprite* sprite = Gen.GetSprite(this, 2, row.picture, design(row.position));
        if (!sprite) continue;
        sprite->setName(row.name);
        // One round takes 21 seconds: ten out, ten back and one at rest.
        if (row.drifts) {
            sprite->runAction(pd::RepeatForever::create(
                pd::Sequence::create({pd::MoveTo::create(10.0f, design(row.driftTo)),
                                      pd::MoveTo::create(10.0f, design(row.driftBack)), pd::DelayTime::create(1.0f)})));
        }
        backgroundRoom = sprite;  // the last row is the room itself
    }
    background = backgroundRoom;
}

void View1::buildSensors() {
    // The sensors are scaled evenly in both directions, so they take the mean of the two ratios:
    // 1.0 and 1.2 would give 1.1.
    const float average = (SCALE_RATIO_X + SCALE_RATIO_Y) * 0.5f;
    // Seen by nothing but its opacity: it is not hidden, so its box is that of a drawn node.
    mopSensor = Gen.GetSprite(this, 1, "CloseNormal.png", kMopSensorStart, kSensorZ);
    if (mopSensor) {
        mopSensor->setScale(average * kMopSensorScale);
        mopSensor->setOpacity(0);
        mopSensor->setName("mopSensor");
    }
    // Hidden, but its box still catches what is dropped over the bin (later the basket).
    dropZone = Gen.GetSprite(this, 1, "CloseNormal.png", design(kBinZone), kSensorZ);
    if (dropZone) {
        dropZone->setScale(average * kDropZoneScale);
        dropZone->setOpacity(0);
        dropZone->setVisible(false);
        dropZone->setName("dropZone");
    }
}

void View1::buildPuppy() {
    // The pillow's place on the bed is made before the puppy, the other places after it.
    itemPlaces[5] = Gen.GetSprite(this, 2, kThings[5].placePicture, design(kThings[5].place));

    puppy = addPuppy("Puppy", kPuppyPosition, kPuppyScale, "Idle_EB");
    if (puppy) PuppySlots::hideDirt(puppy);
}

void View1::buildFloor() {
    // Stops at 4 because buildPuppy has already made place 5; the loop after it hides and names
    // all five.
    for (int k = 1; k <= 4; ++k)
        itemPlaces[k] = Gen.GetSprite(this, 2, kThings[k].placePicture, design(kThings[k].place));
    for (int k = 1; k <= kItems; ++k) {
        if (!itemPlaces[k]) continue;
        // A hidden place still serves as the drop target in touchMoved and as the end of the hint
        // in AllTouchSet.
        itemPlaces[k]->setVisible(false);
        itemPlaces[k]->setName(numbered("itemPlaces%d", k));
    }
    // The frame on the floor lies under everything else that is scattered.
    roomItems[4] = Gen.GetSprite(this, 2, kThings[4].floorPicture, design(kThings[4].liesAt));

    // `picture` and `name` are patterns filled with n: for n = 3 the rubbish loads V1Dust_3.png,
    // is named dusts3 and lies at row 3 of its positions.
    auto scatter = [this](pd::Sprite** sprites, int count, const char* picture, const Vec2* positions,
                          const char* name) {
        for (int n = 1; n <= count; ++n) {
            sprites[n] = Gen.GetSprite(this, 2, numbered(picture, n), kParked);
            if (!sprites[n]) continue;
            sprites[n]->setPosition(design(positions[n]));
            sprites[n]->setName(numbered(name, n));
        }
    };
    scatter(dusts, kDusts, "V1Dust_%d.png", kDustPositions, "dusts%d");
    scatter(dirts, kDirts, "V1Dirt_%d.png", kDirtPositions, "dirts%d");
    scatter(clothes, kClothes, "V1Cloth_%d.png", kClothPositions, "clothes%d");

    // Number 4, the frame, is left out because it was made above; making it again would leave a
    // second frame on the floor.
    for (int k : {1, 2, 3, 5})
        roomItems[k] = Gen.GetSprite(this, 2, kThings[k].floorPicture, design(kThings[k].liesAt));
    for (int k = 1; k <= kItems; ++k) {
        if (roomItems[k]) roomItems[k]->setName(numbered("roomItems%d", k));
    }

    // Made without a picture; pickUp gives it one each time something is lifted.
    dragSprite = Gen.GetSprite(this, 2, design(kDragSpriteStart));
    if (dragSprite) dragSprite->setName("dragSprite");
}

void View1::buildBinAndBasket() {
    // Back and front are separate children of the layer, not parent and child, so that fallInto
    // can draw the carried sprite between them. The price is that both must be given matching
    // moves whenever the container travels.
    auto container = [this](const char* back, const char* shadow, const char* front, Vec2 at, pd::Sprite*& backSprite,
                            pd::Sprite*& frontSprite, const char* name) {
        backSprite = Gen.GetSprite(this, 2, back, design(at));
        if (backSprite) {
            backSprite->setName(name);
            Gen.GetSprite(backSprite, 0, shadow, Gen.GetCenter(backSprite), kShadowZ);
        }
        frontSprite = Gen.GetSprite(this, 2, front, design(at), kFrontZ);
        if (frontSprite) frontSprite->setName(std::string(name) + "Front");
    };
    container("V1BinB.png", "V1BinS.png", "V1BinF.png", kBinStart, bin, binFront, "bin");
    container("V1BaskB.png", "V1BaskS.png", "V1BaskF.png", kBasketStart, basket, basketFront, "basket");
    // The folded clothes are children of the basket, so without it there is nothing to hang them
    // on; allBuilt then reports the failure.
    if (!basket) return;
    for (int j = 1; j <= kClothes; ++j) {
        // These positions are in the basket's own space, hence no design(). Being its children,
        // the clothes leave with the basket when it is carried away.
        basketClothes[j] = Gen.GetSprite(basket, 0, numbered("V1Cloth_%d.png", j), kBasketClothPositions[j], 0);
        if (!basketClothes[j]) continue;
        basketClothes[j]->setVisible(false);
        basketClothes[j]->setName(numbered("basketClothes%d", j));
    }
}

void View1::buildMopAndBar() {
    mop = Gen.GetSprite(this, 2, "V1Mop.png", design(kMopStart));
    if (mop) {
        mop->setName("mop");
        Gen.GetSprite(mop, 0, "V1MopS.png", Gen.GetCenter(mop), kShadowZ);
    }
    // Starts at its raised position and slides in later. The bar is its child, so moving the
    // holder moves both.
    progressHolder = Gen.GetSprite(this, 2, "V1ProgP.png", design(kBarUp), kBarZ);
    if (progressHolder) {
        progressHolder->setName("progressHolder");
        progressBar = Gen.GetHorizontalProgress(progressHolder, 0, "V1ProgB.png", kBarInHolder);
        if (progressBar) progressBar->setName("progressBar");
    }
}

void View1::startEntrances() {
    if (progressHolder)
        progressHolder->runAction(slideLater(0.7f, "inout2.mp3", design(kBarPlace), 0.8f, Ease::BackOut));
    // Both halves get the same wait, time and easing so that they travel as one. The sound is left
    // to the bar above, so it plays once.
    for (pd::Sprite* part : {bin, binFront}) {
        if (part) part->runAction(slideLater(0.7f, nullptr, design(kBinPlace), 0.8f, Ease::BackOut));
    }
}

// --- Hints -----------------------------------------------------------------------------------

void View1::AllTouchSet(float dt) {
    (void)dt;
    // Returns the lowest number not yet done, or 0 when none is left, which the callers' `if`
    // takes as no hint. With 1 and 2 done it returns 3.
    auto firstUndone = [](const int* done, int count) {
        for (int n = 1; n <= count; ++n) {
            if (done[n] == 0) return n;
        }
        return 0;
    };
    // Reached after the delay given to scheduleAllTouchSet; it opens the scene for touches again
    // and hints at what the current stage still needs.
    switch (stage) {
        case kStageRubbish: {
            isTouchLocked = false;
            if (const int i = firstUndone(dustDone, kDusts)) {
                Gen.SetMoveInstruction(this, dusts[i]->getPosition(), dropZone->getPosition(), 0.0f);
            }
            break;
        }
        case kStageClothes: {
            isTouchLocked = false;
            // dropZone is the same node as in the rubbish stage; dropRubbish has moved it to the
            // basket.
            if (const int j = firstUndone(clothDone, kClothes)) {
                Gen.SetMoveInstruction(this, clothes[j]->getPosition(), dropZone->getPosition(), 0.0f);
            }
            break;
        }
        case kStageThings: {
            isTouchLocked = false;
            if (const int k = firstUndone(itemDone, kItems)) {
                Gen.SetMoveInstruction(this, roomItems[k]->getPosition(), itemPlaces[k]->getPosition(), 0.0f);
            }
            break;
        }
        case kStageMop:
            isTouchLocked = false;
            pointAtStains();
            break;
        default: break;
    }
}

void View1::pointAtStains() {
    // Up to four stain hints can be showing, one per stain, so the clear is repeated four times
    // before the remaining ones are set anew.
    for (int i = 0; i < 4; ++i) Gen.ClearInstruction(this);
    for (int n = 1; n <= kDirts; ++n) {
        if (dirtDone[n] == 0 && dirts[n]) Gen.SetJumpInstruction(this, dirts[n]->getPosition(), 0.0f);
    }
}

// --- Touches ---------------------------------------------------------------------------------

void View1::touchBegan(Vec2 p) {
    // The mop answers once all five things are in place. Taking it sets the lock, which makes the
    // loops below skip everything, so one touch never lifts two things.
    if (inside(mop, p) && !isTouchLocked && itemCount == kItems) {
        isTouchLocked = true;
        reorderChild(mop, kCarriedZ);
        mop->setPosition(p);
        draggingMop = true;  // the jump hints over the stains stay while mopping
    }
    for (int i = 1; i <= kDusts; ++i) {
        // Where bits overlap, the lowest number wins, because pickUp sets the lock that this test
        // reads. The visibility test leaves out bits already binned, which stay hidden.
        if (inside(dusts[i], p) && dusts[i]->isVisible() && !isTouchLocked) {
            pickUp(dusts[i], numbered("V1Dust_%d.png", i), i, p);
            draggingDust = true;
        }
    }
    for (int j = 1; j <= kClothes; ++j) {
        // The counts keep the stages in order: clothes wait for all the rubbish, and things wait
        // for all the clothes.
        if (inside(clothes[j], p) && clothes[j]->isVisible() && !isTouchLocked && dustCount == kDusts) {
            pickUp(clothes[j], numbered("V1Cloth_%d.png", j), j, p);
            draggingCloth = true;
        }
    }
    for (int k = 1; k <= kItems; ++k) {
        if (inside(roomItems[k], p) && roomItems[k]->isVisible() && !isTouchLocked && clothCount == kClothes) {
            pickUp(roomItems[k], kThings[k].carriedPicture, k, p);
            draggingItem = true;
        }
    }
    if (!draggingMop && !draggingDust && !draggingCloth && !draggingItem) letPuppyAnswer(puppy, p);
}

void View1::pickUp(pd::Sprite* item, const std::string& picture, int tag, Vec2 p) {
    playSound("Click1.mp3");
    Gen.ClearInstruction(this);
    isTouchLocked = true;
    item->setVisible(false);
    dragSprite->setTexture(picture);
    dragSprite->setPosition(p);
    reorderChild(dragSprite, kCarriedZ);
    // The tag is the only record of which item is carried; moving, releasing and dropping all read
    // it back as an array index.
    dragSprite->setTag(tag);
}

void View1::touchMoved(Vec2 p) {
    // The drop happens as soon as the target is met, without waiting for the finger to lift. The
    // drop methods clear their dragging flag, so the rest of the same touch moves nothing.
    if (draggingDust) {
        dragSprite->setPosition(p);
        if (meets(dragSprite, dropZone)) dropRubbish();
    } else if (draggingCloth) {
        dragSprite->setPosition(p);
        if (meets(dragSprite, dropZone)) dropCloth();
    } else if (draggingItem) {
        dragSprite->setPosition(p);
        const int k = dragSprite->getTag();
        // Slot 0 is null and higher numbers lie outside the array, so the tag is checked before it
        // is used as an index.
        if (k >= 1 && k <= kItems && meets(dragSprite, itemPlaces[k])) dropThing();
    } else if (draggingMop) {
        mopAt(p);
    }
}

void View1::touchEnded(Vec2 p) {
    (void)p;
    // A flag still set here means that the target was not reached, so the item flies back and
    // nothing is counted.
    const int tag = dragSprite ? dragSprite->getTag() : 0;
    if (draggingDust) {
        draggingDust = false;
        if (tag >= 1 && tag <= kDusts) landCarried(dragSprite, dusts[tag], 0.7f);
        stage = kStageRubbish;
    } else if (draggingCloth) {
        draggingCloth = false;
        if (tag >= 1 && tag <= kClothes) landCarried(dragSprite, clothes[tag], 0.7f);
        stage = kStageClothes;
    } else if (draggingItem) {
        draggingItem = false;
        if (tag >= 1 && tag <= kItems) landCarried(dragSprite, roomItems[tag], 0.7f);
        stage = kStageThings;
    } else if (draggingMop) {
        mopSound.stop();
        draggingMop = false;
        // The mop goes back to its resting place, while the stains keep the opacity they have been
        // worn down to.
        mop->runAction(pd::MoveTo::create(0.7f, design(kMopPlace)));
        stage = kStageMop;
    } else {
        // Also taken after a successful drop, which has cleared its flag and scheduled its own
        // re-arming; a second one here could unlock the scene too early.
        return;
    }
    // Matches the 0.7 seconds of the flight back, so touches open again as the item arrives.
    scheduleAllTouchSet(0.7f);
}

// --- Drops -----------------------------------------------------------------------------------

void View1::addProgress(double step) {
    // Rounding in the steps does not carry through to the end, because the last success of a stage
    // sets the bar to exactly 100.
    progressBar->setPercentage(static_cast<float>(static_cast<double>(progressBar->getPercentage()) + step));
}

void View1::changeBarStage(float wait) {
    // The bar is emptied while it is up, between leaving and returning. The whole change takes
    // `wait` plus one second: with 1.5 it is back at 2.5, just when openStage's callers let
    // touches in again.
    progressHolder->runAction(
        pd::Sequence::create({slideLater(wait, nullptr, design(kBarUp), 0.5f, Ease::BackIn),
                              call([this] { progressBar->setPercentage(0.0f); }),
                              slideLater(0.0f, nullptr, design(kBarPlace), 0.5f, Ease::BackOut)}));
}

void View1::dropRubbish() {
    draggingDust = false;
    const int i = dragSprite->getTag();
    if (i >= 1 && i <= kDusts) dustDone[i] = 1;
    // The bit seems to fall into the bin, spinning and shrinking behind its front.
    fallInto(kBinFallStart, kBinFall, kBinFallShrink);
    // One second is the length of fallInto, half to reach the opening and half to drop, so the
    // sparkle comes as the bit lands.
    celebrate(backgroundRoom, 1.0f, "SPar5.plist", [this] { return bin->getPosition(); });
    if (!countSuccess(dustCount, kDusts, kStageRubbish, 1.0f)) return;

    // The bin is full: it leaves and the basket comes in for the clothes.
    dropZone->setPosition(design(kBasketZone));
    for (pd::Sprite* part : {bin, binFront})
        part->runAction(slideLater(1.5f, nullptr, design(kBinGone), 0.5f, Ease::BackIn));
    // Arrives at 1.8 + 0.7 = 2.5 seconds, the moment the clothes stage is armed. The bin has left
    // by 2.0.
    basket->runAction(slideLater(1.8f, "inout2.mp3", design(kBasketPlace), 0.7f, Ease::BackOut));
    basketFront->runAction(slideLater(1.8f, nullptr, design(kBasketPlace), 0.7f, Ease::BackOut));
    openStage(kStageClothes, "DogBark_1.mp3", 1.5f, 2.5f);
}

void View1::dropCloth() {
    draggingCloth = false;
    const int j = dragSprite->getTag();
    if (j >= 1 && j <= kClothes) {
        clothDone[j] = 1;
        // The copy in the basket appears after one second, when the carried cloth has finished
        // falling and is parked away.
        if (basketClothes[j]) basketClothes[j]->runAction(showAfter(1.0f));
    }
    fallInto(kBasketFallStart, kBasketFall, kBasketFallShrink);
    celebrate(backgroundRoom, 1.0f, "SPar5.plist", [this] { return basket->getPosition(); });
    if (!countSuccess(clothCount, kClothes, kStageClothes, 1.0f)) return;

    // The basket is full and is carried away; the things come next.
    dropZone->setPosition(design(kBasketZone));
    // Gone by 2.0 + 0.5 = 2.5 seconds, as the things stage opens.
    basket->runAction(slideLater(2.0f, nullptr, design(kBasketGone), 0.5f, Ease::BackIn));
    basketFront->runAction(slideLater(2.0f, "inout2.mp3", design(kBasketGone), 0.5f, Ease::BackIn));
    openStage(kStageThings, "DogBark_2.mp3", 1.5f, 2.5f);
}

void View1::dropThing() {
    draggingItem = false;
    const int k = dragSprite->getTag();
    // A tag outside 1 to 5 has no place to land on, so nothing is counted.
    if (k < 1 || k > kItems) return;
    itemDone[k] = 1;
    landCarried(dragSprite, itemPlaces[k], 0.5f);
    celebrate(backgroundRoom, 0.5f, "SPar5.plist", [this] {
        // The tag is read when the function runs, and place 1 stands in for a number out of range
        // so that the index stays valid.
        const int tag = dragSprite->getTag();
        return itemPlaces[tag >= 1 && tag <= kItems ? tag : 1]->getPosition();
    });
    if (!countSuccess(itemCount, kItems, kStageThings, 0.5f)) return;

    // Everything is in its place: the mop comes in for the stains.
    mop->runAction(slideLater(0.5f, "inout2.mp3", design(kMopPlace), 0.5f, Ease::BackIn));
    openStage(kStageMop, "DogBark_1.mp3", 0.5f, 1.5f);
}

void View1::fallInto(Vec2 start, float drop, float shrinkTo) {
    // `drop` is in design units, so it is scaled here; MoveBy works in the layer's own.
    pd::FiniteTimeAction* sink = pd::MoveBy::create(0.5f, Vec2{0.0f, drop * SCALE_RATIO_Y});
    pd::FiniteTimeAction* turn = pd::RotateBy::create(0.5f, 360.0f);
    pd::FiniteTimeAction* fall =
        shrinkTo > 0.0f ? pd::Spawn::create({sink, turn, pd::ScaleTo::create(0.5f, shrinkTo * SCALE_RATIO)})
                        : pd::Spawn::create({sink, turn});
    // The order is what makes the trick work: the sprite goes above the opening, changes z so that
    // the container's front covers it, and then falls. Afterwards it is parked and its scale
    // restored, because pickUp sets picture, place and z but not scale.
    dragSprite->runAction(pd::Sequence::create({pd::MoveTo::create(0.5f, design(start)),
                                                call([this] { reorderChild(dragSprite, kInsideZ); }), fall,
                                                pd::Place::create(kParked), pd::ScaleTo::create(0.0f, SCALE_RATIO)}));
}

bool View1::countSuccess(int& count, int total, int stageNow, float rearm) {
    // Counts first, then compares: of nine bits, the first eight step the bar and re-arm the
    // stage, and the ninth falls through. On true nothing has been re-armed, so the caller must
    // open the next stage or the scene stays locked.
    if (++count < total) {
        addProgress(kBarStep[stageNow]);
        stage = stageNow;
        scheduleAllTouchSet(rearm);
        return false;
    }
    progressBar->setPercentage(100.0f);
    return true;
}

void View1::openStage(int next, const char* bark, float barWait, float rearm) {
    playSound(bark);
    changeBarStage(barWait);
    // Set before the delay runs out, since AllTouchSet chooses its hint by it.
    stage = next;
    scheduleAllTouchSet(rearm);
}

// --- Mopping ---------------------------------------------------------------------------------

void View1::mopAt(Vec2 p) {
    mop->setPosition(p);
    // The mop is held at its own position, while the cleaning is done by its head, so the sensor
    // sits at the head's scaled offset from the finger.
    mopSensor->setPosition(p.x - kMopHead.x * SCALE_RATIO_X, p.y - kMopHead.y * SCALE_RATIO_Y);
    for (int n = 1; n <= kDirts; ++n) {
        if (!draggingMop) return;  // the room became tidy earlier in this event
        if (dirtDone[n] != 0 || !meets(mopSensor, dirts[n])) continue;
        mopSound.start("mopsound.mp3");
        const int opacity = dirts[n]->getOpacity();
        // From a full 255 a stain loses 5 per move event, down to 25 and then 20; the next event
        // finds 20 not above 24 and clears it, 48 events in all. The subtraction never goes below
        // zero, as it starts from at least 25.
        if (opacity > kDirtGone) {
            dirts[n]->setOpacity(static_cast<uint8_t>(opacity - kDirtStep));
            continue;
        }
        dirts[n]->setOpacity(0);
        // Marked before pointAtStains, which would otherwise set a hint over the stain just
        // removed.
        dirtDone[n] = 1;
        pointAtStains();
        ++moppedCount;
        if (moppedCount < kDirts) {
            addProgress(kBarStep[kStageMop]);
            // Kept in a member for the sparkle's position function, which looks the stain up when
            // it is called.
            lastMoppedDirt = n;
            celebrate(backgroundRoom, 0.0f, "SPar5.plist", [this] { return dirts[lastMoppedDirt]->getPosition(); });
        } else {
            roomIsTidy();
        }
    }
}

void View1::roomIsTidy() {
    playSound("DogBark_2.mp3");
    mopSound.stop();
    progressBar->setPercentage(100.0f);
    // Ends the mopping in the middle of the touch: mopAt's loop stops at its check, and touchEnded
    // finds no flag and so does not re-arm the scene.
    draggingMop = false;
    // Slides out sideways from wherever the finger left it: x returns to the start and y is kept,
    // so x is scaled by hand instead of through design().
    mop->runAction(pd::MoveTo::create(0.7f, Vec2{kMopStart.x * SCALE_RATIO_X, mop->getPositionY()}));
    // Unlike changeBarStage, this leaves the bar up, as no stage follows.
    progressHolder->runAction(pd::Sequence::create({pd::DelayTime::create(0.5f),
                                                    pd::EaseBackIn::create(pd::MoveTo::create(0.5f, design(kBarUp))),
                                                    call([this] { progressBar->setPercentage(0.0f); })}));
    // The scene stays locked from here on: only the head-up buttons answer.
    celebrate(
        backgroundRoom, 0.5f, "PSFullSPar.plist", [this] { return backgroundRoom->getPosition(); },
        [this] { revealNextButton(0.5f); });
}
