#include "scenes/front/HelloWorld.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "host/Zentrova.h"
#include "kit/PuppyReactions.h"
#include "kit/PuppySlots.h"
#include "kit/ScreenKit.h"
#include "scenes/ScenePictures.h"
#include "scenes/front/FrontEndKit.h"
#include "scenes/front/LevelScreen.h"
#include "scenes/front/WaitingScreen.h"
#include "state/Globals.h"

namespace {

using Rule = FrontEndKit::ScaleRule;
using Row = FrontEndKit::SpriteRow;

constexpr const char* kSoundOn = "mainscreen_sound.png";
constexpr const char* kSoundOff = "mainscreen_mute.png";

// The pictures in the order they are built and drawn (the puppy comes between the background
// and more games).
constexpr Row kBackground{"background", "mainscreenbg.png", {512.0f, 384.0f}, Rule::Ratios, FrontEndKit::kCover, 0};
constexpr Row kSprites[] = {
    {"moreGames", "mainscreen_moregames.png", {285.0f, 165.0f}, Rule::Average, 1.0f, 0},  // left of play
    {"soundToggle", kSoundOn, {775.0f, 165.0f}, Rule::Average, 1.0f, 0},                  // right of play
    {"play", "mainscreen_play.png", {515.0f, 165.0f}, Rule::Fixed, 0.0f, 0},              // grows in with the idle loop
    {"title", "MSTitle.png", {512.0f, 1000.0f}, Rule::Ratios, 1.0f, 0},        // above the screen until it drops
    {"sponsorVideo", "Icon_YT.png", {-15.0f, 135.0f}, Rule::Fixed, 0.5f, 12},  // lower left, pulsing
    {"iconAdFrame",
     "AdIConPop.png",
     {2000.0f, 2000.0f},
     Rule::Fixed,
     1.1f,
     10},  // off screen unless an icon advert loaded
};
enum SpriteIndex { kMoreGames, kSoundToggle, kPlay, kTitle, kSponsorVideo, kIconAdFrame };

constexpr pd::Vec2 kPuppyPosition{505.0f, 55.0f};
// Dress-up items 2..8 are hidden so the puppy wears the set-up look of item 1.
// The slots are these names with the item number after them ("dress2").
constexpr int kFirstHiddenItem = 2;  // item 1 of every wardrobe family keeps its set-up look

constexpr pd::Vec2 kIconAdFramePosition{1022.0f, 100.0f};
constexpr pd::Vec2 kIconAdCentre{922.0f, 105.0f};
constexpr pd::Vec2 kIconAdSize{100.0f, 100.0f};

// The title's drop and its idle hop.
constexpr float kTitleWait = 0.7f;
constexpr float kTitleDrop = 0.8f;
constexpr pd::Vec2 kTitleRest{512.0f, 550.0f};
constexpr float kTitleHopTime = 1.0f;
constexpr float kTitleHopHeight = 20.0f;
constexpr float kTitlePause = 2.0f;

// The play button's idle bounce: hops while squashing, stretching and settling, then rests.
constexpr float kPlayHopTime = 0.8f;
constexpr float kPlayHopHeight = 5.0f;
struct ScaleStep {
    float seconds;
    pd::Vec2 scale;  // times the ratios
};
constexpr ScaleStep kPlayBounce[] = {
    {0.2f, {0.8f, 1.0f}},  // squash
    {0.2f, {1.0f, 0.8f}},  // stretch
    {0.2f, {1.0f, 1.0f}},  // settle
};
constexpr float kPlayPause = 1.0f;

}  // namespace

pd::Scene* HelloWorld::createScene() { return ScreenKit::createSceneWith<HelloWorld>(); }

HelloWorld* HelloWorld::create() { return ScreenKit::createLayer<HelloWorld>(); }

bool HelloWorld::init() {
    if (!pd::Layer::init()) return false;
    ScenePictures::decodeForBuild(getClassName());  // what was not decoded ahead, side by side
    // The title's one way on is the map: its pictures decode (or, coming back from it, stay)
    // while the title shows.
    ScenePictures::preloadFor("LevelScreen");

    background = FrontEndKit::buildSprite(this, kBackground);

    puppy = pd::SkeletonNode::createWithFiles("PuppyD.json", "PuppyD.atlas", 1.0f);
    if (puppy) {
        puppy->setName("puppy");
        puppy->setPosition(ScreenKit::design(kPuppyPosition));
        puppy->setScale(SCALE_RATIO_X, SCALE_RATIO_Y);
        puppy->setAnimation(0, "Happy_EB", true);
        PuppySlots::hideWardrobe(puppy, kFirstHiddenItem);
        addChild(puppy);
    }

    pd::Sprite* sprites[std::size(kSprites)] = {};
    for (size_t i = 0; i < std::size(kSprites); ++i) {
        Row row = kSprites[i];
        if (i == kSoundToggle && MUSIC != 1) row.picture = kSoundOff;
        sprites[i] = FrontEndKit::buildSprite(this, row);
    }
    moreGames = sprites[kMoreGames];
    soundToggle = sprites[kSoundToggle];
    play = sprites[kPlay];
    title = sprites[kTitle];
    sponsorVideo = sprites[kSponsorVideo];
    iconAdFrame = sprites[kIconAdFrame];

    if (title) {
        title->runAction(pd::Sequence::create({
            pd::DelayTime::create(kTitleWait),
            pd::CallFunc::create([] { ScreenKit::playSound("inout2.mp3"); }),
            pd::EaseBackOut::create(pd::MoveTo::create(kTitleDrop, ScreenKit::design(kTitleRest))),
            pd::CallFunc::create([] { ScreenKit::playSound("TitleVac.mp3"); }),
        }));
    }
    FrontEndKit::pulseForever(sponsorVideo, 0.8f, 0.9f);
    FrontEndKit::pulseForever(iconAdFrame, 1.1f, 1.2f);

    FrontEndKit::placeIconAdvert(iconAdFrame, kIconAdFramePosition, kIconAdCentre, kIconAdSize);
    FrontEndKit::listenToTouches(this, &HelloWorld::onTouchBegan);
    scheduleOnce(&HelloWorld::eyeAnimation, kIdleDelay);
    FrontEndKit::listenToKeys(this, &HelloWorld::onKeyReleased);
    setScaleX(FrontEndKit::kLayerSqueeze);
    return true;
}

void HelloWorld::eyeAnimation(float) {
    if (title) {
        title->runAction(pd::RepeatForever::create(pd::Sequence::create({
            pd::JumpTo::create(kTitleHopTime, ScreenKit::design(kTitleRest), kTitleHopHeight, 2),
            pd::DelayTime::create(kTitlePause),
        })));
    }
    if (puppy) puppy->setAnimation(0, "Happy_EB", true);
    if (play) {
        std::vector<pd::FiniteTimeAction*> bounce;
        for (const ScaleStep& step : kPlayBounce) {
            bounce.push_back(
                pd::ScaleTo::create(step.seconds, step.scale.x * SCALE_RATIO_X, step.scale.y * SCALE_RATIO_Y));
        }
        play->runAction(pd::RepeatForever::create(pd::Sequence::create({
            pd::Spawn::create(
                {pd::JumpBy::create(kPlayHopTime, pd::Vec2{}, kPlayHopHeight, 2), pd::Sequence::create(bounce)}),
            pd::DelayTime::create(kPlayPause),
        })));
    }
}

void HelloWorld::onTouchBegan(pd::Touch* touch) {
    const pd::Vec2 at = touch->getLocation();
    if (FrontEndKit::hits(this, sponsorVideo, at)) {
        FrontEndKit::tapSponsorVideo();  // answers even after play was tapped
        return;
    }
    if (isTouchLocked) return;
    const pd::Vec2 button = FrontEndKit::scaleFor(FrontEndKit::ScaleRule::Average, 1.0f);

    if (FrontEndKit::hits(this, moreGames, at) && moreGames->getOpacity() == 255) {
        FrontEndKit::pulseAndRearm(moreGames, button.x);
        ScreenKit::playSound("tapbutton.mp3");
        Zentrova::showMoreApps();
    } else if (FrontEndKit::hits(this, soundToggle, at)) {
        soundToggle->runAction(pd::Sequence::create({
            pd::ScaleTo::create(0.1f, 0.9f * button.x),
            pd::ScaleTo::create(0.2f, 1.0f * button.x),
        }));
        toggleSound();
    } else if (FrontEndKit::hits(this, play, at) && play->getOpacity() == 255) {
        isTouchLocked = true;
        play->setOpacity(FrontEndKit::kTapped);  // the one tap that leaves: a second one during the fade is refused
        play->runAction(pd::Sequence::create({
            pd::ScaleTo::create(0.1f, 1.0f * SCALE_RATIO_X, 1.1f * SCALE_RATIO_Y),
            pd::ScaleTo::create(0.1f, 1.0f * SCALE_RATIO_X, 1.0f * SCALE_RATIO_Y),
        }));
        ScreenKit::playSound("button_tap.mp3");
        if (pd::Scene* map = WaitingScreen::sceneOrWait("LevelScreen", &LevelScreen::createScene)) {
            pd::Director::instance().replaceScene(map, pd::Transition::fade(1.0f));
        } else {
            pd::log(pd::LogLevel::Error, "title", "the level map could not be made");
        }
    } else {
        PuppyReactions::tap(puppy, at);
    }
}

void HelloWorld::toggleSound() {
    pd::AudioEngine& audio = pd::AudioEngine::instance();
    if (MUSIC == 1) {
        audio.stopAll();
        soundToggle->setTexture(kSoundOff);
        MUSIC = 0;
    } else {
        soundToggle->setTexture(kSoundOn);
        MUSIC = 1;
        audio.play2d("BGFSSound.mp3", true, 1.0f);
        ScreenKit::playSound("tapbutton.mp3");
    }
}

void HelloWorld::onKeyReleased(int keyCode) {
    if (keyCode == pd::KeyCode::kBack) pd::Director::instance().end();
}
