#include "scenes/activities/ActivityScene.h"

#include <cstdio>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "kit/GeneratorClass.h"
#include "kit/PuppyReactions.h"
#include "scenes/ScenePictures.h"
#include "scenes/activities/BannerFit.h"
#include "scenes/front/Ad_Popup.h"
#include "scenes/front/LevelScreen.h"
#include "scenes/front/LoadingScreen.h"
#include "state/Globals.h"

namespace {

constexpr pd::Vec2 kNextButtonStart{1200.0f, 580.0f};               // design units, beyond the right edge
constexpr float kHomeCreatedShiftX = -100.0f;                       // the home button is made here, then moved
constexpr float kRevealedX = ActivitySettings::kTopRight.x;         // times SCALE_RATIO_X, plus kRevealedShiftX
constexpr float kRevealedShiftX = ActivitySettings::kColumnShiftX;  // not scaled by the ratios
constexpr float kBannerRetry = 1.0f;                                // seconds between banner fittings
constexpr int kSparkleZ = 15;
constexpr float kLevelMapFade = 0.5f;  // the back key's way out, where it has one
constexpr int kLevelMap = 1;           // LevelNo of the level map
constexpr int kVoiceLines = 16;

}  // namespace

ActivityScene::ActivityScene(const ActivitySettings& settings) : settings_(settings) {}

// Scales each axis by its own ratio, so a design point keeps its relative place on a screen of
// another shape.
pd::Vec2 ActivityScene::design(pd::Vec2 point) { return {point.x * SCALE_RATIO_X, point.y * SCALE_RATIO_Y}; }

// A null node counts as not hit, so callers can pass items that were not made. The point must be
// in the same coordinate space as the node's bounding box.
bool ActivityScene::inside(const pd::Node* node, pd::Vec2 point) {
    return node && node->getBoundingBox().containsPoint(point);
}

bool ActivityScene::meets(const pd::Node* a, const pd::Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

bool ActivityScene::init() {
    if (!pd::Layer::init()) return false;
    // Whatever was not decoded ahead (a jump straight here, a pick quicker than the worker)
    // decodes side by side while the scene builds.
    ScenePictures::decodeForBuild(getClassName());
    visibleSize = pd::Director::instance().getVisibleSize();

    auto* touches = pd::EventListenerTouchOneByOne::create();
    if (!touches) return false;
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](pd::Touch* touch) { return onTouchBegan(touch); };
    touches->onTouchMoved = [this](pd::Touch* touch) { touchMoved(convertToNodeSpace(touch->getLocation())); };
    touches->onTouchEnded = [this](pd::Touch* touch) { touchEnded(convertToNodeSpace(touch->getLocation())); };
    touches->onTouchCancelled = [this](pd::Touch* touch) { touchEnded(convertToNodeSpace(touch->getLocation())); };
    pd::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    if (!buildScene()) return false;
    if (!homeButton || !nextButton) {
        pd::log(pd::LogLevel::Error, "activity", "%s built no head-up buttons; adding them on top", getClassName());
        buildHeadUpButtons();
    }

    isTouchLocked = true;
    if (settings_.firstHintDelay >= 0.0f) scheduleAllTouchSet(settings_.firstHintDelay);

    auto* keys = pd::EventListenerKeyboard::create();
    if (!keys) return false;
    keys->onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); };
    pd::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    finishCreation();
    return true;
}

void ActivityScene::finishCreation() {
    setScaleX(kSqueeze);
    auto cover = [](pd::Node* node) {
        if (node) node->setScale(node->getScaleX() * kCoverScale, node->getScaleY() * kCoverScale);
    };
    if (settings_.cover == ActivitySettings::Cover::Background) cover(background);
    if (settings_.cover == ActivitySettings::Cover::BackgroundLayers) {
        for (pd::Node* node : coverLayers_) cover(node);
    }
    // GetBannerHeight's fit: until a banner with a height shows, every second tries again; after
    // that it does nothing.
    fitLayerToBanner(this);
    runAction(pd::RepeatForever::create(pd::Sequence::create(
        {pd::DelayTime::create(kBannerRetry), pd::CallFunc::create([this] { fitLayerToBanner(this); })})));
}

void ActivityScene::buildHeadUpButtons() {
    if (homeButton || nextButton) return;
    nextButton = Gen.GetSprite(this, 1, "nextlevel.png", design(kNextButtonStart), settings_.buttonZ);
    const pd::Vec2 home = design(settings_.homePosition) + pd::Vec2{settings_.homeShiftX, 0.0f};
    homeButton =
        Gen.GetSprite(this, 1, "level.png", {home.x + kHomeCreatedShiftX * SCALE_RATIO_X, home.y}, settings_.buttonZ);
    if (homeButton) {
        homeButton->setPosition(home);
        homeButton->setName("homeButton");
    }
    if (nextButton) nextButton->setName("nextButton");
}

// Nodes must be added before finishCreation() runs, in practice during buildScene(), and they are
// scaled only under Cover::BackgroundLayers.
void ActivityScene::addCoverLayer(pd::Node* node) {
    if (node) coverLayers_.push_back(node);
}

bool ActivityScene::isSceneChangePending() { return pd::Director::instance().isSceneChangePending(); }

// Position and scale are in design terms and converted here. The animation loops on track 0. Null
// is returned when the skeleton cannot be made, so callers must check.
pd::SkeletonNode* ActivityScene::addPuppy(const std::string& skeleton, pd::Vec2 position, float scale,
                                          const std::string& animation) {
    pd::SkeletonNode* puppy = pd::SkeletonNode::createWithFiles(skeleton + ".json", skeleton + ".atlas", 1.0f);
    if (!puppy) return nullptr;
    puppy->setScale(scale * SCALE_RATIO_X, scale * SCALE_RATIO_Y);
    puppy->setPosition(design(position));
    addChild(puppy, 0);
    puppy->setName("puppy");
    puppy->setAnimation(0, animation, true);
    return puppy;
}

void ActivityScene::letPuppyAnswer(pd::SkeletonNode* puppy, pd::Vec2 point) {
    if (!leaving_) PuppyReactions::tap(puppy, convertToWorldSpace(point));
}

void ActivityScene::scheduleAllTouchSet(float delay) { scheduleOnce(&ActivityScene::AllTouchSet, delay); }

// --- Touches and keys ------------------------------------------------------------------------

bool ActivityScene::onTouchBegan(pd::Touch* touch) {
    const pd::Vec2 point = convertToNodeSpace(touch->getLocation());
    // When a button takes the tap, touchBegan() is not called, yet the touch is claimed and its
    // moves and end still reach touchMoved() and touchEnded(). Those must cope with a touch whose
    // beginning they did not see.
    if (!tapHeadUpButtons(point)) touchBegan(point);
    return true;  // claim every touch so its moves and end follow
}

bool ActivityScene::tapHeadUpButtons(pd::Vec2 point) {
    // A scene that is already on its way out answers nothing: a popup pushed now would open
    // over the next scene once the fade has ended. Nor does one that a popup or another scene
    // is about to cover: two inputs of one frame would stack two popups, or leave under one.
    if (leaving_ || headUpHeld_ || isSceneChangePending()) return false;
    // Opacity doubles as the button's state: it answers only at exactly kLive, so a button faded
    // or marked by a tap is passed over.
    if (homeButton && homeButton->getOpacity() == kLive && homeButton->getBoundingBox().containsPoint(point)) {
        tapHome();
        return true;
    }
    if (nextButton && nextButton->getOpacity() == kLive && nextButton->getBoundingBox().containsPoint(point)) {
        tapNext();
        return true;
    }
    return false;
}

void ActivityScene::tapHome() {
    switch (settings_.homeAction) {
        case ActivitySettings::HomeAction::LeavePopup:
            LevelNo = kLevelMap;
            Gen.PressButton(homeButton, 1.0f);
            playSound("tapbutton.mp3");
            openLeavePopup();  // not marked: it works again once the popup is closed
            break;
        case ActivitySettings::HomeAction::TransitToLevelMap:
            playSound("nextClick.mp3");
            isTouchLocked = true;
            if (settings_.homePulses) Gen.PressButton(homeButton, 1.0f);
            homeButton->setOpacity(kTapped);
            // LevelNo tells the transit loading screen where to go, so it is set before that scene
            // is made.
            LevelNo = kLevelMap;
            leaveFor(LoadingScreen::createScene(), pd::Transition::fade(1.0f));
            break;
    }
}

void ActivityScene::tapNext() {
    playSound("nextClick.mp3");
    nextButton->setOpacity(kTapped);
    // Uniform, like the button itself: back at the size it was built with.
    nextButton->runAction(pd::Sequence::create({pd::ScaleTo::create(0.1f, 0.9f * SCALE_RATIO),
                                                pd::ScaleTo::create(0.1f, SCALE_RATIO), pd::DelayTime::create(0.5f),
                                                pd::MoveTo::create(0.5f, design(settings_.tappedNextTarget))}));
    switch (settings_.next) {
        case ActivitySettings::NextRoute::Transit:
            LevelNo = settings_.nextLevelNo;
            leaveFor(LoadingScreen::createScene(), pd::Transition::fade(settings_.nextTransition));
            break;
        case ActivitySettings::NextRoute::Direct:
            leaveFor(settings_.nextScene ? settings_.nextScene() : nullptr,
                     pd::Transition::slideInRight(settings_.nextTransition));
            break;
    }
}

void ActivityScene::onKeyReleased(int keyCode) {
    // A hold keeps only the two buttons: the device's back key still asks, and the popup
    // suspends the scene where it is (a photo being taken goes on once it closes). While a
    // scene change is under way the engine delivers no key at all.
    if (keyCode != pd::KeyCode::kBack || leaving_) return;
    switch (settings_.backKey) {
        case ActivitySettings::BackKey::LeavePopup: openLeavePopup(); break;
        case ActivitySettings::BackKey::LevelMap:
            leaveFor(LevelScreen::createScene(), pd::Transition::fade(kLevelMapFade));
            break;
    }
}

// The popup is pushed, not swapped in, so this scene stays beneath it and leaving_ remains false:
// buttons and back key work again after it closes.
void ActivityScene::openLeavePopup() {
    if (isSceneChangePending()) return;
    if (pd::Scene* popup = Ad_Popup::createScene()) {
        pd::Director::instance().pushScene(popup);
    } else {
        pd::log(pd::LogLevel::Error, "activity", "%s: the leave-level popup could not be made", getClassName());
    }
}

void ActivityScene::leaveFor(pd::Scene* scene, pd::Transition how) {
    if (!scene) {
        pd::log(pd::LogLevel::Error, "activity", "%s: the next scene could not be made; staying", getClassName());
        return;
    }
    if (leaving_ || isSceneChangePending()) {
        pd::log(pd::LogLevel::Info, "activity", "%s: a scene change is already under way; this one is dropped",
                getClassName());
        return;
    }
    leaving_ = true;
    pd::Director::instance().replaceScene(scene, how);
}

// --- Carrying ------------------------------------------------------------------------------

pd::FiniteTimeAction* ActivityScene::showAfter(float wait) {
    // Meant for a node that is hidden when the action starts; the wait then delays its appearance.
    return pd::Sequence::create({pd::DelayTime::create(wait), pd::Show::create()});
}

void ActivityScene::landCarried(pd::Sprite* carried, pd::Sprite* item, float seconds) {
    if (!carried || !item) return;
    carried->runAction(
        pd::Sequence::create({pd::MoveTo::create(seconds, item->getPosition()), pd::Place::create(kParked)}));
    item->runAction(showAfter(seconds));
}

// --- Rewards -------------------------------------------------------------------------------

void ActivityScene::revealNextButton(float delay) {
    if (!nextButton) return;
    // The activity is done: what the next button leads to decodes while the child looks.
    if (settings_.next == ActivitySettings::NextRoute::Transit) ScenePictures::preloadFor("LoadingScreen");
    const pd::Vec2 to{kRevealedX * SCALE_RATIO_X + kRevealedShiftX, nextButton->getPositionY()};
    nextButton->runAction(pd::Sequence::create({pd::DelayTime::create(delay), pd::MoveTo::create(0.5f, to)}));
    nextButton->runAction(pd::RepeatForever::create(
        pd::Sequence::create({pd::ScaleTo::create(0.5f, 1.1f * SCALE_RATIO), pd::ScaleTo::create(0.5f, SCALE_RATIO)})));
}

void ActivityScene::playVoiceLine() {
    const int line = pd::SharedRandom::instance().uniformInt(1, kVoiceLines);
    // The name needs at most 15 bytes with its terminator, as in "vac_snd_16.mp3", so there is
    // room for a larger kVoiceLines.
    char file[32];
    std::snprintf(file, sizeof file, "vac_snd_%d.mp3", line);
    playSound(file);
}

// The position is used as given, so design coordinates must go through design() first. If the
// effect cannot be made, its sound is skipped too and null is returned.
pd::ParticleSystem* ActivityScene::addSparkle(const std::string& plist, pd::Vec2 position) {
    pd::ParticleSystem* sparkle = pd::ParticleSystem::create(plist);
    if (!sparkle) return nullptr;
    sparkle->setScale(SCALE_RATIO);
    sparkle->setPosition(position);
    addChild(sparkle, kSparkleZ);
    playSound("selectlevel.mp3");
    return sparkle;
}

void ActivityScene::celebrate(pd::Node* runner, float wait, std::string plist, std::function<pd::Vec2()> where,
                              std::function<void()> after) {
    if (!runner) return;
    runner->runAction(pd::Sequence::create(
        {pd::DelayTime::create(wait), pd::CallFunc::create([this, plist = std::move(plist), where = std::move(where)] {
             addSparkle(plist, where());
         }),
         pd::DelayTime::create(0.3f), pd::CallFunc::create([after = std::move(after)] {
             playVoiceLine();
             if (after) after();
         })}));
}
