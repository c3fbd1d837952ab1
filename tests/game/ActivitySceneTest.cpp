/*
 * Puts a minimal activity through the behaviour activities share: the fitted layer, the home and
 * next buttons, the first hint, the ways out and the room made for a banner. The fixture passes a
 * settings row to the probe through a global pointer, boots a headless driver into it, and then
 * taps and lets simulated time pass. Results are read from the probe's fields, the scene stack and
 * the sounds played. Parameterised frame tests take their expectations from the row itself; the
 * others boot the row they need. Nothing in the fixture can be used before boot() has run.
 */
#include "scenes/activities/ActivityScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/SharedRandom.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "host/HostClassNames.h"
#include "kit/GeneratorClass.h"
#include "platform/session/SimulatedAdNetwork.h"
#include "scenes/front/LevelScreen.h"
#include "state/Globals.h"
#include "tests/game/ActivityTestSupport.h"

namespace {

using activity_test::depth;
using activity_test::LayerFinger;
using activity_test::soundsOf;
using activity_test::top;
using pd::Vec2;
using Settings = ActivitySettings;

// The settings the next probe is made with (createScene() takes no arguments).
const Settings* nextProbeSettings = nullptr;

/// The smallest activity: a background, the head-up buttons and a count of its re-arms.
class ProbeActivity : public ActivityScene {
public:
    static pd::Scene* createScene() { return createSceneOf<ProbeActivity>(); }
    static ProbeActivity* create() { return createOf<ProbeActivity>(); }
    const char* getClassName() const override { return "ProbeActivity"; }

    // Stands in for the point where a scene takes touches again: it opens the lock, and the count
    // shows how often the schedule fired.
    void AllTouchSet(float) override {
        isTouchLocked = false;
        ++rearms;
    }
    // This and the next two hand straight on to the base class, so that a test can set off what a
    // scene would otherwise start by itself.
    void rearmAfter(float delay) { scheduleAllTouchSet(delay); }
    void reveal(float delay) { revealNextButton(delay); }
    static void voice() { playVoiceLine(); }

    int rearms = 0;
    int itemTouches = 0;  // touches that reached the scene's own rules
    pd::Sprite* farLayer = nullptr;

protected:
    void touchBegan(Vec2) override { ++itemTouches; }
    // The constructor and buildScene() are protected; the friend declaration lets ScreenKit reach
    // them.
    friend class ::ScreenKit;
    // Reads the global pointer, so it must be set before a probe is created; boot() does that.
    ProbeActivity() : ActivityScene(*nextProbeSettings) {}
    // Both pictures are registered as cover layers, so that a row's cover setting can be seen to
    // enlarge neither, the background alone, or both. The scene counts as built only if the
    // background was made.
    bool buildScene() override {
        background = Gen.GetSprite(this, 2, "V3BG.png", design({512, 384}));
        farLayer = Gen.GetSprite(this, 2, "V1BGB1.png", design({512, 384}));
        addCoverLayer(background);
        addCoverLayer(farLayer);
        buildHeadUpButtons();
        return background != nullptr;
    }
};

/// One kind of frame, as a scene's settings row describes it.
struct FrameCase {
    // Also becomes the end of the test's name, so it may hold letters and digits but no spaces or
    // punctuation.
    const char* name;
    Settings settings;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

pd::Scene* levelMapScene() { return LevelScreen::createScene(); }

// clang-format off
const FrameCase kFrames[] = {
    {"AsksBeforeLeavingAndGoesOnThroughTheTransitScreen",
     {1.5f, {1090, 690}, 6, Settings::HomeAction::LeavePopup, Settings::NextRoute::Transit, 3, nullptr, 1.0f,
      {1100, 515}, Settings::BackKey::LeavePopup, Settings::Cover::Nothing}},
    {"SlidesStraightIntoItsSuccessor",
     {0.7f, {1090, 690}, 2, Settings::HomeAction::LeavePopup, Settings::NextRoute::Direct, 0, &levelMapScene, 0.5f,
      {1100, 515}, Settings::BackKey::LeavePopup, Settings::Cover::Background}},
    {"LeavesForTheMapWithoutAsking",
     {0.7f, {512, 384}, 2, Settings::HomeAction::TransitToLevelMap, Settings::NextRoute::Transit, 5, nullptr, 0.5f,
      {1100, 512}, Settings::BackKey::LevelMap, Settings::Cover::BackgroundLayers, 0.0f, true}},
    {"NeverHints",
     {Settings::kNoFirstHint, {1090, 690}, 10, Settings::HomeAction::LeavePopup, Settings::NextRoute::Transit, 7,
      nullptr, 1.0f, {1100, 512}, Settings::BackKey::LeavePopup, Settings::Cover::Nothing}},
};
// clang-format on

class ActivityFixture : public ::testing::Test {
protected:
    // The settings are handed over by address before the scene is made, so pass something that
    // outlives the probe, such as a row of kFrames. The finger comes last because it needs both
    // the driver and the running layer.
    void boot(const Settings& settings, HeadlessOptions options = {}) {
        nextProbeSettings = &settings;
        driver = activity_test::bootInto(&ProbeActivity::createScene, options);
        ASSERT_TRUE(driver);
        probe = activity_test::runningLayer<ProbeActivity>();
        ASSERT_NE(probe, nullptr);
        finger = std::make_unique<LayerFinger>(*driver, probe);
    }
    const Settings& settings() const { return probe->settings(); }
    /// Brings the next button in and waits until it has arrived.
    void revealNext() {
        probe->reveal(0.0f);
        // The button slides from x 1200 to 1090; a tap sent earlier would aim at a moving button
        // or one beyond the edge.
        driver->advance(0.55);
    }

    std::unique_ptr<HeadlessDriver> driver;
    ProbeActivity* probe = nullptr;
    std::unique_ptr<LayerFinger> finger;
};

class ActivitySceneTest : public ActivityFixture, public ::testing::WithParamInterface<FrameCase> {
protected:
    void SetUp() override { boot(GetParam().settings); }
};

TEST_P(ActivitySceneTest, CreationFitsTheLayerAndPlacesTheButtons) {
    EXPECT_EQ(probe->getScaleX(), ActivityScene::kSqueeze);
    EXPECT_EQ(probe->getScaleY(), 1.0f);  // the simulated network shows no banner
    EXPECT_TRUE(probe->isTouchLocked);
    EXPECT_EQ(probe->stage, 0);
    EXPECT_EQ(probe->homeButton->getPosition(), settings().homePosition);
    EXPECT_EQ(probe->homeButton->getLocalZOrder(), settings().buttonZ);
    EXPECT_EQ(probe->nextButton->getLocalZOrder(), settings().buttonZ);
    EXPECT_EQ(probe->nextButton->getPosition(), (Vec2{1200, 580}));
    EXPECT_EQ(probe->homeButton->getPictureName(), "level.png");
    EXPECT_EQ(probe->nextButton->getPictureName(), "nextlevel.png");
    EXPECT_EQ(probe->homeButton->getScaleX(), SCALE_RATIO);
    // The next button's middle shows beyond the right edge until it is revealed.
    EXPECT_GT(probe->convertToWorldSpace(probe->nextButton->getPosition()).x, 1024.0f);

    // The background grows for both covering settings, the far layer only for BackgroundLayers.
    // The factor is 1.3 once, even though the background is a registered layer too.
    const bool coversBackground = settings().cover != Settings::Cover::Nothing;
    const bool coversLayers = settings().cover == Settings::Cover::BackgroundLayers;
    EXPECT_FLOAT_EQ(probe->background->getScaleX(), SCALE_RATIO_X * (coversBackground ? 1.3f : 1.0f));
    EXPECT_FLOAT_EQ(probe->background->getScaleY(), SCALE_RATIO_Y * (coversBackground ? 1.3f : 1.0f));
    EXPECT_FLOAT_EQ(probe->farLayer->getScaleX(), SCALE_RATIO_X * (coversLayers ? 1.3f : 1.0f));
}

TEST_P(ActivitySceneTest, TheFirstHintComesAfterTheScenesDelay) {
    const float delay = settings().firstHintDelay;
    // A negative delay means that no hint ever comes, so there is no moment to test around; ten
    // quiet seconds stand for never.
    if (delay < 0.0f) {
        driver->advance(10.0);
        EXPECT_EQ(probe->rearms, 0);
        EXPECT_TRUE(probe->isTouchLocked);
        return;
    }
    // Looks just before and just after the due time: with a delay of 1.5, nothing at 1.4 s and
    // exactly one re-arm at 1.55 s.
    driver->advance(static_cast<double>(delay) - 0.1);
    EXPECT_EQ(probe->rearms, 0);
    EXPECT_TRUE(probe->isTouchLocked);
    driver->advance(0.15);
    EXPECT_EQ(probe->rearms, 1);
    EXPECT_FALSE(probe->isTouchLocked);
}

TEST_P(ActivitySceneTest, HomeLeavesTheWayTheSceneSays) {
    // Any value but 1 will do, so that the change made by the home button shows.
    LevelNo = 4;
    finger->tap(probe->homeButton->getPosition());
    // The popup and the pulse show only after a frame has run.
    driver->frames(1);
    EXPECT_EQ(LevelNo, 1);
    // A home button that leaves without asking pulses only where the scene says so.
    if (settings().homeAction == Settings::HomeAction::TransitToLevelMap) {
        if (settings().homePulses) {
            EXPECT_GT(probe->homeButton->getScaleX(), SCALE_RATIO);
        } else {
            EXPECT_EQ(probe->homeButton->getScaleX(), SCALE_RATIO);
        }
    }
    if (settings().homeAction == Settings::HomeAction::LeavePopup) {
        EXPECT_EQ(top(), "Ad_Popup");
        // The popup lies on top of the activity, which stays alive beneath it; leaving for the map
        // replaces the scene instead, so there the depth stays 1.
        EXPECT_EQ(depth(), 2u);
        EXPECT_EQ(probe->homeButton->getOpacity(), ActivityScene::kLive);  // works again after "no"
        EXPECT_EQ(soundsOf("tapbutton.mp3"), 1);
    } else {
        EXPECT_EQ(probe->homeButton->getOpacity(), ActivityScene::kTapped);
        EXPECT_TRUE(probe->isTouchLocked);
        EXPECT_EQ(soundsOf("nextClick.mp3"), 1);
        driver->advance(1.1);
        EXPECT_EQ(top(), "LoadingScreen");
        EXPECT_EQ(depth(), 1u);
    }
}

TEST_P(ActivitySceneTest, TheNextButtonLeadsOnOnceAndMovesAsItGoes) {
    revealNext();
    EXPECT_EQ(probe->nextButton->getPosition(), (Vec2{1090, 580}));
    // Starting from 0 shows that the direct route leaves the number alone, while the transit route
    // must set it to the row's value.
    LevelNo = 0;
    finger->tap(probe->nextButton->getPosition());
    EXPECT_EQ(probe->nextButton->getOpacity(), ActivityScene::kTapped);
    EXPECT_TRUE(probe->isLeaving());
    const bool transit = settings().next == Settings::NextRoute::Transit;
    EXPECT_EQ(LevelNo, transit ? settings().nextLevelNo : 0);
    // A second tap, the home button and the back key while the scene leaves do nothing more.
    finger->tap(probe->nextButton->getPosition());
    finger->tap(probe->homeButton->getPosition());
    driver->keyReleased(pd::KeyCode::kBack);
    EXPECT_EQ(soundsOf("nextClick.mp3"), 1);
    EXPECT_EQ(soundsOf("tapbutton.mp3"), 0);
    // The leaving scene stays on top until its transition ends. For a transition of 1.0 s the
    // checks fall at about 0.9 and 1.1 s.
    driver->advance(static_cast<double>(settings().nextTransition) - 0.1);
    EXPECT_EQ(top(), "ProbeActivity");
    EXPECT_TRUE(pd::Director::instance().isInTransition());
    driver->advance(0.2);
    EXPECT_EQ(top(), transit ? "LoadingScreen" : "LevelScreen");
    EXPECT_EQ(depth(), 1u);
}

TEST_P(ActivitySceneTest, TheTappedNextButtonPulsesThenMovesToItsMark) {
    revealNext();
    const double tapped = driver->time();
    finger->tap(probe->nextButton->getPosition());
    // It plays while the fade runs (the leaving scene lives until its transition ends); past
    // the end of a short fade there is nothing left to look at.
    driver->advance(0.1);
    EXPECT_LT(probe->nextButton->getScaleX(), 1.0f);
    if (settings().nextTransition < 1.0f) return;
    driver->advance(0.4);
    EXPECT_EQ(probe->nextButton->getPosition(), (Vec2{1090, 580}));  // it waits 0.5 s after the pulse
    driver->advance(0.2);
    ASSERT_TRUE(pd::Director::instance().isInTransition());
    // The share of the move already done: the pulse and the wait take 0.7 s together, the move 0.5
    // s. At 0.8 s after the tap it would be 0.2, and with the mark (1100, 515) the button would be
    // near (1092, 567). The real clock is used because the time passes in whole frames, and the 4
    // units allow for the rest.
    const float moved = static_cast<float>((driver->time() - tapped - 0.7) / 0.5);
    const Vec2 mark = settings().tappedNextTarget;
    const Vec2 at = probe->nextButton->getPosition();
    EXPECT_NEAR(at.x, 1090.0f + (mark.x - 1090.0f) * moved, 4.0f);
    EXPECT_NEAR(at.y, 580.0f + (mark.y - 580.0f) * moved, 4.0f);
}

// The back key has its own setting. In the row that leaves for the map it goes straight to
// LevelScreen, while the home button of the same row goes by way of LoadingScreen.
TEST_P(ActivitySceneTest, TheBackKeyLeavesTheWayTheSceneSays) {
    driver->keyReleased(7);  // not the back key
    driver->frames(1);
    EXPECT_EQ(top(), "ProbeActivity");
    driver->keyReleased(pd::KeyCode::kBack);
    driver->frames(1);
    if (settings().backKey == Settings::BackKey::LeavePopup) {
        EXPECT_EQ(top(), "Ad_Popup");
        EXPECT_EQ(depth(), 2u);
    } else {
        // Unlike the popup, which is there after one frame, the change to the map needs time to
        // finish.
        driver->advance(0.6);
        EXPECT_EQ(top(), "LevelScreen");
        EXPECT_EQ(depth(), 1u);
    }
}

TEST_P(ActivitySceneTest, HeldButtonsDoNothingUntilReleasedWhileTheBackKeyStillAnswers) {
    revealNext();
    LevelNo = 4;
    probe->holdHeadUpButtons(true);
    finger->tap(probe->homeButton->getPosition());
    finger->tap(probe->nextButton->getPosition());
    // Longer than the longest transition in kFrames (1.0 s), so a departure wrongly begun by
    // either tap would have finished and would show in top().
    driver->advance(1.2);
    EXPECT_EQ(top(), "ProbeActivity");
    EXPECT_EQ(depth(), 1u);
    // A home button that had answered would have set this to 1.
    EXPECT_EQ(LevelNo, 4);
    EXPECT_FALSE(probe->isLeaving());
    EXPECT_EQ(probe->homeButton->getOpacity(), ActivityScene::kLive);
    EXPECT_EQ(probe->nextButton->getOpacity(), ActivityScene::kLive);
    EXPECT_EQ(soundsOf("tapbutton.mp3") + soundsOf("nextClick.mp3"), 0);
    EXPECT_EQ(probe->itemTouches, 2) << "a held button's touch goes to the scene's own rules";

    // The back key is not held: it leads away as the scene says, hold or not.
    driver->keyReleased(pd::KeyCode::kBack);
    driver->advance(0.6);
    // One check for all rows: a popup makes the depth 2, and the row without one ends on
    // LevelScreen.
    EXPECT_TRUE(depth() == 2u || top() == "LevelScreen") << top();
}

INSTANTIATE_TEST_SUITE_P(Frames, ActivitySceneTest, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& frame) {
                             return std::string(frame.param.name);
                         });

// --- One frame, several situations ---------------------------------------------------------

using ActivityFrame = ActivityFixture;

// The activity survives under the popup, so its home button must be ready for a second tap; if it
// stayed spent after the first, the depth would remain 1.
TEST_F(ActivityFrame, HomeOpensThePopupAgainAfterItWasClosed) {
    boot(kFrames[0].settings);
    finger->tap(probe->homeButton->getPosition());
    driver->frames(1);
    ASSERT_EQ(top(), "Ad_Popup");
    driver->keyReleased(pd::KeyCode::kBack);  // "no"
    driver->frames(2);
    ASSERT_EQ(top(), "ProbeActivity");
    driver->advance(0.5);
    finger->tap(probe->homeButton->getPosition());
    driver->frames(1);
    EXPECT_EQ(top(), "Ad_Popup");
    EXPECT_EQ(depth(), 2u);
}

TEST_F(ActivityFrame, TheTappedNextButtonsPulseEndsAtTheSizeItWasBuiltWith) {
    boot(kFrames[0].settings);
    // As built under a uniform ratio that differs from the x and y ratios.
    SCALE_RATIO = 1.5f;
    // The probe was built while the ratio had its old value, so size and place are set by hand to
    // what a scene built under 1.5 and already revealed would have.
    probe->nextButton->setScale(SCALE_RATIO);
    probe->nextButton->setPosition({1090, 580});
    finger->press(probe->nextButton->getPosition());
    driver->advance(0.1);
    EXPECT_LT(probe->nextButton->getScaleX(), SCALE_RATIO);
    // The pulse dips to about 0.9 of the built size: with 1.5 the lower bound is 1.35 - 0.05 =
    // 1.3. A pulse that worked from a fixed scale of 1 would fall below it.
    EXPECT_GT(probe->nextButton->getScaleX(), 0.9f * SCALE_RATIO - 0.05f);
    driver->advance(0.2);
    EXPECT_FLOAT_EQ(probe->nextButton->getScaleX(), SCALE_RATIO);
    EXPECT_FLOAT_EQ(probe->nextButton->getScaleY(), SCALE_RATIO);
    // The ratio is a global that other tests read, so it must be put back. Only EXPECTs stand
    // above; an ASSERT that failed there would skip this line.
    SCALE_RATIO = 1.0f;
}

TEST_F(ActivityFrame, AReArmScheduledTwiceRunsOnce) {
    // This row gives no hint of its own, so every re-arm counted comes from the calls below.
    boot(kFrames[3].settings);
    probe->rearmAfter(1.0f);
    driver->advance(0.5);
    probe->rearmAfter(1.0f);  // replaces the pending one
    // Now at 1.2 s: the first schedule would have fired at 1.0, the second is due at 1.5. The next
    // checks, at 1.6 and 3.6 s, find it run once and not repeated.
    driver->advance(0.7);
    EXPECT_EQ(probe->rearms, 0);
    driver->advance(0.4);
    EXPECT_EQ(probe->rearms, 1);
    driver->advance(2.0);
    EXPECT_EQ(probe->rearms, 1);
}

TEST_F(ActivityFrame, AVoiceLineDrawsFromTheSharedGeneratorEvenWhenMuted) {
    boot(kFrames[0].settings);
    // A separate generator with the same seed foretells each draw, so the test knows which line
    // must play without fixing any number.
    pd::SharedRandom reference;
    reference.seed(77);
    pd::SharedRandom::instance().seed(77);
    const int first = reference.uniformInt(1, 16);
    ProbeActivity::voice();
    EXPECT_EQ(soundsOf("vac_snd_" + std::to_string(first) + ".mp3"), 1);

    MUSIC = 0;
    const int second = reference.uniformInt(1, 16);
    ProbeActivity::voice();
    // Sounds are counted from the start of the test, so if both draws happen to be equal the
    // first, audible line is still counted once.
    EXPECT_EQ(soundsOf("vac_snd_" + std::to_string(second) + ".mp3"), first == second ? 1 : 0);
    // The next draws agree only if the muted call took exactly one number, just as an audible one
    // does.
    EXPECT_EQ(pd::SharedRandom::instance().uniformInt(1, 16), reference.uniformInt(1, 16));
}

TEST_F(ActivityFrame, MutedButtonsMakeNoSound) {
    boot(kFrames[0].settings);
    MUSIC = 0;
    finger->tap(probe->homeButton->getPosition());
    EXPECT_EQ(soundsOf("tapbutton.mp3"), 0);
    driver->frames(1);
    // Muting silences the tap only; the button still does its work.
    EXPECT_EQ(top(), "Ad_Popup");
}

/// A banner of `answer` pixels on a 768-pixel surface, and the layer's y scale it leaves.
struct BannerCase {
    const char* answer;
    float scaleY;
};
void PrintTo(const BannerCase& c, std::ostream* os) { *os << "banner " << c.answer; }

class ActivityBanner : public ActivityFixture, public ::testing::WithParamInterface<BannerCase> {
protected:
    const BannerCase& banner() const { return GetParam(); }
};

TEST_P(ActivityBanner, TheLayerMakesRoomForTheBannerOnceItHasAHeight) {
    boot(kFrames[0].settings);
    // Set only after the boot, so the layer was created without a banner and has to pick up the
    // height on a later try.
    driver->host().setAnswer(HostClassNames::kAdsBridge, "bannerHeight", std::string(banner().answer));
    driver->advance(1.05);  // the next retry
    EXPECT_FLOAT_EQ(probe->getScaleY(), banner().scaleY);
    EXPECT_EQ(probe->getScaleX(), ActivityScene::kSqueeze);
    if (banner().scaleY != 1.0f) {
        // Anchored at the middle of its bottom edge and placed at y 0, the layer shrinks downwards
        // and the freed strip lies at the top.
        EXPECT_EQ(probe->getAnchorPoint(), (Vec2{0.5f, 0.0f}));
        EXPECT_EQ(probe->getPositionY(), 0.0f);
        // Touches still reach what they show on: the home button where it is drawn.
        finger->tap(probe->homeButton->getPosition());
        driver->frames(1);
        EXPECT_EQ(top(), "Ad_Popup");
    }
    // Once fitted it stays, whatever the banner says later; unfitted, it tries every second.
    driver->host().setAnswer(HostClassNames::kAdsBridge, "bannerHeight", std::string("90"));
    driver->advance(1.05);
    EXPECT_FLOAT_EQ(probe->getScaleY(), banner().scaleY != 1.0f ? banner().scaleY : 1.0f - 90.0f / 768.0f);
}

const BannerCase kBanners[] = {
    {"0", 1.0f},
    {"", 1.0f},
    {"64", 1.0f - 64.0f / 768.0f},
    {"50px", 1.0f - 50.0f / 768.0f},
};
INSTANTIATE_TEST_SUITE_P(Heights, ActivityBanner, ::testing::ValuesIn(kBanners));

}  // namespace
