#include "scenes/activities/View6.h"

#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "kit/GeneratorClass.h"
#include "scenes/ScenePictures.h"
#include "scenes/activities/View6Layout.h"
#include "scenes/front/LevelScreen.h"
#include "state/Globals.h"

using pd::Vec2;
using namespace View6Layout;

namespace {

// How this scene's frame differs from the others'.
constexpr ActivitySettings kSettings{
    ActivitySettings::kNoFirstHint,            // no stages, so AllTouchSet is never scheduled
    kHomeButton,                               // home button, top right (plus the shift below)
    kButtonZ,                                  // over the result shade and panel
    ActivitySettings::HomeAction::LeavePopup,  // home asks before leaving
    ActivitySettings::NextRoute::Transit,
    1,
    nullptr,                                // never revealed: the race is left by its panel
    1.0f,                                   // (the fade it would take)
    {1100.0f, 512.0f},                      // (where it would go when tapped)
    ActivitySettings::BackKey::LeavePopup,  // the back key asks too
    ActivitySettings::Cover::Nothing,       // the meadow is drawn wide enough
    kShiftX,                                // the home button's unscaled shift
};

// One row per number, from 1 (row 0 is unused, as index 0 of the scene's arrays).
static_assert(std::size(kObstacleRows) == View6::kObstacles + 1);
static_assert(std::size(kBackgrounds) == 2);
static_assert(std::size(kPanelChildren) == 4);

constexpr int kLevelMap = 1;  // LevelNo of the level map

pd::FiniteTimeAction* call(std::function<void()> f) { return pd::CallFunc::create(std::move(f)); }

}  // namespace

// --- Creation --------------------------------------------------------------------------------

View6::View6() : ActivityScene(kSettings) {}

pd::Scene* View6::createScene() { return createSceneOf<View6>(); }

View6* View6::create() { return createOf<View6>(); }

bool View6::init() {
    if (!ActivityScene::init()) return false;
    setTag(kLayerTag);
    return true;
}

bool View6::buildScene() {
    countValue = 1;
    buildTrack();
    buildPuppies();
    buildControls();
    buildHeadUpButtons();
    drawRivalPlan();
    buildResult();
    scheduleUpdate();
    return allBuilt();
}

bool View6::allBuilt() const {
    // The race reaches every one of these without asking; a node the engine could not make
    // (it runs out of memory, never for a missing picture) fails the creation instead.
    bool obstacles = true;
    for (int k = 1; k <= kObstacles; ++k) obstacles = obstacles && stones[k] && sticks[k];
    const bool built = track && trackBackgrounds[0] && trackBackgrounds[1] && startLine && finishLine && startBanner &&
                       finishBanner && obstacles && playerPuppy && rivalPuppy && rivalDouble && playerSensor &&
                       rivalSensor && jumpButton && countNumber && countStart && jumpHint && resultShade &&
                       resultPanel && resultText && rematchButton && panelHomeButton && panelNextButton && homeButton &&
                       nextButton;
    if (!built) pd::log(pd::LogLevel::Error, "View6", "the race could not be built");
    return built;
}

void View6::buildTrack() {
    track = pd::Layer::create();
    if (!track) return;
    track->setPosition(kTrackAt);
    track->setName("track");
    addChild(track);

    for (int i = 0; i < 2; ++i) {
        trackBackgrounds[i] = Gen.GetSprite(track, 2, kBackgroundPicture, design(kBackgrounds[i]));
        if (!trackBackgrounds[i]) continue;
        trackBackgrounds[i]->setAnchorPoint({0.0f, 0.0f});
        trackBackgrounds[i]->setName(i == 0 ? "trackBackgrounds1" : "trackBackgrounds2");
    }
    background = trackBackgrounds[0];  // the scene's timed effects run on it

    auto picture = [this](const TrackPictureRow& row) {
        pd::Sprite* sprite = Gen.GetSprite(track, 2, row.picture, design(row.position));
        if (sprite) sprite->setName(row.name);
        return sprite;
    };
    startLine = picture(kStartLine);
    finishLine = picture(kFinishLine);
    startBanner = picture(kStartBanner);
    finishBanner = picture(kFinishBanner);

    auto obstacle = [this](const char* file, Vec2 at, const std::string& name) {
        pd::Sprite* sprite = Gen.GetSprite(track, 0, file, kObstacleMadeAt);
        if (!sprite) return sprite;
        sprite->setScale(kObstacleScale * SCALE_RATIO_X, kObstacleScale * SCALE_RATIO_Y);
        sprite->setPosition(design(at));
        sprite->setName(name);
        return sprite;
    };
    for (int k = 1; k <= kObstacles; ++k)
        stones[k] = obstacle("V6Stone.png", kObstacleRows[k].stone, numbered("stones%d", k));
    for (int k = 1; k <= kObstacles; ++k)
        sticks[k] = obstacle("V6Stick.png", kObstacleRows[k].stick, numbered("sticks%d", k));
}

void View6::buildPuppies() {
    auto puppy = [](const char* skeleton, const char* name) {
        const std::string file = skeleton;
        pd::SkeletonNode* node = pd::SkeletonNode::createWithFiles(file + ".json", file + ".atlas", 1.0f);
        if (!node) return node;
        node->setScale(kPuppyScale * SCALE_RATIO_X, kPuppyScale * SCALE_RATIO_Y);
        node->setName(name);
        return node;
    };
    // The player's puppy stays in one place on screen while the track scrolls under it.
    playerPuppy = puppy("Side_puppy_1", "playerPuppy");
    if (playerPuppy) {
        playerPuppy->setPosition(kPlayerX * SCALE_RATIO_X + kPlayerShiftX, kPlayerY * SCALE_RATIO_Y);
        addChild(playerPuppy, kPlayerZ);
        main_idle();
    }
    // The rival runs along the track; its double waits far above until the rival trips.
    rivalPuppy = puppy("Side_puppy_2", "rivalPuppy");
    if (rivalPuppy && track) {
        rivalPuppy->setPosition(design(kRivalAt));
        track->addChild(rivalPuppy);
        other_idle();
    }
    rivalDouble = puppy("Side_puppy_2", "rivalDouble");
    if (rivalDouble && track) {
        rivalDouble->setPosition(kRivalAt.x * SCALE_RATIO_X, kRivalDoubleWaitY);
        track->addChild(rivalDouble);
        extra_idle();
    }

    // The boxes that decide the race; behind the meadow, so never seen.
    if (!track) return;
    playerSensor = Gen.GetSprite(track, 2, "CloseNormal.png", design(kPlayerSensorAt), kSensorZ);
    if (playerSensor) playerSensor->setName("playerSensor");
    rivalSensor = Gen.GetSprite(track, 2, "CloseNormal.png", design(kRivalSensorAt), kSensorZ);
    if (rivalSensor) rivalSensor->setName("rivalSensor");
}

void View6::buildControls() {
    const float average = (SCALE_RATIO_X + SCALE_RATIO_Y) * 0.5f;
    jumpButton =
        Gen.GetSprite(this, 0, "Jumpbutton.png", {kJumpButtonX * SCALE_RATIO_X + kShiftX, kJumpButtonY * SCALE_RATIO_Y},
                      kJumpButtonZ, kJumpOff);
    if (jumpButton) {
        jumpButton->setScale(average);
        jumpButton->setName("jumpButton");
    }

    countNumber = Gen.GetSprite(this, 0, "V6_num1.png", design(kCountAt));
    countStart = Gen.GetSprite(this, 0, "V6_Start.png", design(kCountAt));
    for (pd::Sprite* sign : {countNumber, countStart}) {
        if (sign) sign->setScale(0.0f);
    }
    if (countNumber) countNumber->setName("countNumber");
    if (countStart) countStart->setName("countStart");
    scheduleOnce(&View6::delay, kCountdownAfter);

    // The bubble over the jump button comes and goes before the countdown.
    jumpHint =
        Gen.GetSprite(this, 2, "R6JumpPop.png", {kJumpHintX * SCALE_RATIO_X + kShiftX, kJumpHintY * SCALE_RATIO_Y});
    if (!jumpHint) return;
    jumpHint->setName("jumpHint");
    jumpHint->setScale(0.0f);
    jumpHint->runAction(pd::Sequence::create(
        {pd::DelayTime::create(kJumpHint.wait), call([] { playSound("inout2.mp3"); }),
         pd::EaseBackOut::create(pd::ScaleTo::create(kJumpHint.grow, SCALE_RATIO)),
         pd::DelayTime::create(kJumpHint.stay), pd::EaseBackIn::create(pd::ScaleTo::create(kJumpHint.shrink, 0.0f))}));
}

void View6::drawRivalPlan() {
    // The rival jumps every stick and trips over two of its four stones: 2 and 6, or 4 and 8.
    const int f = pd::SharedRandom::instance().uniformInt(1, 2) == 1 ? 1 : 0;
    const int plan[kObstacles + 1] = {0, 0, f, 0, 1 - f, 0, f, 0, 1 - f};
    for (int k = 1; k <= kObstacles; ++k) rivalPlan[k] = plan[k];
}

void View6::buildResult() {
    resultShade = Gen.GetSprite(this, 2, "backbglandscape.png", design(kShadeAt), kResultZ, 0);
    if (resultShade) {
        resultShade->setScale(kShadeScale);
        resultShade->setName("resultShade");
    }
    resultPanel = Gen.GetSprite(this, 2, "V6Panel.png", design(kPanelAt), kResultZ);
    if (!resultPanel) return;
    resultPanel->setScale(0.0f);
    resultPanel->setName("resultPanel");
    pd::Sprite** children[] = {&resultText, &rematchButton, &panelHomeButton, &panelNextButton};
    for (size_t i = 0; i < std::size(kPanelChildren); ++i) {
        *children[i] = Gen.GetSprite(resultPanel, 0, kPanelChildren[i].picture, kPanelChildren[i].position);
        if (*children[i]) (*children[i])->setName(kPanelChildren[i].name);
    }
}

// --- Animations ------------------------------------------------------------------------------

float View6::playOnce(pd::SkeletonNode* puppy, const char* animation) {
    if (!puppy) return 0.0f;
    puppy->clearTracks();
    return puppy->setAnimation(0, animation, false).endTime;
}

void View6::loop(pd::SkeletonNode* puppy, const char* animation) {
    if (!puppy) return;
    puppy->clearTracks();
    puppy->setAnimation(0, animation, true);
}

void View6::main_idle() { loop(playerPuppy, "Idle"); }

void View6::other_idle() { loop(rivalPuppy, "Idle"); }

void View6::extra_idle() { loop(rivalDouble, "Idle"); }

void View6::runJumpArc(pd::Node* node) {
    const float height = kJumpArc.height * SCALE_RATIO_Y;
    node->runAction(pd::Sequence::create(
        {pd::DelayTime::create(kJumpArc.crouch), pd::MoveBy::create(kJumpArc.rise, Vec2{0.0f, height}),
         pd::DelayTime::create(kJumpArc.top), pd::MoveBy::create(kJumpArc.fall, Vec2{0.0f, -height})}));
}

void View6::tripOver(pd::Sprite* obstacle) {
    obstacle->setOpacity(kTapped);
    obstacle->runAction(pd::Sequence::create({pd::Blink::create(kTripBlink, kTripBlinks), pd::Hide::create()}));
}

// --- Countdown and start ---------------------------------------------------------------------

void View6::delay(float dt) {
    (void)dt;
    auto* pass = pd::Sequence::create({call([this] { playSound(numbered("123S_%d.mp3", countValue)); }),
                                       pd::ScaleTo::create(kCountGrow, SCALE_RATIO_X, SCALE_RATIO_Y),
                                       pd::FadeOut::create(kCountFade), call([this] { countStep(); })});
    countNumber->runAction(pd::Repeat::create(pass, kCountPasses));
}

void View6::countStep() {
    ++countValue;
    countNumber->setScale(0.0f);
    countNumber->runAction(pd::FadeIn::create(kCountFadeIn));
    if (countValue <= kCountPasses) {
        countNumber->setTexture(numbered("V6_num%d.png", countValue));
        return;
    }
    playSound("123S_4.mp3");
    countStart->runAction(pd::Sequence::create(
        {pd::ScaleTo::create(kCountGrow, kStartSignScale * SCALE_RATIO_X, kStartSignScale * SCALE_RATIO_Y),
         pd::FadeOut::create(kCountFade)}));
    scheduleOnce(&View6::start, kStartAfterSign);
}

void View6::start(float dt) {
    main_runnnig(dt);
    other_runnnig(dt);
    start_auto();
}

void View6::start_auto() {
    for (pd::Node* node : {static_cast<pd::Node*>(playerSensor), static_cast<pd::Node*>(rivalSensor),
                           static_cast<pd::Node*>(playerPuppy), static_cast<pd::Node*>(rivalPuppy)}) {
        node->stopAllActions();
    }
    // The track runs left under the player's puppy exactly as fast as both sensors and the
    // rival run right along it, so the two sides keep level until one of them trips.
    const Vec2 run{kRunLength * SCALE_RATIO_X - kRunShort, 0.0f};
    rivalPuppy->runAction(pd::MoveBy::create(kRunSeconds, run));
    track->runAction(pd::MoveBy::create(kRunSeconds, -run));
    playerSensor->runAction(
        pd::Sequence::create({pd::MoveBy::create(kRunSeconds, run), call([this] { end_finish_main(); })}));
    rivalSensor->runAction(
        pd::Sequence::create({pd::MoveBy::create(kRunSeconds, run), call([this] { end_finish_other(); })}));
    other_runnnig(0.0f);
    main_runnnig(0.0f);
}

void View6::main_runnnig(float dt) {
    (void)dt;
    track->resume();
    playerSensor->resume();
    isJumping = false;
    // Once the race is over the button stays pressed, whatever the puppy is still doing.
    if (raceOver == 0) jumpButton->setOpacity(kLive);
    loop(playerPuppy, "Run");
}

void View6::other_runnnig(float dt) {
    (void)dt;
    rivalPuppy->resume();
    rivalSensor->resume();
    loop(rivalPuppy, "Run");
}

void View6::extra_runnnig(float dt) {
    (void)dt;
    rivalPuppy->setVisible(true);
    rivalDouble->setPosition(kRivalDoubleAway);
    loop(rivalDouble, "Run");
}

void View6::end_finish_main() {
    const Vec2 on{kFinishLength * SCALE_RATIO_X + kFinishExtra, 0.0f};
    playerPuppy->runAction(pd::MoveBy::create(kFinishSeconds, on));
    playerSensor->runAction(pd::MoveBy::create(kFinishSeconds, on));
}

void View6::end_finish_other() {
    const Vec2 on{kFinishLength * SCALE_RATIO_X + kFinishExtra, 0.0f};
    rivalPuppy->runAction(pd::MoveBy::create(kFinishSeconds, on));
    rivalSensor->runAction(pd::MoveBy::create(kFinishSeconds, on));
}

// --- Jumps and trips -------------------------------------------------------------------------

void View6::main_jump() {
    isJumping = true;
    // Protected until "Jump2" ends, whatever the arc is doing by then.
    scheduleOnce(&View6::main_runnnig, playOnce(playerPuppy, "Jump2"));
    runJumpArc(playerPuppy);
    runJumpArc(playerSensor);
}

void View6::other_jump() {
    scheduleOnce(&View6::other_runnnig, playOnce(rivalPuppy, "Jump2"));
    runJumpArc(rivalPuppy);
    runJumpArc(rivalSensor);
}

void View6::main_boom() {
    if (raceOver == 0) jumpButton->setOpacity(kJumpOff);
    // The screen stands still: the track and the sensor wait while the puppy on screen trips.
    track->pause();
    playerSensor->pause();
    playerPuppy->clearTracks();
    playSound("FallDown.mp3");
    scheduleOnce(&View6::main_runnnig, playOnce(playerPuppy, "Boom"));
}

void View6::other_boom() {
    // A paused skeleton does not animate: the double shows this trip in the rival's place.
    rivalPuppy->pause();
    rivalSensor->pause();
    scheduleOnce(&View6::other_runnnig, playOnce(rivalPuppy, "Boom"));
}

void View6::extra_boom() { scheduleOnce(&View6::extra_runnnig, playOnce(rivalDouble, "Boom")); }

// --- Every frame -----------------------------------------------------------------------------

void View6::update(float dt) {
    (void)dt;
    for (int k = 1; k <= kObstacles; ++k) {
        pd::Sprite* obstacle = rivalObstacle(k);
        if (obstacle->getOpacity() != kLive || !meets(rivalSensor, obstacle)) continue;
        const bool isStick = k % 2 == 1;
        if (isStick || rivalPlan[k] == 0) {
            obstacle->setOpacity(kTapped);  // jumped: it stays in view
            other_jump();
            continue;
        }
        rivalDouble->setPosition(rivalPuppy->getPosition());
        rivalPuppy->setVisible(false);
        other_boom();
        extra_boom();
        tripOver(obstacle);
    }
    for (int k = 1; k <= kObstacles; ++k) {
        pd::Sprite* obstacle = playerObstacle(k);
        if (obstacle->getOpacity() != kLive || isJumping || !meets(playerSensor, obstacle)) continue;
        main_boom();
        tripOver(obstacle);
    }
    if (raceOver != 0) return;
    // The player's test comes first: when both reach the line in one frame, the player wins.
    if (meets(playerSensor, finishLine)) {
        showResult(true);
    } else if (meets(rivalSensor, finishLine)) {
        showResult(false);
    }
}

void View6::showResult(bool won) {
    raceOver = 1;
    // Two of the panel's three buttons lead to the map: its pictures decode while it grows.
    ScenePictures::preloadFor("LevelScreen");
    resultShade->runAction(pd::FadeIn::create(kShadeFade));
    resultText->setTexture(won ? "V6YWon.png" : "V6YLost.png");
    resultPanel->runAction(pd::EaseBackOut::create(pd::ScaleTo::create(kPanelGrow, SCALE_RATIO_X, SCALE_RATIO_Y)));
    homeButton->setScale(0.0f);
    playSound("inout2.mp3");
    trackBackgrounds[0]->runAction(pd::Sequence::create({pd::DelayTime::create(kResultCheer), call([this, won] {
                                                             if (!won) {
                                                                 playSound("gameover1.mp3");
                                                                 return;
                                                             }
                                                             playSound("base_welldone.mp3");
                                                             if (pd::ParticleSystem* stars =
                                                                     pd::ParticleSystem::create("SPar6.plist")) {
                                                                 stars->setScale(SCALE_RATIO);
                                                                 stars->setPosition(design(kWinSparkleAt));
                                                                 addChild(stars, kWinSparkleZ);
                                                             }
                                                         })}));
    jumpButton->setOpacity(kTapped);
}

// --- Touches ---------------------------------------------------------------------------------

void View6::touchBegan(Vec2 p) {
    // The frame has answered its home button (and the next button, which never comes into
    // view). The panel's buttons are tested in the panel's own space; at scale 0 nothing there
    // can be hit.
    tapPanel(resultPanel->convertToNodeSpace(convertToWorldSpace(p)));
    if (jumpButton->getOpacity() == kLive && raceOver == 0 && inside(jumpButton, p)) jump();
    // The result panel, when it shows, lies over the puppies and keeps its touches.
    if (inside(jumpButton, p) || resultPanel->getScaleX() > 0.0f) return;
    letPuppyAnswer(playerPuppy, p);
    letPuppyAnswer(rivalPuppy, p);
}

bool View6::tapPanel(Vec2 q) {
    // The rematch button's opacity is the panel's one-shot mark: every way out sets it, so a
    // second tap during the fade finds nothing to do.
    if (rematchButton->getOpacity() != kLive) return false;
    if (inside(rematchButton, q)) {
        playSound("nextClick.mp3");
        Gen.PressButtonC(rematchButton, 1.0f);
        rematchButton->setOpacity(kTapped);
        leaveFor(View6::createScene(), pd::Transition::fade(kRematchFade));  // a new race, a new plan
        return true;
    }
    if (inside(panelHomeButton, q)) {
        playSound("nextClick.mp3");
        Gen.PressButtonC(panelHomeButton, 1.0f);
        rematchButton->setOpacity(kTapped);
        homeButton->setOpacity(kTapped);
        LevelNo = kLevelMap;
        leaveFor(LevelScreen::createScene(), pd::Transition::fade(kLevelMapFade));
        return true;
    }
    if (inside(panelNextButton, q)) {
        playSound("nextClick.mp3");
        Gen.PressButtonC(panelNextButton, 1.0f);
        rematchButton->setOpacity(kTapped);
        leaveFor(LevelScreen::createScene(), pd::Transition::fade(kLevelMapFade));
        return true;
    }
    return false;
}

void View6::jump() {
    jumpButton->setOpacity(kTapped);
    const float a = (SCALE_RATIO_X + SCALE_RATIO_Y) * 0.5f;
    jumpButton->runAction(pd::Sequence::create(
        {pd::ScaleTo::create(kJumpPress, a * kJumpPressScale), pd::ScaleTo::create(kJumpPress, a)}));
    playSound("inout1.mp3");
    main_jump();
}
