#include "scenes/front/Ad_Popup.h"

#include <iterator>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/Zentrova.h"
#include "host/rectangleBannerPostion.h"
#include "kit/ScreenKit.h"
#include "scenes/ScenePictures.h"
#include "scenes/front/FrontEndKit.h"
#include "scenes/front/LevelScreen.h"
#include "state/Globals.h"

namespace {

using Rule = FrontEndKit::ScaleRule;
using Row = FrontEndKit::SpriteRow;

// In the order they are built and drawn.
constexpr Row kLayout[] = {
    {"background", "blur_bg.png", {512.0f, 384.0f}, Rule::Ratios, 1.0f, 0},      // the blurred room
    {"overlay", "blur_transport.png", {512.0f, 384.0f}, Rule::Ratios, 1.0f, 0},  // the dimming veil
    {"textPanel", "blur_txt.png", {512.0f, 100.0f}, Rule::Ratios, 1.0f, 0},      // the question
    {"yesButton", "blur_yes.png", {1050.0f, 534.0f}, Rule::Uniform, 1.0f, 0},    // right edge, top
    {"noButton", "blur_no.png", {1050.0f, 234.0f}, Rule::Uniform, 1.0f, 0},      // right edge, bottom
    {"moreGames", "More_games.png", {1050.0f, 384.0f}, Rule::Uniform, 1.0f, 0},  // between yes and no
};
enum { kBackground, kOverlay, kTextPanel, kYes, kNo, kMoreGames };

constexpr float kLeaveFade = 0.5f;  // seconds, to the level map

}  // namespace

pd::Scene* Ad_Popup::createScene() { return ScreenKit::createSceneWith<Ad_Popup>(); }

Ad_Popup* Ad_Popup::create() { return ScreenKit::createLayer<Ad_Popup>(); }

bool Ad_Popup::isAnswered() const { return background && background->getOpacity() != kUnanswered; }

bool Ad_Popup::init() {
    if (!pd::Layer::init()) return false;
    FrontEndKit::listenToKeys(this, &Ad_Popup::onKeyReleased);
    Zentrova::hideIconAd();
    Zentrova::hideBannerAds();
    Zentrova::showRectangleBanner(kRectangleBannerCenter);
    Zentrova::removeZentrovaRewardListener();
    FrontEndKit::listenToTouches(this, &Ad_Popup::onTouchBegan);
    pd::AudioEngine::instance().pauseAll();
    // "Yes" opens the map: its pictures decode while the child decides.
    ScenePictures::preloadFor("LevelScreen");

    pd::Sprite* sprites[std::size(kLayout)] = {};
    for (size_t i = 0; i < std::size(kLayout); ++i) sprites[i] = FrontEndKit::buildSprite(this, kLayout[i]);
    background = sprites[kBackground];
    overlay = sprites[kOverlay];
    textPanel = sprites[kTextPanel];
    yesButton = sprites[kYes];
    noButton = sprites[kNo];
    moreGames = sprites[kMoreGames];
    FrontEndKit::hopForever(moreGames);

    setScaleX(FrontEndKit::kLayerSqueeze);
    for (pd::Sprite* cover : {background, overlay}) {
        if (cover) cover->setScale(cover->getScaleX() * FrontEndKit::kCover, cover->getScaleY() * FrontEndKit::kCover);
    }
    return true;
}

void Ad_Popup::onTouchBegan(pd::Touch* touch) {
    const pd::Vec2 at = touch->getLocation();
    // An answer counts once, and not while another scene change waits for the next frame.
    if (!isAnswered() && background && !pd::Director::instance().isSceneChangePending()) {
        if (FrontEndKit::hits(this, yesButton, at)) {
            answerYes();
        } else if (FrontEndKit::hits(this, noButton, at)) {
            answerNo();
        }
    }
    // More games is independent of the answer and can be tapped again and again.
    if (FrontEndKit::hits(this, moreGames, at) && moreGames->getOpacity() == 255) tapMoreGames();
}

void Ad_Popup::answerYes() {
    Zentrova::showInterstitialAds();
    Zentrova::hideBannerAds();
    Zentrova::hideRectangleBanner();
    Zentrova::removeZentrovaRewardListener();
    pd::AudioEngine& audio = pd::AudioEngine::instance();
    audio.stopAll();
    ScreenKit::playSound("Click1.mp3");
    background->setOpacity(kAnswered);
    // Muted, the music still runs (at volume 0), as it would after a launch with sound on.
    audio.play2d("BGFSSound.mp3", true, static_cast<float>(MUSIC));
    yesButton->runAction(
        pd::Sequence::create({pd::ScaleTo::create(0.2f, 1.1f * SCALE_RATIO), pd::ScaleTo::create(0.2f, SCALE_RATIO)}));
    if (pd::Scene* map = LevelScreen::createScene()) {
        // The activity under the popup is never shown again: release it with the popup.
        pd::Director::instance().replaceAllScenes(map, pd::Transition::fade(kLeaveFade));
    } else {
        pd::log(pd::LogLevel::Error, "popup", "the level map could not be made");
    }
}

void Ad_Popup::answerNo() {
    Zentrova::hideIconAd();
    Zentrova::showBannerAdsTop();
    Zentrova::hideRectangleBanner();
    ScreenKit::playSound("Click1.mp3");
    background->setOpacity(kAnswered);
    noButton->runAction(
        pd::Sequence::create({pd::ScaleTo::create(0.2f, 1.1f * SCALE_RATIO), pd::ScaleTo::create(0.2f, SCALE_RATIO)}));
    pd::AudioEngine::instance().resumeAll();
    ScenePictures::forget("LevelScreen");  // the pictures the activity shows stay
    pd::Director::instance().popScene();
}

void Ad_Popup::tapMoreGames() {
    const float average = FrontEndKit::scaleFor(Rule::Average, 1.0f).x;
    FrontEndKit::pulseAndRearm(moreGames, average);
    ScreenKit::playSound("Click1.mp3");
    Zentrova::showMoreApps();
}

void Ad_Popup::onKeyReleased(int keyCode) {
    // Answered already (yes, no, or an earlier back): a second pop would take the activity
    // beneath off the stack too and end the game. (While the answer's scene change is under
    // way the engine delivers no key anyway.)
    if (keyCode != pd::KeyCode::kBack || isAnswered() || !background) return;
    Zentrova::hideIconAd();
    Zentrova::hideRectangleBanner();
    Zentrova::showBannerAdsTop();
    background->setOpacity(kAnswered);
    pd::AudioEngine::instance().resumeAll();
    pd::Director::instance().popScene();
}
