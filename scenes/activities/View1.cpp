#include "scenes/activities/View1.h"

#include <iterator>
#include <string>

#include "app/Globals.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "kit/GeneratorClass.h"

using pd::Vec2;

namespace {

// How this scene's frame differs from the others'.
constexpr ActivitySettings kSettings{
    1.5f,                                              // first hint, seconds after creation
    {1090.0f, 690.0f},                                 // home button, top right
    6,                                                 // z of the home and next buttons
    ActivitySettings::HomeAction::LeavePopup,          // home asks before leaving
    ActivitySettings::NextRoute::Transit, 3, nullptr,  // next: the feeding scene through the transit screen
    1.0f,                                              // fade into the transit screen, seconds
    {1100.0f, 515.0f},                                 // where the tapped next button goes
    ActivitySettings::BackKey::LeavePopup,             // the back key asks too
    ActivitySettings::Cover::Nothing,                  // the room pictures are wide enough
};

// --- Layout (design units) -------------------------------------------------------------------

/// A full-screen picture of the room, or a cloud that drifts to `driftTo` and back to
/// `driftBack` in 10 s each with a 1 s rest, forever.
struct RoomRow {
    const char* name;
    const char* picture;
    Vec2 position;
    bool drifts;
    Vec2 driftTo;
    Vec2 driftBack;
};
constexpr RoomRow kRoom[] = {
    {"sky", "V1BGB1.png", {512, 384}, false, {}, {}},                          // the sky behind the window
    {"cloud1", "V1BGC1.png", {1100, 580}, true, {600, 635}, {1100, 600}},     // swings lower after its first trip
    {"cloud2", "V1BGC2.png", {1100, 640}, true, {680, 655}, {1100, 640}},     // the high cloud
    {"cloud3", "V1BGC3.png", {890, 580}, true, {625, 615}, {890, 580}},       // the small near cloud
    {"hills", "V1BGB2.png", {512, 384}, false, {}, {}},                        // the hills in the window
    {"backgroundRoom", "V1BG.png", {512, 384}, false, {}, {}},                 // the room: wall, floor, bed, shelf
};

constexpr Vec2 kMopSensorStart{511112, 384111};  // far away until the mop is carried
constexpr Vec2 kBinZone{930, 260};               // over the bin's opening
constexpr Vec2 kBasketZone{200, 105};            // over the basket's opening
constexpr float kMopSensorScale = 0.3f;          // times the average ratio
constexpr float kDropZoneScale = 3.0f;           // times the average ratio
constexpr Vec2 kMopHead{75, 125};                // from the finger down-left to the mop's head

/// The puppy in its corner and the slots that would show dirt on it: this room's puppy is clean.
constexpr Vec2 kPuppyPosition{365, 190};
constexpr float kPuppyScale = 0.25f;
constexpr const char* kCleanPuppySlots[] = {
    "dirt1", "dirt2", "dirt3", "dirt4", "dirt5", "hair-ball2", "hair-ball3", "hair-ball4",
    "hair-ball", "dust", "leaf", "leaf2", "leaf3", "teeth  dirt",
};

/// A thing to put away: as it lies on the floor, as it looks in its place, and as the finger
/// carries it (the look of the place, except the pillow, which keeps its own).
struct ThingRow {
    const char* floorPicture;
    Vec2 liesAt;
    const char* placePicture;
    Vec2 place;
    const char* carriedPicture;
};
constexpr ThingRow kThings[View1::kItems + 1] = {
    {},                                                                                // numbers start at 1
    {"V1BallP.png", {155, 250}, "V1UBall.png", {153, 603}, "V1UBall.png"},            // 1 ball, onto the shelf
    {"V1CupP.png", {935, 370}, "V1UCup.png", {202, 629}, "V1UCup.png"},               // 2 cup, beside the ball
    {"V1UBook.png", {709, 377}, "V1BookP.png", {214, 493}, "V1BookP.png"},            // 3 book, into the shelf
    {"V1FrameP.png", {82, 287}, "V1FrameU.png", {341, 578}, "V1FrameU.png"},          // 4 picture frame, on its nail
    {"V1Pillow.png", {735, 155}, "V1PillowB.png", {430, 395}, "V1Pillow.png"},        // 5 pillow, onto the bed
};

constexpr Vec2 kDustPositions[View1::kDusts + 1] = {
    {},          // numbers start at 1
    {99, 233},   // 1 by the frame on the floor
    {744, 258},  // 2 in front of the bed
    {761, 413},  // 3 under the bed's foot
    {657, 211},  // 4 behind the pillow
    {837, 384},  // 5 at the bed's foot
    {817, 62},   // 6 lower right
    {516, 327},  // 7 under the bed
    {588, 130},  // 8 on the rug
    {363, 127},  // 9 by the puppy
};

constexpr Vec2 kDirtPositions[View1::kDirts + 1] = {
    {},          // numbers start at 1
    {468, 172},  // 1 on the rug
    {647, 63},   // 2 front right
    {242, 125},  // 3 left of the puppy
    {453, 52},   // 4 front middle
};

constexpr Vec2 kClothPositions[View1::kClothes + 1] = {
    {},          // numbers start at 1
    {648, 390},  // 1 on the bed
    {614, 312},  // 2 at the bedside
    {84, 364},   // 3 by the left wall
    {468, 380},  // 4 at the bed's head
    {784, 358},  // 5 at the bed's foot
    {583, 418},  // 6 on the blanket
    {193, 289},  // 7 under the shelf
    {539, 361},  // 8 under the blanket's edge
};

/// Where each cloth lies inside the basket, in the basket's own unscaled space.
constexpr Vec2 kBasketClothPositions[View1::kClothes + 1] = {
    {},          // numbers start at 1
    {63, 58},    // 1 low left
    {102, 59},   // 2 low middle
    {113, 61},   // 3 low middle
    {131, 73},   // 4 right
    {81, 69},    // 5 left
    {107, 83},   // 6 top middle
    {131, 86},   // 7 top right
    {71, 90},    // 8 top left
};

constexpr Vec2 kBinStart{1250, 175};      // beyond the right edge until the bin slides in
constexpr Vec2 kBinPlace{930, 175};
constexpr Vec2 kBinGone{1300, 175};
constexpr Vec2 kBasketStart{-250, 80};    // beyond the left edge until the rubbish is done
constexpr Vec2 kBasketPlace{200, 80};
constexpr Vec2 kBasketGone{-250, 100};
constexpr Vec2 kMopStart{1300, 275};      // beyond the right edge until the things are put away
constexpr Vec2 kMopPlace{850, 275};
constexpr Vec2 kBarUp{620, 850};          // above the top edge
constexpr Vec2 kBarPlace{620, 600};
constexpr Vec2 kBarInHolder{161, 43};     // in the holder's own space
constexpr Vec2 kDragSpriteStart{73115, 151115};

constexpr Vec2 kBinFallStart{930, 330};   // the rubbish falls from here into the bin
constexpr float kBinFall = -200.0f;
constexpr Vec2 kBasketFallStart{200, 230};
constexpr float kBasketFall = -170.0f;

constexpr int kCarriedZ = 10;             // the carried thing above everything on the floor
constexpr int kInsideZ = 1;               // between a container's back (z 0) and its front (z 2)
constexpr int kFrontZ = 2;
constexpr int kBarZ = 5;
constexpr int kSensorZ = 200;
constexpr int kShadowZ = -1;
constexpr int kLayerTag = 1000;

/// Success steps of the bar per stage, in percent (the last success of a stage sets 100).
constexpr double kBarStep[] = {11.12, 12.5, 20.0, 25.0};

/// `pattern` with its "%d" filled with n.
std::string numbered(const std::string& pattern, int n) {
    std::string name = pattern;
    const size_t at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(n));
    return name;
}

pd::FiniteTimeAction* call(std::function<void()> f) { return pd::CallFunc::create(std::move(f)); }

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

bool View1::buildScene() {
    buildRoom();
    buildHeadUpButtons();
    buildSensors();
    buildPuppy();
    buildFloor();
    buildBinAndBasket();
    buildMopAndBar();
    startEntrances();
    return backgroundRoom && dragSprite && dropZone && mopSensor && progressBar && mop && bin && basket;
}

void View1::buildRoom() {
    for (const RoomRow& row : kRoom) {
        pd::Sprite* sprite = Gen.GetSprite(this, 2, row.picture, design(row.position));
        if (!sprite) continue;
        sprite->setName(row.name);
        if (row.drifts) {
            sprite->runAction(pd::RepeatForever::create(pd::Sequence::create(
                {pd::MoveTo::create(10.0f, design(row.driftTo)), pd::MoveTo::create(10.0f, design(row.driftBack)),
                 pd::DelayTime::create(1.0f)})));
        }
        backgroundRoom = sprite;  // the last row is the room itself
    }
    background = backgroundRoom;
}

void View1::buildSensors() {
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

    puppy = pd::SkeletonNode::createWithFiles("Puppy.json", "Puppy.atlas", 1.0f);
    if (puppy) {
        puppy->setScale(kPuppyScale * SCALE_RATIO_X, kPuppyScale * SCALE_RATIO_Y);
        puppy->setPosition(design(kPuppyPosition));
        addChild(puppy, 0);
        puppy->setName("puppy");
        puppy->setAnimation(0, "Idle_EB", true);
        for (const char* slot : kCleanPuppySlots) puppy->setSlotAlpha(puppy->findSlot(slot), 0.0f);
    }
}

void View1::buildFloor() {
    for (int k = 1; k <= 4; ++k) itemPlaces[k] = Gen.GetSprite(this, 2, kThings[k].placePicture, design(kThings[k].place));
    for (int k = 1; k <= kItems; ++k) {
        if (!itemPlaces[k]) continue;
        itemPlaces[k]->setVisible(false);
        itemPlaces[k]->setName(numbered("itemPlaces%d", k));
    }
    // The frame on the floor lies under everything else that is scattered.
    roomItems[4] = Gen.GetSprite(this, 2, kThings[4].floorPicture, design(kThings[4].liesAt));

    auto scatter = [this](pd::Sprite** sprites, int count, const char* picture, const Vec2* positions, const char* name) {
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

    for (int k : {1, 2, 3, 5}) roomItems[k] = Gen.GetSprite(this, 2, kThings[k].floorPicture, design(kThings[k].liesAt));
    for (int k = 1; k <= kItems; ++k) {
        if (roomItems[k]) roomItems[k]->setName(numbered("roomItems%d", k));
    }

    dragSprite = Gen.GetSprite(this, 2, design(kDragSpriteStart));
    if (dragSprite) dragSprite->setName("dragSprite");
}

void View1::buildBinAndBasket() {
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
    if (!basket) return;
    for (int j = 1; j <= kClothes; ++j) {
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
    progressHolder = Gen.GetSprite(this, 2, "V1ProgP.png", design(kBarUp), kBarZ);
    if (progressHolder) {
        progressHolder->setName("progressHolder");
        progressBar = Gen.GetHorizontalProgress(progressHolder, 0, "V1ProgB.png", kBarInHolder);
        if (progressBar) progressBar->setName("progressBar");
    }
}

void View1::startEntrances() {
    if (progressHolder) {
        progressHolder->runAction(pd::Sequence::create(
            {pd::DelayTime::create(0.7f), call([] { playSound("inout2.mp3"); }),
             pd::EaseBackOut::create(pd::MoveTo::create(0.8f, design(kBarPlace)))}));
    }
    for (pd::Sprite* part : {bin, binFront}) {
        if (!part) continue;
        part->runAction(pd::Sequence::create(
            {pd::DelayTime::create(0.7f), pd::EaseBackOut::create(pd::MoveTo::create(0.8f, design(kBinPlace)))}));
    }
}

// --- Hints -----------------------------------------------------------------------------------

void View1::AllTouchSet(float dt) {
    (void)dt;
    auto firstUndone = [](const int* done, int count) {
        for (int n = 1; n <= count; ++n) {
            if (done[n] == 0) return n;
        }
        return 0;
    };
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
        default:
            break;
    }
}

void View1::pointAtStains() {
    for (int i = 0; i < 4; ++i) Gen.ClearInstruction(this);
    for (int n = 1; n <= kDirts; ++n) {
        if (dirtDone[n] == 0 && dirts[n]) Gen.SetJumpInstruction(this, dirts[n]->getPosition(), 0.0f);
    }
}

// --- Touches ---------------------------------------------------------------------------------

namespace {

bool inside(const pd::Node* node, Vec2 p) { return node && node->getBoundingBox().containsPoint(p); }

bool meets(const pd::Node* a, const pd::Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

}  // namespace

void View1::touchBegan(Vec2 p) {
    if (inside(mop, p) && !isTouchLocked && itemCount == kItems) {
        isTouchLocked = true;
        reorderChild(mop, kCarriedZ);
        mop->setPosition(p);
        draggingMop = true;  // the jump hints over the stains stay while mopping
    }
    for (int i = 1; i <= kDusts; ++i) {
        if (inside(dusts[i], p) && dusts[i]->isVisible() && !isTouchLocked) {
            pickUp(dusts[i], numbered("V1Dust_%d.png", i), i, p);
            draggingDust = true;
        }
    }
    for (int j = 1; j <= kClothes; ++j) {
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
}

void View1::pickUp(pd::Sprite* item, const std::string& picture, int tag, Vec2 p) {
    playSound("Click1.mp3");
    Gen.ClearInstruction(this);
    isTouchLocked = true;
    item->setVisible(false);
    dragSprite->setTexture(picture);
    dragSprite->setPosition(p);
    reorderChild(dragSprite, kCarriedZ);
    dragSprite->setTag(tag);
}

void View1::touchMoved(Vec2 p) {
    if (draggingDust) {
        dragSprite->setPosition(p);
        if (meets(dragSprite, dropZone)) dropRubbish();
    } else if (draggingCloth) {
        dragSprite->setPosition(p);
        if (meets(dragSprite, dropZone)) dropCloth();
    } else if (draggingItem) {
        dragSprite->setPosition(p);
        const int k = dragSprite->getTag();
        if (k >= 1 && k <= kItems && meets(dragSprite, itemPlaces[k])) dropThing();
    } else if (draggingMop) {
        mopAt(p);
    }
}

void View1::touchEnded(Vec2 p) {
    (void)p;
    const int tag = dragSprite ? dragSprite->getTag() : 0;
    if (draggingDust) {
        draggingDust = false;
        if (tag >= 1 && tag <= kDusts) putBack(dusts[tag]);
        stage = kStageRubbish;
    } else if (draggingCloth) {
        draggingCloth = false;
        if (tag >= 1 && tag <= kClothes) putBack(clothes[tag]);
        stage = kStageClothes;
    } else if (draggingItem) {
        draggingItem = false;
        if (tag >= 1 && tag <= kItems) putBack(roomItems[tag]);
        stage = kStageThings;
    } else if (draggingMop) {
        stopMopSound();
        draggingMop = false;
        mop->runAction(pd::MoveTo::create(0.7f, design(kMopPlace)));
        stage = kStageMop;
    } else {
        return;
    }
    scheduleAllTouchSet(0.7f);
}

void View1::putBack(pd::Sprite* item) {
    if (!item) return;
    dragSprite->runAction(pd::Sequence::create({pd::MoveTo::create(0.7f, item->getPosition()), pd::Place::create(kParked)}));
    item->runAction(pd::Sequence::create({pd::DelayTime::create(0.7f), pd::Show::create()}));
}

// --- Drops -----------------------------------------------------------------------------------

void View1::addProgress(double step) {
    progressBar->setPercentage(static_cast<float>(static_cast<double>(progressBar->getPercentage()) + step));
}

void View1::changeBarStage(float wait) {
    progressHolder->runAction(pd::Sequence::create(
        {pd::DelayTime::create(wait), pd::EaseBackIn::create(pd::MoveTo::create(0.5f, design(kBarUp))),
         call([this] { progressBar->setPercentage(0.0f); }),
         pd::EaseBackOut::create(pd::MoveTo::create(0.5f, design(kBarPlace)))}));
}

void View1::dropRubbish() {
    draggingDust = false;
    const int i = dragSprite->getTag();
    if (i >= 1 && i <= kDusts) dustDone[i] = 1;

    // The bit seems to fall into the bin, spinning and shrinking behind its front.
    dragSprite->runAction(pd::Sequence::create(
        {pd::MoveTo::create(0.5f, design(kBinFallStart)), call([this] { reorderChild(dragSprite, kInsideZ); }),
         pd::Spawn::create({pd::MoveBy::create(0.5f, Vec2{0.0f, kBinFall * SCALE_RATIO_Y}),
                            pd::RotateBy::create(0.5f, 360.0f), pd::ScaleTo::create(0.5f, 0.5f * SCALE_RATIO)}),
         pd::Place::create(kParked), pd::ScaleTo::create(0.0f, SCALE_RATIO)}));
    celebrate(backgroundRoom, 1.0f, "SPar5.plist", [this] { return bin->getPosition(); });

    ++dustCount;
    if (dustCount < kDusts) {
        addProgress(kBarStep[kStageRubbish]);
        stage = kStageRubbish;
        scheduleAllTouchSet(1.0f);
        return;
    }
    // The bin is full: it leaves and the basket comes in for the clothes.
    playSound("DogBark_1.mp3");
    progressBar->setPercentage(100.0f);
    dropZone->setPosition(design(kBasketZone));
    for (pd::Sprite* part : {bin, binFront}) {
        part->runAction(pd::Sequence::create(
            {pd::DelayTime::create(1.5f), pd::EaseBackIn::create(pd::MoveTo::create(0.5f, design(kBinGone)))}));
    }
    basket->runAction(pd::Sequence::create({pd::DelayTime::create(1.8f), call([] { playSound("inout2.mp3"); }),
                                            pd::EaseBackOut::create(pd::MoveTo::create(0.7f, design(kBasketPlace)))}));
    basketFront->runAction(pd::Sequence::create(
        {pd::DelayTime::create(1.8f), pd::EaseBackOut::create(pd::MoveTo::create(0.7f, design(kBasketPlace)))}));
    changeBarStage(1.5f);
    stage = kStageClothes;
    scheduleAllTouchSet(2.5f);
}

void View1::dropCloth() {
    draggingCloth = false;
    const int j = dragSprite->getTag();
    if (j >= 1 && j <= kClothes) clothDone[j] = 1;

    dragSprite->runAction(pd::Sequence::create(
        {pd::MoveTo::create(0.5f, design(kBasketFallStart)), call([this] { reorderChild(dragSprite, kInsideZ); }),
         pd::Spawn::create({pd::MoveBy::create(0.5f, Vec2{0.0f, kBasketFall * SCALE_RATIO_Y}),
                            pd::RotateBy::create(0.5f, 360.0f)}),
         pd::Place::create(kParked), pd::ScaleTo::create(0.0f, SCALE_RATIO)}));
    if (j >= 1 && j <= kClothes && basketClothes[j]) {
        basketClothes[j]->runAction(pd::Sequence::create({pd::DelayTime::create(1.0f), pd::Show::create()}));
    }
    celebrate(backgroundRoom, 1.0f, "SPar5.plist", [this] { return basket->getPosition(); });

    ++clothCount;
    if (clothCount < kClothes) {
        addProgress(kBarStep[kStageClothes]);
        stage = kStageClothes;
        scheduleAllTouchSet(1.0f);
        return;
    }
    // The basket is full and is carried away; the things come next.
    playSound("DogBark_2.mp3");
    progressBar->setPercentage(100.0f);
    dropZone->setPosition(design(kBasketZone));
    basket->runAction(pd::Sequence::create(
        {pd::DelayTime::create(2.0f), pd::EaseBackIn::create(pd::MoveTo::create(0.5f, design(kBasketGone)))}));
    basketFront->runAction(pd::Sequence::create({pd::DelayTime::create(2.0f), call([] { playSound("inout2.mp3"); }),
                                                 pd::EaseBackIn::create(pd::MoveTo::create(0.5f, design(kBasketGone)))}));
    changeBarStage(1.5f);
    stage = kStageThings;
    scheduleAllTouchSet(2.5f);
}

void View1::dropThing() {
    draggingItem = false;
    const int k = dragSprite->getTag();
    if (k < 1 || k > kItems) return;
    itemDone[k] = 1;

    dragSprite->runAction(
        pd::Sequence::create({pd::MoveTo::create(0.5f, itemPlaces[k]->getPosition()), pd::Place::create(kParked)}));
    itemPlaces[k]->runAction(pd::Sequence::create({pd::DelayTime::create(0.5f), pd::Show::create()}));
    celebrate(backgroundRoom, 0.5f, "SPar5.plist", [this] {
        const int tag = dragSprite->getTag();
        return itemPlaces[tag >= 1 && tag <= kItems ? tag : 1]->getPosition();
    });

    ++itemCount;
    if (itemCount < kItems) {
        addProgress(kBarStep[kStageThings]);
        stage = kStageThings;
        scheduleAllTouchSet(0.5f);
        return;
    }
    // Everything is in its place: the mop comes in for the stains.
    playSound("DogBark_1.mp3");
    progressBar->setPercentage(100.0f);
    mop->runAction(pd::Sequence::create({pd::DelayTime::create(0.5f), call([] { playSound("inout2.mp3"); }),
                                         pd::EaseBackIn::create(pd::MoveTo::create(0.5f, design(kMopPlace)))}));
    changeBarStage(0.5f);
    stage = kStageMop;
    scheduleAllTouchSet(1.5f);
}

// --- Mopping ---------------------------------------------------------------------------------

void View1::mopAt(Vec2 p) {
    mop->setPosition(p);
    mopSensor->setPosition(p.x - kMopHead.x * SCALE_RATIO_X, p.y - kMopHead.y * SCALE_RATIO_Y);
    for (int n = 1; n <= kDirts; ++n) {
        if (!draggingMop) return;  // the room became tidy earlier in this event
        if (dirtDone[n] != 0 || !meets(mopSensor, dirts[n])) continue;
        if (MUSIC == 1 && mopSoundOn == 0) {
            mopSoundOn = 1;
            mopSoundId = pd::AudioEngine::instance().play2d("mopsound.mp3", true, 1.0f);
        }
        const int opacity = dirts[n]->getOpacity();
        if (opacity > kDirtGone) {
            dirts[n]->setOpacity(static_cast<uint8_t>(opacity - kDirtStep));
            continue;
        }
        dirts[n]->setOpacity(0);
        dirtDone[n] = 1;
        pointAtStains();
        ++moppedCount;
        if (moppedCount < kDirts) {
            addProgress(kBarStep[kStageMop]);
            lastMoppedDirt = n;
            celebrate(backgroundRoom, 0.0f, "SPar5.plist", [this] { return dirts[lastMoppedDirt]->getPosition(); });
        } else {
            roomIsTidy();
        }
    }
}

void View1::stopMopSound() {
    if (mopSoundOn != 1) return;
    pd::AudioEngine::instance().stop(mopSoundId);
    mopSoundOn = 0;
}

void View1::roomIsTidy() {
    playSound("DogBark_2.mp3");
    stopMopSound();
    progressBar->setPercentage(100.0f);
    draggingMop = false;
    mop->runAction(pd::MoveTo::create(0.7f, Vec2{kMopStart.x * SCALE_RATIO_X, mop->getPositionY()}));
    progressHolder->runAction(pd::Sequence::create(
        {pd::DelayTime::create(0.5f), pd::EaseBackIn::create(pd::MoveTo::create(0.5f, design(kBarUp))),
         call([this] { progressBar->setPercentage(0.0f); })}));
    // The scene stays locked from here on: only the head-up buttons answer.
    celebrate(backgroundRoom, 0.5f, "PSFullSPar.plist", [this] { return backgroundRoom->getPosition(); },
              [this] { revealNextButton(0.5f); });
}
