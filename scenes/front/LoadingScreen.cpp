/*
 * Fills the gap between two scenes with an animated screen that answers taps, then opens the scene
 * the global LevelNo names. init builds the pieces, switches the adverts over and starts two
 * timers: one polls for the rating prompt, the other fires replaceScreen once. In between, the end
 * of the fade in starts decoding the next scene's pictures. LevelNo is read at that point and
 * again in replaceScreen, so it must be set before the screen opens and stay unchanged for the
 * decoding to help.
 */
#include "scenes/front/LoadingScreen.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "host/AdSponsor.h"
#include "host/Zentrova.h"
#include "host/rectangleBannerPostion.h"
#include "kit/PuppyReactions.h"
#include "kit/ScreenKit.h"
#include "scenes/ScenePictures.h"
#include "scenes/SceneRoutes.h"
#include "scenes/front/FrontEndKit.h"
#include "scenes/front/WaitingScreen.h"
#include "state/Globals.h"

namespace {

using Rule = FrontEndKit::ScaleRule;
using Row = FrontEndKit::SpriteRow;

// This screen keeps its full width: nothing here is squeezed.
constexpr pd::Vec2 kLoadingAnimation{520.0f, 170.0f};
constexpr Row kSponsorVideo{"sponsorVideo", "Icon_YT.png", {115.0f, 165.0f}, Rule::Fixed, 0.5f, 12};  // lower left
constexpr Row kIconAdFrame{
    "iconAdFrame", "AdIConPop.png", {2000.0f, 2000.0f}, Rule::Fixed, 1.1f, 10};  // off screen unless loaded
constexpr Row kMoreGames{"moreGames", "More_games.png", {942.0f, 120.0f}, Rule::Average, 1.0f, 0};  // lower right
constexpr pd::Vec2 kIconAdFramePosition{942.0f, 570.0f};
constexpr pd::Vec2 kIconAdCentre{942.0f, 577.0f};
constexpr pd::Vec2 kIconAdSize{100.0f, 100.0f};

// The puppy barks twice while the screen shows.
constexpr float kFirstBark = 2.0f;   // seconds after creation
// The delays run one after the other, so the second bark is due 2 + 3 = 5 s in.
constexpr float kSecondBark = 3.0f;  // seconds after the first

}  // namespace

pd::Scene* LoadingScreen::createScene() { return ScreenKit::createSceneWith<LoadingScreen>(); }

LoadingScreen* LoadingScreen::create() { return ScreenKit::createLayer<LoadingScreen>(); }

bool LoadingScreen::init() {
    if (!pd::Layer::init()) return false;
    ScenePictures::decodeForBuild(getClassName());  // what was not decoded ahead, side by side
    const pd::Size visible = pd::Director::instance().getVisibleSize();
    // Positions are in 1024 x 768 design units. With a visible size of 1280 x 768 ratioX is 1.25
    // and ratioY 1, so the animation's x of 520 lands at 650 and its y stays 170.
    ratioX = visible.width / 1024.0f;
    ratioY = visible.height / 768.0f;

    Zentrova::hideIconAd();
    Zentrova::hideBannerAds();
    Zentrova::showInterstitialAds();
    // Stays up until replaceScreen hides it.
    Zentrova::showRectangleBanner(kRectangleBannerCenter);
    Zentrova::removeZentrovaRewardListener();

    loadingAnimation = pd::SkeletonNode::createWithFiles("Loading.json", "Loading.atlas", 1.0f);
    // The barks run as actions on this node, so without the skeleton there are none.
    if (loadingAnimation) {
        loadingAnimation->setName("loadingAnimation");
        loadingAnimation->setPosition(kLoadingAnimation.x * ratioX, kLoadingAnimation.y * ratioY);
        loadingAnimation->setScale(ratioX, ratioY);
        loadingAnimation->setAnimation(0, "Loading", true);
        addChild(loadingAnimation);
        auto bark = [] { ScreenKit::playSound("DogBark_1.mp3"); };
        loadingAnimation->runAction(
            pd::Sequence::create({pd::DelayTime::create(kFirstBark), pd::CallFunc::create(bark),
                                  pd::DelayTime::create(kSecondBark), pd::CallFunc::create(bark)}));
    }

    // Polls rather than checking once, so a RateUsManage that turns true while the screen shows is
    // still noticed: the looks come at about 1.5 s, 1.7 s, 1.9 s and so on.
    schedule(bindRoutine(&LoadingScreen::rateusMethod), kRatingCheck, pd::Scheduler::kRepeatForever, kRatingDelay,
             pd::ScheduleKey::of(&LoadingScreen::rateusMethod));
    scheduleOnce(&LoadingScreen::replaceScreen, kShowTime);
    FrontEndKit::listenToTouches(this, &LoadingScreen::onTouchBegan);

    sponsorVideo = FrontEndKit::buildSprite(this, kSponsorVideo);
    iconAdFrame = FrontEndKit::buildSprite(this, kIconAdFrame);
    moreGames = FrontEndKit::buildSprite(this, kMoreGames);
    FrontEndKit::pulseForever(sponsorVideo, 0.8f, 0.9f);
    FrontEndKit::pulseForever(iconAdFrame, 1.1f, 1.2f);
    FrontEndKit::placeIconAdvert(iconAdFrame, kIconAdFramePosition, kIconAdCentre, kIconAdSize);
    return true;
}

void LoadingScreen::onEnterTransitionDidFinish() {
    pd::Layer::onEnterTransitionDidFinish();
    // The screen shows for seconds: the next scene's pictures decode meanwhile, not during the
    // fade in, while the screen before still holds its own.
    ScenePictures::preloadForLevel(LevelNo);
}

void LoadingScreen::rateusMethod(float) {
    // Once ratingAsked is set the later polls return here; the timer itself keeps running.
    if (!RateUsManage || ratingAsked) return;
    ratingAsked = true;
    AdSponsor::RateGame();
}

void LoadingScreen::replaceScreen(float) {
    Zentrova::hideIconAd();
    Zentrova::hideRectangleBanner();
    Zentrova::showBannerAdsTop();
    const SceneRoute* route = findSceneRoute(LevelNo);
    // Gives the scene itself or, while its files are still arriving, a waiting screen; the fade
    // time comes from the route either way.
    pd::Scene* next = WaitingScreen::sceneForLevelOrWait(LevelNo);
    if (!route || !next) return;  // logged by the routes; the screen stays
    pd::Director::instance().replaceScene(next, pd::Transition::fade(route->transitFade));
}

void LoadingScreen::onTouchBegan(pd::Touch* touch) {
    const pd::Vec2 at = touch->getLocation();
    if (FrontEndKit::hits(this, sponsorVideo, at)) {
        FrontEndKit::tapSponsorVideo();
    } else if (FrontEndKit::hits(this, moreGames, at) && moreGames->getOpacity() == 255) {
        moreGames->setOpacity(FrontEndKit::kTapped);  // once per screen
        Zentrova::showMoreApps();
    } else if (!FrontEndKit::hits(this, moreGames, at)) {
        PuppyReactions::tap(loadingAnimation, at);
    }
}
