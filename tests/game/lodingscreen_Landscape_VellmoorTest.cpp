#include "scenes/front/lodingscreen_Landscape_Vellmoor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <unistd.h>

#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/storage/KeyValueStore.h"
#include "host/HostClassNames.h"
#include "scenes/front/LoadingScreen.h"
#include "state/Globals.h"
#include "tests/game/FrontEndTestSupport.h"

namespace {

using lodingscreen_Landscape_VellmoorTest = fronttest::FrontEndTest;
constexpr double kFrame = 1.0 / 60.0;

lodingscreen_Landscape_Vellmoor* runningSplash() {
    pd::Scene* scene = pd::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<lodingscreen_Landscape_Vellmoor*>(scene->getChildren().front().get());
}

// The splash from launch to the title screen, frame by frame: when each filling tick came, what
// the number label said at each tick, and when the title screen took over (seconds of play).
struct FillRecord {
    std::vector<double> tickTimes;
    std::vector<std::string> numbers;
    double titleAt = -1.0;
    float numberScaleBeforeFirstTick = -1.0f;
};

FillRecord recordFill(HeadlessDriver& driver, std::function<void(double)> eachFrame = {}) {
    FillRecord record;
    int seen = 0;
    for (int frame = 0; frame < 70 * 60; ++frame) {
        if (eachFrame) eachFrame(driver.time());
        driver.frames(1);
        lodingscreen_Landscape_Vellmoor* splash = runningSplash();
        if (!splash) {
            record.titleAt = driver.time();
            break;
        }
        auto* number = static_cast<pd::Label*>(fronttest::findNode(splash, "number"));
        if (splash->getFilledCount() == 0 && number) record.numberScaleBeforeFirstTick = number->getScaleX();
        while (seen < splash->getFilledCount()) {
            ++seen;
            record.tickTimes.push_back(driver.time());
            record.numbers.push_back(number ? number->getString() : "");
        }
    }
    return record;
}

// When the SDK first reports an interstitial ready, and when the title screen must then appear.
struct FillCase {
    const char* name;
    std::optional<double> readyAt;  // seconds after launch; none: never
    double switchAt;                // the check that finds it ready (checks every 1 s from 3.5 s)
    double titleAt;                 // seconds after launch
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

constexpr double kNever = 1e9;
const FillCase kFillCases[] = {
    // Ready at the first check: one slow tick at 3.1 s, then 99 fast ones.
    {"ReadyFromTheStart", 0.0, 3.5, 3.5 + 99 * 0.05},
    // Ready between the checks at 9.5 and 10.5 s: 13 slow ticks, then 87 fast ones.
    {"ReadyAfterTenSeconds", 10.2, 10.5, 10.5 + 87 * 0.05},
    // Never ready: a hundred slow ticks from 2.5 s.
    {"NeverReady", std::nullopt, kNever, 2.5 + 100 * 0.6},
};

class lodingscreen_Landscape_VellmoorFill : public fronttest::FrontEndTest,
                                            public ::testing::WithParamInterface<FillCase> {};

TEST_P(lodingscreen_Landscape_VellmoorFill, CrawlsUntilAnInterstitialIsReadyThenRuns) {
    const FillCase& c = GetParam();
    host().setAnswer(HostClassNames::kAdsBridge, "isLoadinterstitialAd", std::string("NO"));
    const FillRecord record = recordFill(*driver, [&](double now) {
        if (c.readyAt && now >= *c.readyAt)
            host().setAnswer(HostClassNames::kAdsBridge, "isLoadinterstitialAd", std::string("YES"));
    });
    ASSERT_EQ(record.tickTimes.size(), 100u);
    // The first tick always comes one slow tick after the 2.5 s start-up wait.
    EXPECT_NEAR(record.tickTimes.front(), 3.1, 1.5 * kFrame);
    for (size_t i = 1; i < record.tickTimes.size(); ++i) {
        const double gap = record.tickTimes[i] - record.tickTimes[i - 1];
        // The gap that spans the switch is neither.
        if (record.tickTimes[i - 1] > c.switchAt + kFrame / 2) {
            EXPECT_NEAR(gap, 0.05, 1.5 * kFrame) << "tick " << i + 1;
        } else if (record.tickTimes[i] < c.switchAt - kFrame / 2) {
            EXPECT_NEAR(gap, 0.6, 1.5 * kFrame) << "tick " << i + 1;
        }
    }
    EXPECT_NEAR(record.titleAt, c.titleAt, 2.5 * kFrame);
    EXPECT_EQ(scene(), "HelloWorld");
    EXPECT_EQ(calls("AppOpenMethod"), 1);
}

INSTANTIATE_TEST_SUITE_P(Interstitial, lodingscreen_Landscape_VellmoorFill, ::testing::ValuesIn(kFillCases),
                         [](const ::testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); });

TEST_F(lodingscreen_Landscape_VellmoorTest, NumberIsHiddenUntilTheFirstTickThenCountsRightAligned) {
    const FillRecord record = recordFill(*driver);
    EXPECT_EQ(record.numberScaleBeforeFirstTick, 0.0f);
    ASSERT_EQ(record.numbers.size(), 100u);
    EXPECT_EQ(record.numbers[0], "  1");
    EXPECT_EQ(record.numbers[9], " 10");
    EXPECT_EQ(record.numbers[99], "100");
}

TEST_F(lodingscreen_Landscape_VellmoorTest, EndsWithAFullBarAndItsLabelsGone) {
    lodingscreen_Landscape_Vellmoor* splash = runningSplash();
    ASSERT_NE(splash, nullptr);
    // Hold the splash on its last frame: the title screen replaces it one frame after the end.
    for (int frame = 0; frame < 20 * 60 && splash->getFilledCount() < 100; ++frame) driver->frames(1);
    ASSERT_EQ(splash->getFilledCount(), 100);
    auto* bar = static_cast<pd::ProgressTimer*>(fronttest::findNode(splash, "bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
    for (const char* name : {"number", "percent", "loadingText"}) {
        EXPECT_FALSE(fronttest::findNode(splash, name)->isVisible()) << name;
    }
    driver->frames(1);
    EXPECT_EQ(scene(), "HelloWorld");
}

TEST_F(lodingscreen_Landscape_VellmoorTest, IgnoresTouchesAndEndsTheGameOnAnyKey) {
    driver->advance(4.0);
    for (const pd::Vec2 at : {pd::Vec2{540.0f, 174.0f}, pd::Vec2{512.0f, 384.0f}, pd::Vec2{550.0f, 104.0f}}) {
        driver->tap(at);
    }
    driver->frames(1);
    EXPECT_EQ(scene(), "lodingscreen_Landscape_Vellmoor");
    EXPECT_FALSE(driver->isEndRequested());
    EXPECT_EQ(calls("moreApps") + calls("showVideoSponsorAdsMethod"), 0);

    driver->keyReleased(42);  // not the back key: it ends the game all the same
    EXPECT_TRUE(driver->isEndRequested());
}

// Two launches on one data directory: the rating prompt is due only from the second on.
TEST(lodingscreen_Landscape_VellmoorLaunches, FirstLaunchLeavesTheMarkLaterLaunchesAskOncePerTransitScreen) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("puppyday-rating-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    auto launch = [&](bool& rateUsAfterSplash, int& ratePrompts) {
        HeadlessOptions options;
        options.quiet = true;
        options.seed = 1;
        options.dataDir = dir.string();
        HeadlessDriver driver(options);
        std::string error;
        ASSERT_TRUE(driver.boot(error)) << error;
        EXPECT_FALSE(RateUsManage);  // every launch starts without it
        driver.advance(9.0);
        ASSERT_EQ(driver.runningSceneName(), "HelloWorld");
        rateUsAfterSplash = RateUsManage;
        EXPECT_EQ(pd::KeyValueStore::instance().getBoolForKey("FirstTimeRateUs"), true);
        // Two transit screens, each shown for its full time.
        for (int screen = 0; screen < 2; ++screen) {
            LevelNo = 1;
            pd::Director::instance().replaceScene(LoadingScreen::createScene());
            driver.advance(6.5);  // 5 s, then a 1 s fade
            EXPECT_EQ(driver.runningSceneName(), "LevelScreen");
        }
        ratePrompts = 0;
        for (const auto& c : driver.host().getCalls()) ratePrompts += c.method == "Review_Popup" ? 1 : 0;
    };

    bool rateUs = true;
    int prompts = -1;
    launch(rateUs, prompts);
    EXPECT_FALSE(rateUs);
    EXPECT_EQ(prompts, 0);

    launch(rateUs, prompts);
    EXPECT_TRUE(rateUs);
    EXPECT_EQ(prompts, 2);

    std::filesystem::remove_all(dir);
}

}  // namespace
