#include "scenes/front/Ad_Popup.h"

#include <gtest/gtest.h>

#include <tuple>

#include "state/Globals.h"
#include "tests/game/FrontEndTestSupport.h"

namespace {

enum class Answer { Yes, No, Back };

// Serves the test names as well as failure messages, so each result must be unique and hold only
// characters GoogleTest accepts in a name.
std::string nameOf(Answer a) { return a == Answer::Yes ? "Yes" : a == Answer::No ? "No" : "Back"; }
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Answer.
void PrintTo(Answer a, std::ostream* os) { *os << nameOf(a); }

class Ad_PopupTest : public fronttest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        show(fronttest::StandInActivity::createScene());
        // The activity's own sound beside the music that runs since launch.
        pd::AudioEngine::instance().play2d("Shower.mp3", true);
        // Lives only until SetUp returns; the popup must have cleared the global pointer by then,
        // which the check after the first frame confirms.
        fronttest::LeftoverRewardListener leftover;
        zentrovaRewardListener = &leftover;
        host().clearCalls();
        pd::Director::instance().pushScene(Ad_Popup::createScene());
        driver->frames(1);
        EXPECT_EQ(zentrovaRewardListener, nullptr);
        ASSERT_EQ(scene(), "Ad_Popup");
        // Read while the popup is up, because give() may need these points after it has gone.
        yesAt = fronttest::middleOf(node("yesButton"));
        noAt = fronttest::middleOf(node("noButton"));
        // Drops the calls made while the popup opened.
        host().clearCalls();
    }
    std::vector<std::string> stack() const { return driver->dump()["stack"].get<std::vector<std::string>>(); }
    void give(Answer a) {
        if (a == Answer::Back) {
            driver->keyReleased(pd::KeyCode::kBack);
        } else {
            // Where the buttons were: after a pop the tap lands on whatever is shown instead.
            driver->tap(a == Answer::Yes ? yesAt : noAt);
        }
    }
    pd::Vec2 yesAt, noAt;
    // Passes when no sound is active at all, so callers check the sound counts first.
    static void expectAll(pd::AudioEngine::State state) {
        for (const auto& s : pd::AudioEngine::instance().activeSounds()) EXPECT_EQ(s.state, state) << s.file;
    }
};

TEST_F(Ad_PopupTest, OpensOverTheActivityWithEverySoundPausedAndTheRectangleBannerUp) {
    EXPECT_EQ(stack(), (std::vector<std::string>{"StandInActivity", "Ad_Popup"}));
    EXPECT_EQ(soundCount("BGFSSound.mp3"), 1);
    EXPECT_EQ(soundCount("Shower.mp3"), 1);
    expectAll(pd::AudioEngine::State::Paused);
    EXPECT_TRUE(host().getAdSlots().rectangleBanner);
    EXPECT_EQ(host().getAdSlots().rectangleBannerPosition, 4);
    EXPECT_FALSE(host().getAdSlots().topBanner);
    EXPECT_FALSE(host().getAdSlots().iconAd);
}

TEST_F(Ad_PopupTest, YesLeavesForTheLevelMapWithFreshMusicAndAnInterstitial) {
    give(Answer::Yes);
    EXPECT_EQ(calls("interstitialAd"), 1);
    EXPECT_FALSE(host().getAdSlots().rectangleBanner);
    EXPECT_EQ(soundCount("Shower.mp3"), 0);  // the activity's sounds are stopped, not resumed
    ASSERT_EQ(soundCount("BGFSSound.mp3"), 1);
    EXPECT_EQ(sounds("BGFSSound.mp3").front().volume, 1.0f);
    EXPECT_EQ(sounds("BGFSSound.mp3").front().state, pd::AudioEngine::State::Playing);
    EXPECT_EQ(soundCount("Click1.mp3"), 1);
    // The two advances bracket the end of the fade: the popup still runs after 0.4 s, and the map
    // has replaced it after 0.6 s.
    driver->advance(0.4);
    EXPECT_EQ(scene(), "Ad_Popup");
    driver->advance(0.2);
    EXPECT_EQ(scene(), "LevelScreen");
    // The activity is never shown again; it stays suspended beneath.
    EXPECT_EQ(stack(), (std::vector<std::string>{"LevelScreen"}));
}

TEST_F(Ad_PopupTest, YesWhileMutedKeepsTheMusicRunningSilently) {
    // Set once the popup is already open, so the answer itself has to respect the setting.
    MUSIC = 0;
    give(Answer::Yes);
    ASSERT_EQ(soundCount("BGFSSound.mp3"), 1);
    EXPECT_EQ(sounds("BGFSSound.mp3").front().volume, 0.0f);
    EXPECT_EQ(soundCount("Click1.mp3"), 0);
}

class Ad_PopupReturn : public Ad_PopupTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(Ad_PopupReturn, ResumesTheActivityWithTheSoundsItHad) {
    tapNode("moreGames");  // does not get in the way of an answer
    driver->advance(0.4);
    give(GetParam());
    // The pop takes effect on the next frame, not inside the answer.
    driver->frames(1);
    EXPECT_EQ(stack(), (std::vector<std::string>{"StandInActivity"}));
    EXPECT_EQ(soundCount("BGFSSound.mp3"), 1);
    EXPECT_EQ(soundCount("Shower.mp3"), 1);
    expectAll(pd::AudioEngine::State::Playing);
    EXPECT_TRUE(host().getAdSlots().topBanner);
    EXPECT_FALSE(host().getAdSlots().rectangleBanner);
    // Only the tap on No clicks; the back key returns silently.
    EXPECT_EQ(soundCount("Click1.mp3"), GetParam() == Answer::No ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, Ad_PopupReturn, ::testing::Values(Answer::No, Answer::Back),
                         [](const ::testing::TestParamInfo<Answer>& param) { return nameOf(param.param); });

// Two answers in a row, the second while the first is still taking effect (during the fade,
// or in the same frame before the pop applies): only the first counts.
class Ad_PopupSecondAnswer : public Ad_PopupTest, public ::testing::WithParamInterface<std::tuple<Answer, Answer>> {};

// For Yes then No, the No arrives 0.2 s into the fade and must not bring the activity back. For No
// then Yes, both arrive before a frame runs, and no interstitial may be asked for.
TEST_P(Ad_PopupSecondAnswer, IsRefused) {
    const Answer first = std::get<0>(GetParam());
    const Answer second = std::get<1>(GetParam());
    give(first);
    if (first == Answer::Yes) driver->advance(0.2);  // inside the fade
    give(second);
    driver->advance(1.0);
    // Two pops would take the activity off as well and leave no scene to run.
    EXPECT_FALSE(driver->isEndRequested());
    const std::vector<std::string> expected =
        first == Answer::Yes ? std::vector<std::string>{"LevelScreen"} : std::vector<std::string>{"StandInActivity"};
    EXPECT_EQ(stack(), expected);
    EXPECT_EQ(calls("interstitialAd"), first == Answer::Yes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Ad_PopupSecondAnswer,
                         ::testing::Combine(::testing::Values(Answer::Yes, Answer::No, Answer::Back),
                                            ::testing::Values(Answer::Yes, Answer::No, Answer::Back)),
                         [](const ::testing::TestParamInfo<std::tuple<Answer, Answer>>& param) {
                             return nameOf(std::get<0>(param.param)) + "Then" + nameOf(std::get<1>(param.param));
                         });

// The second tap falls within the pulse and is ignored, so the count stays 1. After 0.35 s the
// button answers again, giving 2, and a tap 0.1 s into the fade after Yes still makes it 3.
TEST_F(Ad_PopupTest, MoreGamesAnswersAgainOnceItsPulseEndsEvenAfterAnAnswer) {
    tapNode("moreGames");
    tapNode("moreGames");
    EXPECT_EQ(calls("moreApps"), 1);
    driver->advance(0.35);
    tapNode("moreGames");
    EXPECT_EQ(calls("moreApps"), 2);
    driver->advance(0.35);
    give(Answer::Yes);
    driver->advance(0.1);
    tapNode("moreGames");
    EXPECT_EQ(calls("moreApps"), 3);
}

}  // namespace
