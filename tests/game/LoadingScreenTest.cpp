/*
 * Runs the transit screen, which waits five seconds and then opens the scene LevelNo names, and
 * checks the timing of that change, the adverts, the rating prompt, the buttons and the barks.
 * showTransit sets LevelNo, clears the recorded host calls and shows a new screen; the tests then
 * step the driver and measure from the time it returns. A LevelNo that names no scene keeps the
 * screen up, which the rating test uses to watch for longer.
 */
#include "scenes/front/LoadingScreen.h"

#include <gtest/gtest.h>

#include "scenes/SceneRoutes.h"
#include "state/Globals.h"
#include "tests/game/FrontEndTestSupport.h"

namespace {

// One frame at 60 a second, the grain of the time checks: the loops below look at the state only
// after a whole frame.
constexpr double kFrame = 1.0 / 60.0;

class LoadingScreenTest : public fronttest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // Only the activity routes, 2 to 7, are replaced; 0 and 1 open the real title and map.
        for (int level = 2; level <= 7; ++level) setSceneRouteStandIn(level, &fronttest::StandInActivity::createScene);
    }
    void TearDown() override {
        for (int level = 2; level <= 7; ++level) setSceneRouteStandIn(level, nullptr);
    }
    /// Shows a transit screen and returns the time it appeared.
    double showTransit(int levelNo) {
        LevelNo = levelNo;
        // Cleared before creation, as the screen already makes host calls while it is being made.
        host().clearCalls();
        show(LoadingScreen::createScene());
        return driver->time();
    }
    LoadingScreen* transit() {
        return dynamic_cast<LoadingScreen*>(pd::Director::instance().getRunningScene()->getChildren().front().get());
    }
};

struct RouteCase {
    int levelNo;
    const char* next;  // "" when the screen stays
    double fade;       // seconds
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << "LevelNo " << c.levelNo; }

const RouteCase kRoutes[] = {
    {0, "HelloWorld", 1.0},
    {1, "LevelScreen", 1.0},
    {2, "StandInActivity", 0.0},
    {3, "StandInActivity", 0.0},
    {4, "StandInActivity", 0.0},
    {5, "StandInActivity", 0.0},
    {6, "StandInActivity", 0.0},
    {7, "StandInActivity", 0.0},
    {-1, "", 0.0},
    {8, "", 0.0},
    {1000, "", 0.0},  // names no scene: nothing changes
};

class LoadingScreenRoute : public LoadingScreenTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(LoadingScreenRoute, OpensTheSceneLevelNoNamesFiveSecondsAfterAppearing) {
    const RouteCase& c = GetParam();
    const double appeared = showTransit(c.levelNo);
    const pd::Director& director = pd::Director::instance();
    double leftAt = -1.0;
    while (driver->time() < appeared + 8.0) {
        driver->frames(1);
        // A fade shows first as a transition while the old scene still runs; a change without one
        // shows only as a new scene name. Either sets leftAt, and only the first time.
        if (leftAt < 0.0 && (director.isInTransition() || scene() != "LoadingScreen")) leftAt = driver->time();
        // Stopping at the new scene makes the time since leftAt the length of the fade: 1 s for
        // LevelNo 0, nothing for 2.
        if (scene() != "LoadingScreen") break;
    }
    if (*c.next == '\0') {
        EXPECT_EQ(scene(), "LoadingScreen");
        EXPECT_LT(leftAt, 0.0);
        EXPECT_EQ(LevelNo, c.levelNo);
        return;
    }
    // The switch is asked for at 5 s and applies at the start of the next frame.
    EXPECT_NEAR(leftAt - appeared, 5.0 + kFrame, kFrame / 2);
    EXPECT_NEAR(driver->time() - leftAt, c.fade, kFrame / 2);
    EXPECT_EQ(scene(), c.next);
}

INSTANTIATE_TEST_SUITE_P(LevelNo, LoadingScreenRoute, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<RouteCase>& param) {
                             // A gtest case name may not hold a minus sign, so -1 becomes Minus1.
                             const int n = param.param.levelNo;
                             return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n);
                         });

TEST_F(LoadingScreenTest, AdvertsAtCreationAndJustBeforeTheNextScene) {
    fronttest::LeftoverRewardListener leftover;
    zentrovaRewardListener = &leftover;
    showTransit(2);  // a stand-in that touches no advert of its own
    EXPECT_EQ(zentrovaRewardListener, nullptr);
    EXPECT_TRUE(host().getAdSlots().rectangleBanner);
    EXPECT_EQ(host().getAdSlots().rectangleBannerPosition, 4);
    EXPECT_FALSE(host().getAdSlots().topBanner);
    EXPECT_EQ(calls("interstitialAd"), 1);
    EXPECT_TRUE(host().getAdSlots().iconAd);

    // The adverts swap with the scene change: at 4.9 s the rectangle banner still shows, at 5.1 s
    // the top banner has replaced it.
    driver->advance(4.9);
    EXPECT_TRUE(host().getAdSlots().rectangleBanner);
    driver->advance(0.2);
    EXPECT_FALSE(host().getAdSlots().rectangleBanner);
    EXPECT_TRUE(host().getAdSlots().topBanner);
}

struct RatingCase {
    bool rateUs;
    int prompts;
};
void PrintTo(const RatingCase& c, std::ostream* os) { *os << (c.rateUs ? "asks for a rating" : "asks for none"); }
class LoadingScreenRating : public LoadingScreenTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(LoadingScreenRating, AsksOnceAtOneAndAHalfSecondsWhenTheLaunchIsDueOne) {
    RateUsManage = GetParam().rateUs;
    const double appeared = showTransit(1000);  // stays, so the checks go on past 5 s
    double askedAt = -1.0;
    // Goes on after the first prompt, so that a second one would show in the count below.
    while (driver->time() < appeared + 8.0) {
        driver->frames(1);
        if (askedAt < 0.0 && calls("Review_Popup") > 0) askedAt = driver->time();
    }
    EXPECT_EQ(calls("Review_Popup"), GetParam().prompts);
    EXPECT_EQ(transit()->hasAskedForRating(), GetParam().rateUs);
    if (GetParam().prompts > 0) {
        EXPECT_NEAR(askedAt - appeared, 1.5, 1.5 * kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(RateUsManage, LoadingScreenRating,
                         ::testing::Values(RatingCase{true, 1}, RatingCase{false, 0}));

TEST_F(LoadingScreenTest, MoreGamesWorksOnceSponsorVideoEveryTime) {
    showTransit(1);
    tapNode("moreGames");
    driver->advance(0.5);
    tapNode("moreGames");
    EXPECT_EQ(calls("moreApps"), 1);
    // With the sound switched off the sponsor button still answers both taps and still plays
    // chat.mp3.
    MUSIC = 0;
    tapNode("sponsorVideo");
    tapNode("sponsorVideo");
    EXPECT_EQ(calls("showVideoSponsorAdsMethod"), 2);
    EXPECT_EQ(soundCount("chat.mp3"), 2);
}

TEST_F(LoadingScreenTest, BarksTwiceWhileSoundIsOnAndIgnoresTheBackKey) {
    showTransit(1);
    // 1.9 s and 2.1 s bracket the first bark at 2 s.
    driver->advance(1.9);
    EXPECT_EQ(soundCount("DogBark_1.mp3"), 0);
    driver->advance(0.2);
    EXPECT_EQ(soundCount("DogBark_1.mp3"), 1);
    driver->keyReleased(pd::KeyCode::kBack);
    EXPECT_FALSE(driver->isEndRequested());
    driver->advance(3.0);
    EXPECT_GE(soundCount("DogBark_1.mp3"), 1);  // the second bark (the first may have ended)

    MUSIC = 0;
    // A bark still playing from the screen before would be counted against the muted one.
    pd::AudioEngine::instance().stopAll();
    showTransit(1);
    // Stays short of the 5 s at which LevelNo 1 opens the map.
    driver->advance(4.9);
    EXPECT_EQ(soundCount("DogBark_1.mp3"), 0);
}

}  // namespace
