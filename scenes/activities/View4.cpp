#include "scenes/activities/View4.h"

#include <iterator>
#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/UiButton.h"
#include "host/Zentrova.h"
#include "kit/GeneratorClass.h"
#include "kit/PuppySlots.h"
#include "scenes/activities/DressUpUnlocks.h"
#include "scenes/activities/View4Layout.h"
#include "state/Globals.h"

using pd::Vec2;
using namespace View4Layout;

namespace {

// How this scene's frame differs from the others'.
constexpr ActivitySettings kSettings{
    1.2f,                                      // first hint: touches wait for the panels
    {960.0f, 690.0f},                          // home button, top right (plus the shift below)
    2,                                         // z of the home and next buttons
    ActivitySettings::HomeAction::LeavePopup,  // home asks before leaving
    ActivitySettings::NextRoute::Transit,
    6,
    nullptr,                                    // next: the photo studio through the transit screen
    0.5f,                                       // fade into the transit screen, seconds
    {1100.0f, 512.0f},                          // where the tapped next button goes
    ActivitySettings::BackKey::LeavePopup,      // the back key asks too
    ActivitySettings::Cover::BackgroundLayers,  // sky, house and garden are scaled to cover
    130.0f,                                     // the home button's unscaled shift, as the next button's
};

// One row per number, from 1 (row 0 is unused, as index 0 of the scene's arrays).
static_assert(std::size(kCategoryPlaces) == View4::kCategories + 1);
static_assert(std::size(kItemPlaces) == View4::kItems + 1);
static_assert(std::size(kWardrobe) == View4::kCategories + 1);
static_assert(std::size(kReactions) == 5);
static_assert(View4::kCategories == PuppySlots::kCategories && View4::kItems == PuppySlots::kItems);
static_assert(View4::kCategories == DressUpUnlocks::kCategories && View4::kItems == DressUpUnlocks::kItems);
static_assert(View4::kCategories == 2 * kPerPage);

/// `pattern` with its first "%d" filled with a and the second with b.
std::string numbered2(const std::string& pattern, int a, int b) {
    return ScreenKit::numbered(ScreenKit::numbered(pattern, a), b);
}

pd::FiniteTimeAction* call(std::function<void()> f) { return pd::CallFunc::create(std::move(f)); }

/// Shrinks a button away (it can no longer be hit once at scale 0).
pd::FiniteTimeAction* shrinkAway() { return pd::ScaleTo::create(kShrinkTime, 0.0f); }
/// Grows a button in after a short wait, overshooting a little.
pd::FiniteTimeAction* growIn() {
    return pd::Sequence::create(
        {pd::DelayTime::create(kGrowWait), pd::EaseBackOut::create(pd::ScaleTo::create(kGrowTime, 1.0f))});
}

void hide(pd::Sprite* badge) {
    if (!badge) return;
    badge->setOpacity(0);
    badge->setVisible(false);
}

}  // namespace

// --- Creation --------------------------------------------------------------------------------

View4::View4() : ActivityScene(kSettings) {}

View4::~View4() {
    // The bridge does not own its listener: never leave it pointing at a destroyed scene. A
    // reward still to come goes to the keeper, which stores the unlock.
    if (zentrovaRewardListener == this) Zentrova::removeZentrovaRewardListener();
}

pd::Scene* View4::createScene() { return createSceneOf<View4>(); }

View4* View4::create() { return createOf<View4>(); }

bool View4::init() {
    if (!ActivityScene::init()) return false;
    setTag(kLayerTag);
    buildPopup();
    if (!popupBlocker || !videoPopup || !popupYesButton || !popupNoButton) {
        pd::log(pd::LogLevel::Error, "View4", "the video popup could not be built");
        return false;
    }
    applyUnlockState();
    return true;
}

bool View4::buildScene() {
    buildScenery();
    buildHeadUpButtons();
    buildPanels();
    buildPuppy();
    startEntrance();
    return allBuilt();
}

bool View4::allBuilt() const {
    // Play reaches every one of these without asking; a node the engine could not make (it
    // runs out of memory, never for a missing picture) fails the creation instead.
    bool built =
        backdrop && homeButton && nextButton && categoryPanel && itemPanel && pageDownArrow && pageUpArrow && puppy;
    for (int k = 1; k <= kCategories; ++k) {
        built = built && categoryButtons[k];
        for (int n = 1; n <= kItems; ++n) built = built && itemButtons[k][n] && lockBadges[k][n];
    }
    if (!built) pd::log(pd::LogLevel::Error, "View4", "the dress-up scene could not be built");
    return built;
}

void View4::buildScenery() {
    pd::SharedRandom& random = pd::SharedRandom::instance();
    for (const SceneryRow& row : kScenery) {
        pd::Sprite* sprite = Gen.GetSprite(this, 2, row.picture, design(row.position));
        if (!sprite) continue;
        sprite->setName(row.name);
        if (row.covers) addCoverLayer(sprite);
        switch (row.idle) {
            case Idle::None: break;
            case Idle::Sway: {
                sprite->setAnchorPoint({0.5f, 0.0f});
                // Drawn once per tree at creation, so each tree keeps its own rhythm.
                const float toLeft = static_cast<float>(random.uniformInt(kSwayShortest, kSwayLongest));
                const float toRight = static_cast<float>(random.uniformInt(kSwayShortest, kSwayLongest));
                const float upright = static_cast<float>(random.uniformInt(kSwayShortest, kSwayLongest));
                sprite->runAction(pd::RepeatForever::create(pd::Sequence::create(
                    {pd::RotateTo::create(toLeft, -kSwayDegrees), pd::RotateTo::create(toRight, kSwayDegrees),
                     pd::RotateTo::create(upright, 0.0f)})));
                break;
            }
            case Idle::Spin:
                sprite->runAction(pd::RepeatForever::create(pd::RotateBy::create(kSunTurn, 360.0f)));
                break;
            case Idle::Drift:
                sprite->runAction(pd::RepeatForever::create(pd::Sequence::create(
                    {pd::MoveTo::create(kCloudLeg, design(kCloudDrift)),
                     pd::MoveTo::create(kCloudLeg, design(kCloudBack)), pd::DelayTime::create(kCloudRest)})));
                break;
        }
        backdrop = sprite;  // the last row is the garden itself
    }
    background = backdrop;
}

void View4::buildPanels() {
    auto madeAt = [](float x) {
        return Vec2{x * SCALE_RATIO_X - kPanelSlide * SCALE_RATIO_X - kPanelShift, kPanelY * SCALE_RATIO_Y};
    };
    itemPanel = Gen.GetSprite(this, 2, "V4SPanel2.png", madeAt(kItemPanelX));
    categoryPanel = Gen.GetSprite(this, 2, "V4SPanel1.png", madeAt(kCategoryPanelX));
    if (!itemPanel || !categoryPanel) return;
    itemPanel->setName("itemPanel");
    categoryPanel->setName("categoryPanel");

    pageDownArrow = Gen.GetSprite(categoryPanel, 0, "V4SPNext.png", kPageDownArrow);
    pageUpArrow = Gen.GetSprite(categoryPanel, 0, "V4SPNext.png", kPageUpArrow);
    if (pageDownArrow) pageDownArrow->setName("pageDownArrow");
    if (pageUpArrow) {
        pageUpArrow->setName("pageUpArrow");
        pageUpArrow->setFlippedY(true);
        pageUpArrow->setOpacity(kDimmed);
    }

    for (int k = 1; k <= kCategories; ++k) {
        pd::Sprite* button = Gen.GetSprite(categoryPanel, 0, numbered("V4MainBtn_%d.png", k), kCategoryMadeAt);
        categoryButtons[k] = button;
        if (!button) continue;
        button->setPosition(kCategoryPlaces[k]);
        button->setName(numbered("categoryButtons%d", k));
        if (k > kPerPage) button->setScale(0.0f);  // the second page waits at zero size
    }
    for (int k = 1; k <= kCategories; ++k) {
        for (int n = 1; n <= kItems; ++n) {
            pd::Sprite* button = Gen.GetSprite(itemPanel, 0, numbered2("V4SBtn%d_%d.png", k, n), kItemPlaces[n]);
            itemButtons[k][n] = button;
            if (!button) continue;
            button->setName(numbered2("itemButtons%d_%d", k, n));
            if (k > 1) button->setScale(0.0f);  // only the dresses show at first
            lockBadges[k][n] = Gen.GetSprite(button, 0, "videoadbtn.png", Gen.GetCenter(button));
            if (lockBadges[k][n]) lockBadges[k][n]->setName(numbered2("lockBadges%d_%d", k, n));
        }
    }
}

void View4::buildPuppy() {
    if (pd::Sprite* carpet = Gen.GetSprite(this, 2, "V4Carpet.png", design(kCarpet), kCarpetZ))
        carpet->setName("carpet");
    puppy = pd::SkeletonNode::createWithFiles("PuppyD.json", "PuppyD.atlas", 1.0f);
    if (!puppy) return;
    puppy->setScale(SCALE_RATIO_X, SCALE_RATIO_Y);
    puppy->setPosition(design(kPuppy));
    addChild(puppy, 0);
    puppy->setName("puppy");
    puppy->setAnimation(0, "Idle_EB", true);
    // Undressed at every visit, whatever DecoItem still holds from the last one.
    PuppySlots::hideWardrobe(puppy);
}

void View4::startEntrance() {
    const Vec2 slide{kPanelSlide * SCALE_RATIO_X, 0.0f};
    if (categoryPanel) {
        categoryPanel->runAction(
            pd::Sequence::create({pd::DelayTime::create(kPanelWait), call([] { playSound("inout2.mp3"); }),
                                  pd::MoveBy::create(kPanelSlideTime, slide)}));
    }
    if (itemPanel) {
        itemPanel->runAction(
            pd::Sequence::create({pd::DelayTime::create(kPanelWait), pd::MoveBy::create(kPanelSlideTime, slide)}));
    }
}

void View4::buildPopup() {
    // The shade: a press zoom of 0 so it never grows, and no callback. Parked far out of view
    // until the popup opens; at the centre it swallows every touch the popup buttons leave.
    popupBlocker = pd::UiButton::create("backbglandscape.png", "", "");
    if (popupBlocker) {
        popupBlocker->setZoomScale(0.0f);
        popupBlocker->setPosition(kBlockerParked);
        popupBlocker->setOpacity(0);
        popupBlocker->setName("popupBlocker");
        addChild(popupBlocker, kPopupZ);
    }
    // Added after the shade, so its buttons lie above it.
    videoPopup = pd::Layer::create();
    if (!videoPopup) return;
    videoPopup->setScale(0.0f);
    videoPopup->setPosition({0.0f, 0.0f});
    videoPopup->setName("videoPopup");
    addChild(videoPopup, kPopupZ);
    if (pd::Sprite* picture = Gen.GetSprite(videoPopup, 0, "WVidAdPopup.png", kPopupPicture))
        picture->setName("popupPicture");

    auto button = [this](const char* picture, Vec2 at, int tag, const char* name) {
        pd::UiButton* made = pd::UiButton::create(picture, "", "");
        if (!made) return made;
        made->setPosition(at);
        made->setTag(tag);
        made->setName(name);
        made->addTouchEventListener([this](pd::Ref* sender, int type) { OnButtonClickVideoAd(sender, type); });
        videoPopup->addChild(made, 0);
        return made;
    };
    popupYesButton = button("WVidAdPopBtnY.png", kPopupYes, kYesTag, "popupYesButton");
    popupNoButton = button("WVidAdPopBtnN.png", kPopupNo, kNoTag, "popupNoButton");
    if (popupYesButton) {
        popupYesButton->runAction(pd::RepeatForever::create(pd::Sequence::create(
            {pd::ScaleTo::create(kYesPulse, kYesPulseScale), pd::ScaleTo::create(kYesPulse, 1.0f)})));
    }
}

void View4::applyUnlockState() {
    DressUpUnlocks::storeDefaults();
    for (int k = 1; k <= kCategories; ++k) {
        for (int n = 1; n <= kItems; ++n) {
            // Without a rewarded video to offer, nothing is locked during this visit (the store
            // keeps its zeros for a later one).
            if (!LockManage || DressUpUnlocks::isUnlocked(k, n)) hide(lockBadges[k][n]);
        }
    }
}

void View4::onEnter() {
    ActivityScene::onEnter();
    // A reward earned while the leave-level popup covered the scene was stored by the keeper.
    for (int k = 1; k <= kCategories; ++k) {
        bool whole = true;
        for (int n = 1; n <= kItems && whole; ++n) whole = DressUpUnlocks::isUnlocked(k, n);
        if (whole) unlockOnScreen(k);
    }
}

// --- Play ------------------------------------------------------------------------------------

void View4::AllTouchSet(float dt) {
    (void)dt;
    if (stage == 0) isTouchLocked = false;
}

void View4::touchBegan(Vec2 p) {
    // On its way out (the next button's fade) the wardrobe answers nothing: no choice to keep,
    // no video to ask for on behalf of a scene that is going.
    if (isLeaving()) return;
    // The panels' children are tested in the panels' own spaces.
    const Vec2 world = convertToWorldSpace(p);
    const Vec2 inCategories = categoryPanel->convertToNodeSpace(world);
    const Vec2 inItems = itemPanel->convertToNodeSpace(world);

    // A touch on any of the wardrobe's buttons is theirs, locked or not; elsewhere the puppy may
    // answer it.
    bool onButton = inside(pageDownArrow, inCategories) || inside(pageUpArrow, inCategories);
    for (int k = 1; k <= kCategories; ++k) {
        onButton = onButton || inside(categoryButtons[k], inCategories);
        for (int n = 1; n <= kItems; ++n) onButton = onButton || inside(itemButtons[k][n], inItems);
    }
    if (!onButton) letPuppyAnswer(puppy, p);

    // The arrows exclude each other (the frame has already answered its two buttons).
    if (inside(pageDownArrow, inCategories) && !isTouchLocked && pageDownArrow->getOpacity() == kLive) {
        turnPage(pageDownArrow, pageDownArrow, pageUpArrow, kPerPage + 1);
    } else if (inside(pageUpArrow, inCategories) && !isTouchLocked && pageUpArrow->getOpacity() == kLive) {
        turnPage(pageUpArrow, pageUpArrow, pageDownArrow, 1);
    }
    for (int k = 1; k <= kCategories; ++k) {
        if (inside(categoryButtons[k], inCategories) && !isTouchLocked) {
            playSound("hairclick.mp3");
            Gen.PressButtonC(categoryButtons[k], 1.0f);
            isTouchLocked = true;
            showCategory(k);
            scheduleAllTouchSet(kRearm);
        }
    }
    for (int k = 1; k <= kCategories; ++k) {
        for (int n = 1; n <= kItems; ++n) {
            if (!inside(itemButtons[k][n], inItems) || isTouchLocked) continue;
            rewardCategory = k;
            if (lockBadges[k][n]->isVisible()) {
                openPopup();  // leaves the scene unlocked: the popup's shade takes the touches now
            } else {
                chooseItem(k, n);
            }
        }
    }
}

void View4::turnPage(pd::Sprite* pressed, pd::Sprite* dimmed, pd::Sprite* lit, int showing) {
    playSound("Click1.mp3");
    Gen.PressButtonC(pressed, 1.0f);
    isTouchLocked = true;
    dimmed->setOpacity(kDimmed);
    lit->setOpacity(kLive);
    for (int k = 1; k <= kCategories; ++k) {
        const bool comes = k >= showing && k < showing + kPerPage;
        categoryButtons[k]->runAction(comes ? growIn() : shrinkAway());
    }
    scheduleAllTouchSet(kRearm);
}

void View4::showCategory(int category) {
    for (int k = 1; k <= kCategories; ++k) {
        for (int n = 1; n <= kItems; ++n) itemButtons[k][n]->runAction(k == category ? growIn() : shrinkAway());
    }
}

void View4::chooseItem(int category, int item) {
    Gen.PressButtonC(itemButtons[category][item], 1.0f);
    isTouchLocked = true;
    DecoItem[category] = item;

    PuppySlots::wear(puppy, category, item);
    const WardrobeRow& row = kWardrobe[category];
    if (pd::ParticleSystem* sparkle = pd::ParticleSystem::create(row.particles)) {
        sparkle->setScale(SCALE_RATIO);
        sparkle->setPosition(design(row.particlesAt));
        addChild(sparkle, kParticlesZ);
    }
    playSound(row.sound);

    pd::SharedRandom& random = pd::SharedRandom::instance();
    const int reaction = random.uniformInt(1, 4);
    if (nextShown == 0) {
        nextShown = 1;
        revealNextButton(kNextWait);
    }
    // Now and then, not at every choice, the puppy says something.
    const int sayAt = random.uniformInt(1, kItems);
    const int sayAlsoAt = random.uniformInt(1, kItems);
    if (item == sayAt || item == sayAlsoAt) {
        backdrop->runAction(pd::Sequence::create({pd::DelayTime::create(kVoiceWait), call([] { playVoiceLine(); })}));
    }
    puppy->setAnimation(0, kReactions[reaction], true);
    backdrop->runAction(pd::Sequence::create(
        {pd::DelayTime::create(kReactionTime), call([this] { puppy->setAnimation(0, "Idle_EB", true); })}));
    scheduleAllTouchSet(kRearm);
}

// --- The video popup -------------------------------------------------------------------------

void View4::openPopup() {
    // The popup's own sound plays even with the sound switched off.
    pd::AudioEngine::instance().play2d("12_popup_open.mp3", false, 1.0f);
    popupBlocker->setPosition(kBlockerOpen);
    popupBlocker->runAction(pd::FadeTo::create(kShadeFadeIn, 255));
    videoPopup->runAction(
        pd::Sequence::create({pd::DelayTime::create(kShadeFadeIn),
                              pd::Spawn::create({pd::ScaleTo::create(kPopupOpenTime, 1.0f),
                                                 pd::JumpBy::create(kPopupOpenTime, {0.0f, 0.0f}, kPopupJump, 1)})}));
}

void View4::closePopup() {
    popupBlocker->runAction(
        pd::Sequence::create({pd::DelayTime::create(kShadeWaitOut), pd::FadeTo::create(kShadeFadeOut, 0),
                              pd::Place::create(kBlockerParked)}));
    videoPopup->runAction(pd::Spawn::create({pd::ScaleTo::create(kPopupCloseTime, 0.0f),
                                             pd::JumpBy::create(kPopupCloseTime, {0.0f, 0.0f}, kPopupJump, 1)}));
}

void View4::OnButtonClickVideoAd(pd::Ref* sender, int type) {
    if (type != pd::UiButton::kEnded) return;
    auto* button = dynamic_cast<pd::Node*>(sender);
    if (!button) return;
    popupChoice = button->getTag();
    // One answer per popup: while the guard (or a choice's timers) runs, a tap is lost.
    if (backdrop->getNumberOfRunningActions() > 0) return;
    backdrop->runAction(pd::DelayTime::create(kPopupGuard));
    if (popupChoice == kNoTag) {
        closePopup();
    } else if (popupChoice == kYesTag) {
        closePopup();
        DressUpUnlocks::keeper().awaitReward(rewardCategory);
        Zentrova::setZentrovaRewardListener(this);
        Zentrova::showRewardAds();
    }
}

void View4::onUserEarnedReward() {
    // The category the video was asked for: a tap on another category while it played must
    // not move the unlock there.
    DressUpUnlocks& keeper = DressUpUnlocks::keeper();
    const int category = keeper.awaitedCategory() != 0 ? keeper.awaitedCategory() : rewardCategory;
    keeper.rewardClaimed();
    DressUpUnlocks::unlockCategory(category);
    unlockOnScreen(category);
    Zentrova::removeZentrovaRewardListener();
}

void View4::unlockOnScreen(int category) {
    if (category < 1 || category > kCategories) return;
    for (int n = 1; n <= kItems; ++n) hide(lockBadges[category][n]);
}
