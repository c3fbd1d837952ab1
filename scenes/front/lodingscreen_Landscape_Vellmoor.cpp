#include "scenes/front/lodingscreen_Landscape_Vellmoor.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "engine/action/Animate.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "host/AdSponsor.h"
#include "host/Zentrova.h"
#include "kit/ScreenKit.h"
#include "scenes/ScenePictures.h"
#include "scenes/front/FrontEndKit.h"
#include "scenes/front/HelloWorld.h"
#include "scenes/front/WaitingScreen.h"
#include "state/Globals.h"

namespace {

struct SplashRow {
    const char* name;
    const char* asset;  // picture, or the font of a label; "" for none
    pd::Vec2 position;  // design units
    pd::Vec2 scale;
};

enum Row { kBackground, kTimer, kBarBack, kBar, kNumber, kPercent, kLoadingText };

// In the order the splash is built and drawn.
constexpr SplashRow kLayout[] = {
    {"background", "blur_bg.png", {512.0f, 384.0f}, {1.0f, 1.5f}},               // stretched to cover
    {"timer", "", {247.0f, 933.0f}, {1.0f, 1.0f}},                               // carries the start-up delay
    {"barBack", "PVLoading_ProgressBack.png", {690.0f, -826.0f}, {1.0f, 1.0f}},  // below the screen at first
    {"bar", "PVLoading_Progressup.png", {540.0f, 174.0f}, {1.0f, 1.0f}},         // fills from the left
    {"number", "arial.ttf", {510.0f, 244.0f}, {0.0f, 0.0f}},                     // unseen until the first tick
    {"percent", "arial.ttf", {575.0f, 244.0f}, {0.0f, 0.0f}},                    // the "%" beside the number
    {"loadingText", "GVLS_L_Text_1.png", {550.0f, 104.0f}, {1.5f, 1.5f}},        // the animated word
};

// The loading text's frames, in the order they show.
constexpr const char* kTextFrames[] = {"GVLS_L_Text_4.png", "GVLS_L_Text_3.png", "GVLS_L_Text_2.png",
                                       "GVLS_L_Text_1.png"};

constexpr pd::Vec2 kBarBackRest{540.0f, 174.0f};  // where the bar's back slides up to
constexpr float kBarBackSlide = 0.5f;             // seconds
constexpr float kTextHidden = 0.5f;               // seconds before the loading text shows
constexpr float kTextFrame = 0.2f;                // seconds per frame of the loading text
constexpr float kNumberFontSize = 50.0f;
constexpr float kPercentFontSize = 60.0f;
constexpr pd::Color4B kOutline{0, 0, 255, 255};
constexpr int kOutlineWidth = 3;
constexpr float kLabelsOut = 0.5f;  // seconds for the labels to shrink away
constexpr int kFull = 100;

// The start-up wait: 1 s, then three 0.5 s scalings of the invisible timer node (2.5 s).
constexpr float kStartWait = 1.0f;
struct TimerStep {
    float seconds;
    pd::Vec2 scale;
};
constexpr TimerStep kTimerSteps[] = {
    {0.5f, {1.0f, 1.0f}},  // hold
    {0.5f, {0.0f, 1.0f}},  // fold
    {0.5f, {1.0f, 1.0f}},  // unfold
};

}  // namespace

pd::Scene* lodingscreen_Landscape_Vellmoor::createScene() {
    return ScreenKit::createSceneWith<lodingscreen_Landscape_Vellmoor>();
}

lodingscreen_Landscape_Vellmoor* lodingscreen_Landscape_Vellmoor::create() {
    return ScreenKit::createLayer<lodingscreen_Landscape_Vellmoor>();
}

void lodingscreen_Landscape_Vellmoor::preloadPictures() {
    // In the order the splash asks for them, the large background first.
    std::vector<std::string> pictures;
    for (const SplashRow& row : kLayout) {
        const std::string asset = row.asset;
        if (asset.size() > 4 && asset.compare(asset.size() - 4, 4, ".png") == 0) pictures.push_back(asset);
    }
    pictures.insert(pictures.end(), std::begin(kTextFrames), std::end(kTextFrames));
    ScenePictures::preloadPictures(pictures);
}

bool lodingscreen_Landscape_Vellmoor::init() {
    if (!pd::Layer::init()) return false;
    const pd::Size visible = pd::Director::instance().getVisibleSize();
    ratioX = visible.width / 1024.0f;
    ratioY = visible.height / 768.0f;
    auto at = [this](Row row) {
        const pd::Vec2 p = kLayout[row].position;
        return pd::Vec2{p.x * ratioX, p.y * ratioY};
    };
    auto place = [&](pd::Node* node, Row row) {
        if (!node) return;
        node->setName(kLayout[row].name);
        node->setPosition(at(row));
        node->setScale(kLayout[row].scale.x, kLayout[row].scale.y);
        addChild(node);
    };

    background = pd::Sprite::create(kLayout[kBackground].asset);
    place(background, kBackground);

    timerNode = pd::Sprite::create();
    place(timerNode, kTimer);

    barBack = pd::Sprite::create(kLayout[kBarBack].asset);
    place(barBack, kBarBack);
    if (barBack) {
        barBack->runAction(pd::EaseBackInOut::create(
            pd::MoveTo::create(kBarBackSlide, {kBarBackRest.x * ratioX, kBarBackRest.y * ratioY})));
    }

    bar = pd::ProgressTimer::create(pd::Sprite::create(kLayout[kBar].asset));
    if (bar) {
        bar->setType(pd::ProgressTimer::Type::Bar);
        bar->setMidpoint({0.0f, 0.5f});
        bar->setBarChangeRate({1.0f, 0.0f});
        bar->setPercentage(0.0f);
    }
    place(bar, kBar);

    auto makeLabel = [&](const char* text, float size, Row row) {
        pd::Label* label = pd::Label::createWithTTF(text, kLayout[row].asset, size);
        if (label) {
            label->setTextColor({255, 255, 255, 255});
            label->enableOutline(kOutline, kOutlineWidth);
        }
        place(label, row);
        return label;
    };
    numberLabel = makeLabel("0", kNumberFontSize, kNumber);
    percentLabel = makeLabel("%", kPercentFontSize, kPercent);

    loadingText = pd::Sprite::create(kLayout[kLoadingText].asset);
    place(loadingText, kLoadingText);
    if (loadingText) {
        loadingText->setVisible(false);
        loadingText->runAction(pd::Sequence::create({pd::DelayTime::create(kTextHidden), pd::Show::create()}));
        loadingText->runAction(pd::RepeatForever::create(
            pd::Animate::create(std::vector<std::string>(std::begin(kTextFrames), std::end(kTextFrames)), kTextFrame)));
    }

    if (timerNode) {
        std::vector<pd::FiniteTimeAction*> wait{pd::DelayTime::create(kStartWait)};
        for (const TimerStep& step : kTimerSteps)
            wait.push_back(pd::ScaleTo::create(step.seconds, step.scale.x, step.scale.y));
        wait.push_back(pd::CallFunc::create([this] { progressbar_fill_start(); }));
        timerNode->runAction(pd::Sequence::create(wait));
    }

    FrontEndKit::listenToKeys(this, &lodingscreen_Landscape_Vellmoor::onKeyReleased);
    FrontEndKit::listenToTouches(this, &lodingscreen_Landscape_Vellmoor::onTouchBegan);

    // The splash runs for seconds: the title and the map decode meanwhile, once its first frame
    // is on the screen, so they do not compete with drawing it. A splash left by then (a jump
    // straight to a screen) asks for nothing.
    pd::Director::instance().runAfterFrame([splash = pd::RefPtr<pd::Layer>(this)] {
        if (!splash->isRunning()) return;
        ScenePictures::preloadFor("HelloWorld");
        ScenePictures::preloadFor("LevelScreen");
    });
    return true;
}

void lodingscreen_Landscape_Vellmoor::progressbar_fill_start() {
    schedule(&lodingscreen_Landscape_Vellmoor::progress_done, kSlowTick);
    schedule(&lodingscreen_Landscape_Vellmoor::AdLoad, kAdCheck);
}

void lodingscreen_Landscape_Vellmoor::AdLoad(float) {
    if (!Zentrova::isInterstitalADLoaded()) return;
    unschedule(&lodingscreen_Landscape_Vellmoor::AdLoad);
    unschedule(&lodingscreen_Landscape_Vellmoor::progress_done);
    schedule(&lodingscreen_Landscape_Vellmoor::progress_done, kFastTick);
}

void lodingscreen_Landscape_Vellmoor::progress_done(float) {
    ++filledCount;
    if (bar) bar->setPercentage(static_cast<float>(filledCount));
    for (pd::Label* label : {numberLabel, percentLabel}) {
        if (label) label->setScale(1.0f);
    }
    if (numberLabel && bar) {
        // Right-aligned in three characters; the "%" is the label beside it.
        char text[16];
        std::snprintf(text, sizeof text, "%3.0f", static_cast<double>(bar->getPercentage()));
        numberLabel->setString(text);
    }
    if (filledCount < kFull) return;
    finishLoading();
}

void lodingscreen_Landscape_Vellmoor::finishLoading() {
    unschedule(&lodingscreen_Landscape_Vellmoor::AdLoad);
    unschedule(&lodingscreen_Landscape_Vellmoor::progress_done);
    if (bar) bar->setPercentage(static_cast<float>(kFull));
    for (pd::Node* node : {static_cast<pd::Node*>(numberLabel), static_cast<pd::Node*>(percentLabel)}) {
        if (!node) continue;
        node->runAction(pd::ScaleTo::create(kLabelsOut, 0.0f));
        node->setVisible(false);
    }
    if (loadingText) loadingText->setVisible(false);

    AdSponsor::AppOpenMethod();

    // The rating prompt waits for a second launch: the first one only leaves the mark.
    pd::KeyValueStore& settings = pd::KeyValueStore::instance();
    if (settings.getBoolForKey("FirstTimeRateUs")) {
        RateUsManage = true;
    } else {
        settings.setBoolForKey("FirstTimeRateUs", true);
    }

    if (pd::Scene* title = WaitingScreen::sceneOrWait("HelloWorld", &HelloWorld::createScene)) {
        pd::Director::instance().replaceScene(title);
    } else {
        pd::log(pd::LogLevel::Error, "splash", "the title screen could not be made: staying on the splash");
    }
}

void lodingscreen_Landscape_Vellmoor::onTouchBegan(pd::Touch*) {
    // Touches are taken and ignored: nothing on the splash responds.
}

void lodingscreen_Landscape_Vellmoor::onKeyReleased(int) {
    // Any key, the back key included, leaves the game from the splash.
    pd::Director::instance().end();
}
