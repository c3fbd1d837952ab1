#include "scenes/front/LevelScreen.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "engine/action/CompositeActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "host/Zentrova.h"
#include "kit/GeneratorClass.h"
#include "kit/PuppySlots.h"
#include "kit/ScreenKit.h"
#include "scenes/ScenePictures.h"
#include "scenes/SceneRoutes.h"
#include "scenes/front/FrontEndKit.h"
#include "scenes/front/HelloWorld.h"
#include "scenes/front/WaitingScreen.h"
#include "state/Globals.h"

namespace {

using Rule = FrontEndKit::ScaleRule;
using Row = FrontEndKit::SpriteRow;

// The corner controls, built first (z 2 keeps them over the map).
constexpr Row kBackground{"background", "LSBG.png", {512.0f, 384.0f}, Rule::Ratios, 1.0f, 0};
constexpr Row kMoreGames{"moreGames", "More_games.png", {1090.0f, 690.0f}, Rule::Uniform, 1.0f, 2};  // top right
constexpr Row kHome{"home", "home.png", {-70.0f, 690.0f}, Rule::Uniform, 1.0f, 2};                   // top left
constexpr pd::Vec2 kParked{100000.0f, 100000000.0f};  // where more games goes when there are none

// The activities in the order a touch tests them.
struct ActivityRow {
    pd::Vec2 button;     // design units
    pd::Vec2 signboard;  // design units
    int levelNo;
};
constexpr ActivityRow kActivities[LevelScreen::kActivityCount] = {
    {{74.0f, 463.0f}, {111.0f, 381.0f}, 2},   // room tidying
    {{477.0f, 93.0f}, {592.0f, 57.0f}, 3},    // feeding
    {{873.0f, 288.0f}, {783.0f, 234.0f}, 4},  // bath
    {{942.0f, 559.0f}, {956.0f, 500.0f}, 5},  // dress-up
    {{646.0f, 482.0f}, {642.0f, 415.0f}, 6},  // photo studio
    {{361.0f, 588.0f}, {477.0f, 590.0f}, 7},  // race
};

constexpr pd::Vec2 kTrees[] = {
    {165.0f, 642.0f},  // top left
    {332.0f, 416.0f},  // left of the middle
    {236.0f, 95.0f},   // bottom left
    {800.0f, 638.0f},  // top right
    {667.0f, 227.0f},  // right of the middle
    {928.0f, 95.0f},   // bottom right
};
constexpr int kSwayShortest = 2;  // seconds, drawn per leg of each tree's sway
constexpr int kSwayLongest = 5;
constexpr float kSwayAngle = 5.0f;  // degrees either way

constexpr pd::Vec2 kPuppyA{465.0f, 60.0f};
constexpr Row kPuppyBBehind{"puppyBBehind", "LSBT1.png", {835.0f, 175.0f}, Rule::Ratios, 1.0f, 0};
constexpr pd::Vec2 kPuppyB{830.0f, 155.0f};
constexpr Row kPuppyBFront{"puppyBFront", "LSBT2.png", {835.0f, 175.0f}, Rule::Ratios, 1.0f, 0};
constexpr float kPuppyScale = 0.1f;  // times the ratios

constexpr Row kSponsorVideo{"sponsorVideo", "Icon_YT.png", {15.0f, 105.0f}, Rule::Fixed, 0.5f, 12};
constexpr Row kIconAdFrame{"iconAdFrame", "AdIConPop.png", {2000.0f, 2000.0f}, Rule::Fixed, 1.1f, 10};
constexpr pd::Vec2 kIconAdFramePosition{1042.0f, 100.0f};
constexpr pd::Vec2 kIconAdCentre{937.0f, 105.0f};
constexpr pd::Vec2 kIconAdSize{100.0f, 100.0f};

constexpr int kBurstZ = 15;

}  // namespace

pd::Scene* LevelScreen::createScene() { return ScreenKit::createSceneWith<LevelScreen>(); }

LevelScreen* LevelScreen::create() { return ScreenKit::createLayer<LevelScreen>(); }

bool LevelScreen::init() {
    if (!pd::Layer::init()) return false;
    ScenePictures::decodeForBuild(getClassName());  // what was not decoded ahead, side by side
    // Nothing of the activity left behind may stay on screen or hear rewarded-video news.
    Zentrova::hideIconAd();
    Zentrova::removeZentrovaRewardListener();
    Zentrova::hideBannerAds();
    Zentrova::hideRectangleBanner();
    FrontEndKit::listenToTouches(this, &LevelScreen::onTouchBegan);

    background = FrontEndKit::buildSprite(this, kBackground);
    moreGames = FrontEndKit::buildSprite(this, kMoreGames);
    if (moreGames && !IsMoreGames) moreGames->setPosition(kParked);
    home = FrontEndKit::buildSprite(this, kHome);

    char name[32];
    for (int i = 0; i < kActivityCount; ++i) {
        std::snprintf(name, sizeof name, "LvlBtn_%d.png", i + 1);
        const std::string picture = name;
        std::snprintf(name, sizeof name, "activityButton%d", i + 1);
        activityButtons[i] =
            FrontEndKit::buildSprite(this, {name, picture.c_str(), kActivities[i].button, Rule::Ratios, 1.0f, 0});
    }
    buildPuppy("puppyA", kPuppyA);
    for (int i = 0; i < kActivityCount; ++i) {
        std::snprintf(name, sizeof name, "LBoard_%d.png", i + 1);
        const std::string picture = name;
        std::snprintf(name, sizeof name, "signboard%d", i + 1);
        signboards[i] =
            FrontEndKit::buildSprite(this, {name, picture.c_str(), kActivities[i].signboard, Rule::Ratios, 1.0f, 0});
    }
    buildTrees();
    FrontEndKit::buildSprite(this, kPuppyBBehind);
    buildPuppy("puppyB", kPuppyB);
    FrontEndKit::buildSprite(this, kPuppyBFront);
    sponsorVideo = FrontEndKit::buildSprite(this, kSponsorVideo);
    iconAdFrame = FrontEndKit::buildSprite(this, kIconAdFrame);

    FrontEndKit::hopForever(moreGames);
    FrontEndKit::pulseForever(sponsorVideo, 0.8f, 0.9f);
    FrontEndKit::pulseForever(iconAdFrame, 1.1f, 1.2f);
    FrontEndKit::placeIconAdvert(iconAdFrame, kIconAdFramePosition, kIconAdCentre, kIconAdSize);

    setScaleX(FrontEndKit::kLayerSqueeze);
    if (background) background->setScale(FrontEndKit::kCover);
    FrontEndKit::listenToKeys(this, &LevelScreen::onKeyReleased);
    return true;
}

void LevelScreen::buildPuppy(const char* name, pd::Vec2 position) {
    pd::SkeletonNode* puppy = pd::SkeletonNode::createWithFiles("Puppy.json", "Puppy.atlas", 1.0f);
    if (!puppy) return;
    puppy->setName(name);
    puppy->setPosition(ScreenKit::design(position));
    puppy->setScale(kPuppyScale * SCALE_RATIO_X, kPuppyScale * SCALE_RATIO_Y);
    puppy->setAnimation(0, "Idle_EB", true);
    PuppySlots::hideDirt(puppy, PuppySlots::kFurDirtCount);  // the map's puppies show clean
    addChild(puppy);
}

void LevelScreen::buildTrees() {
    pd::SharedRandom& random = pd::SharedRandom::instance();
    int number = 0;
    for (const pd::Vec2& position : kTrees) {
        char name[16];
        std::snprintf(name, sizeof name, "tree%d", ++number);
        pd::Sprite* tree = FrontEndKit::buildSprite(this, {name, "LSTree_2.png", position, Rule::Ratios, 1.0f, 0});
        if (!tree) continue;
        pd::Sprite* crown = Gen.GetSprite(tree, 0, "LSTree_1.png", Gen.GetCenter(tree));
        if (!crown) continue;
        crown->setName("crown");
        // Drawn in this order: the sway differs from tree to tree and run to run of a seed.
        const int toLeft = random.uniformInt(kSwayShortest, kSwayLongest);
        const int toRight = random.uniformInt(kSwayShortest, kSwayLongest);
        const int back = random.uniformInt(kSwayShortest, kSwayLongest);
        crown->runAction(pd::RepeatForever::create(pd::Sequence::create({
            pd::RotateTo::create(static_cast<float>(toLeft), -kSwayAngle),
            pd::RotateTo::create(static_cast<float>(toRight), kSwayAngle),
            pd::RotateTo::create(static_cast<float>(back), 0.0f),
        })));
    }
}

void LevelScreen::onTouchBegan(pd::Touch* touch) {
    const pd::Vec2 at = touch->getLocation();
    if (FrontEndKit::hits(this, sponsorVideo, at)) {
        FrontEndKit::tapSponsorVideo();
        return;
    }
    if (isTouchLocked) return;

    if (FrontEndKit::hits(this, moreGames, at)) {
        ScreenKit::playSound("nextClick.mp3");
        Gen.PressButton(moreGames, 1.0f);
        moreGames->runAction(pd::Sequence::create(
            {pd::ScaleTo::create(0.1f, 0.9f * SCALE_RATIO), pd::ScaleTo::create(0.1f, 1.0f * SCALE_RATIO)}));
        Zentrova::showMoreApps();
        return;
    }
    if (FrontEndKit::hits(this, home, at) && home->getOpacity() == 255) {
        ScreenKit::playSound("nextClick.mp3");
        Gen.PressButton(home, 1.0f);
        home->setOpacity(FrontEndKit::kTapped);  // also refuses every pick from now on
        if (pd::Scene* title = HelloWorld::createScene()) {
            pd::Director::instance().replaceScene(title, pd::Transition::fade(0.5f));
        }
        return;
    }
    if (!home || home->getOpacity() != 255) return;
    for (int i = 0; i < kActivityCount; ++i) {
        if (FrontEndKit::hits(this, signboards[i], at) || FrontEndKit::hits(this, activityButtons[i], at)) {
            pickActivity(i);
            return;
        }
    }
}

void LevelScreen::onEnterTransitionDidFinish() {
    pd::Layer::onEnterTransitionDidFinish();
    // Home and back lead to the title: its pictures decode (or, coming from it, stay) while
    // the map shows, until a pick makes them moot. Not before the fade in is over: the screen
    // before (a race, an activity) still holds its own pictures then.
    ScenePictures::preloadFor("HelloWorld");
}

void LevelScreen::pickActivity(int index) {
    const ActivityRow& activity = kActivities[index];
    Zentrova::hideIconAd();
    Zentrova::showInterstitialAds();
    Zentrova::showBannerAdsTop();
    ScreenKit::playSound("selectlevel.mp3");
    isTouchLocked = true;
    home->setOpacity(FrontEndKit::kTapped);  // the one pick: later picks and home are refused

    if (pd::ParticleSystem* burst = pd::ParticleSystem::create("SPar2.plist")) {
        burst->setName("pickBurst");
        burst->setScale(SCALE_RATIO);
        burst->setPosition(ScreenKit::design(activity.button));
        addChild(burst, kBurstZ);
    }
    LevelNo = activity.levelNo;
    // The pause before the activity opens decodes its pictures off the frame; the title's
    // are no longer wanted.
    if (const SceneRoute* route = findSceneRoute(LevelNo)) ScenePictures::forget("HelloWorld", route->sceneName);
    ScenePictures::preloadForLevel(LevelNo);
    scheduleOnce(&LevelScreen::openPickedLevel, kOpenDelay);
}

void LevelScreen::openPickedLevel(float) {
    if (pd::Scene* scene = WaitingScreen::sceneForLevelOrWait(LevelNo)) {
        pd::Director::instance().replaceScene(scene, pd::Transition::fade(0.0f));
        return;
    }
    // The activity could not be made: give the map back rather than leave it refusing
    // everything, the back key included.
    pd::log(pd::LogLevel::Error, "map", "LevelNo %d could not be made: the map answers again", LevelNo);
    isTouchLocked = false;
    if (home) home->setOpacity(255);
}

void LevelScreen::onKeyReleased(int keyCode) {
    // After a pick the activity opens whatever happens: a title screen made now would be
    // replaced by it mid-fade and leave its icon advert over the activity.
    if (keyCode != pd::KeyCode::kBack || isTouchLocked) return;
    Zentrova::hideRectangleBanner();
    if (pd::Scene* title = HelloWorld::createScene()) {
        // Marked as home marks it: a pick during the fade would hide the title's icon advert
        // and bring an interstitial and the top banner over the title.
        if (home) home->setOpacity(FrontEndKit::kTapped);
        pd::Director::instance().replaceScene(title, pd::Transition::fade(0.5f));
    }
}
