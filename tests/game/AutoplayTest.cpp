// The autoplay plays the whole game the way a child following the hints would, for any seed:
// every screen in order, the race won without a trip, one video unlock and one share; it stops
// with a message naming where it got stuck; a recorded autoplay run replays to the same state;
// and a few loops in one process keep memory flat.
#include "platform/autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/PixelBuffers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/autoplay/SoakProbe.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/Scenario.h"
#include "platform/record/SessionRecorder.h"
#include "platform/session/SimulatedAdNetwork.h"
#include "scenes/activities/View3.h"
#include "scenes/activities/View6.h"
#include "state/Globals.h"

namespace {

constexpr double kLoopLimit = 900.0;  // seconds of play one loop may take

template <class T>
T* running() {
    pd::Scene* scene = pd::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    }
    return nullptr;
}

int callsOf(const nlohmann::json& dump, const std::string& method) {
    int n = 0;
    for (const auto& call : dump["hostCalls"]) n += call["method"] == method ? 1 : 0;
    return n;
}

// Dress-up items that a watched video unlocked: stored as 1 beyond the two free ones of their
// category ("dressupview_<category>_<item>").
int unlockedByVideo(const nlohmann::json& dump) {
    int n = 0;
    for (auto it = dump["settings"].begin(); it != dump["settings"].end(); ++it) {
        int category = 0, item = 0;
        if (std::sscanf(it.key().c_str(), "dressupview_%d_%d", &category, &item) != 2 || item <= 2) continue;
        const nlohmann::json& v = it.value();
        n += (v == 1 || v == "1" || v == true) ? 1 : 0;
    }
    return n;
}

HeadlessOptions quietOptions(uint32_t seed) {
    HeadlessOptions options;
    options.seed = seed;
    options.quiet = true;
    return options;
}

// What one loop showed: the screens in the order they ran, and the race's end.
struct Watched {
    std::vector<std::string> screens;
    bool raceWon = false;
    int trips = -1;
};

std::function<void()> watcher(HeadlessDriver& driver, Watched& watched) {
    return [&driver, &watched] {
        const std::string name = driver.runningSceneName();
        if (watched.screens.empty() || watched.screens.back() != name) watched.screens.push_back(name);
        const View6* race = running<View6>();
        if (race && race->raceOver != 0 && watched.trips < 0) {
            watched.raceWon = race->resultText->getPictureName() == "V6YWon.png";
            watched.trips = 0;
            for (int k = 1; k <= View6::kObstacles; ++k) {
                watched.trips += race->playerObstacle(k)->getOpacity() != View6::kLive ? 1 : 0;
            }
        }
    };
}

class AutoplaySeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(AutoplaySeeds, PlaysEveryScreenInOrderAndComesBackToTheMap) {
    HeadlessDriver driver(quietOptions(GetParam()));
    std::string error;
    ASSERT_TRUE(driver.boot(error)) << error;
    pd::Autoplay player(GetParam());
    Watched watched;
    ASSERT_TRUE(driver.autoplay(player, 1, kLoopLimit, error, watcher(driver, watched))) << error;

    const std::vector<std::string> order = {"lodingscreen_Landscape_Vellmoor",
                                            "HelloWorld",
                                            "LevelScreen",
                                            "View1",
                                            "LoadingScreen",
                                            "View2",
                                            "LoadingScreen",
                                            "View3",
                                            "TowelView",
                                            "LoadingScreen",
                                            "View4",
                                            "LoadingScreen",
                                            "View5",
                                            "LoadingScreen",
                                            "View6",
                                            "LevelScreen"};
    EXPECT_EQ(watched.screens, order);
    EXPECT_EQ(player.loopsDone(), 1);
    EXPECT_FALSE(player.isStuck());
    // A jump before every obstacle: the player's puppy never trips and wins.
    EXPECT_TRUE(watched.raceWon);
    EXPECT_EQ(watched.trips, 0);

    const nlohmann::json dump = driver.dump();
    EXPECT_EQ(dump["scene"], "LevelScreen");
    EXPECT_EQ(callsOf(dump, "RewardVideoAD"), 1);  // the one unlock
    EXPECT_EQ(callsOf(dump, "shareImage"), 1);     // the first photo, shared
    EXPECT_EQ(SNAP, 2);
    for (int category = 1; category <= 6; ++category) {
        EXPECT_GE(DecoItem[category], 1) << "category " << category;
        EXPECT_LE(DecoItem[category], 8) << "category " << category;
    }
    // The watched video unlocked the six locked items of one category, no more.
    EXPECT_EQ(unlockedByVideo(dump), 6);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySeeds, ::testing::Values(1u, 5u, 23u));

TEST(Autoplay, ChoicesFollowTheSeedAndTheGameStillEndsTheSame) {
    // Two seeds, two children: the clothes differ, the way through is the same.
    std::vector<std::vector<int>> dressed;
    for (uint32_t seed : {3u, 4u}) {
        HeadlessDriver driver(quietOptions(seed));
        std::string error;
        ASSERT_TRUE(driver.boot(error)) << error;
        pd::Autoplay player(seed);
        ASSERT_TRUE(driver.autoplay(player, 1, kLoopLimit, error)) << error;
        dressed.emplace_back(DecoItem + 1, DecoItem + 7);
    }
    EXPECT_NE(dressed[0], dressed[1]);
}

TEST(Autoplay, AVideoClosedEarlyUnlocksNothingAndTheChildDressesThePuppyAnyway) {
    HeadlessDriver driver(quietOptions(1));
    std::string error;
    ASSERT_TRUE(driver.boot(error)) << error;
    driver.host().scriptRewardedVideo(SimulatedAdNetwork::RewardedVideo::Closed);
    pd::Autoplay player(1);
    ASSERT_TRUE(driver.autoplay(player, 1, kLoopLimit, error)) << error;
    const nlohmann::json dump = driver.dump();
    EXPECT_EQ(callsOf(dump, "RewardVideoAD"), 1);
    EXPECT_EQ(unlockedByVideo(dump), 0);
    for (int category = 1; category <= 6; ++category) EXPECT_GE(DecoItem[category], 1) << "category " << category;
}

TEST(Autoplay, StopsWithAMessageNamingTheScreenAndStageItIsStuckOn) {
    HeadlessDriver driver(quietOptions(1));
    std::string error;
    ASSERT_TRUE(driver.boot(error)) << error;
    ASSERT_TRUE(driver.start("View3"));
    // A tap that never answers: the bath cannot leave its first stage.
    View3* bath = running<View3>();
    ASSERT_NE(bath, nullptr);
    bath->tap->setOpacity(100);
    pd::Autoplay player(1);
    EXPECT_FALSE(driver.autoplay(player, 1, kLoopLimit, error));
    EXPECT_TRUE(player.isStuck());
    EXPECT_NE(error.find("View3, stage 0"), std::string::npos) << error;
    // The watchdog fires after its delay of play, not at the loop's far limit.
    EXPECT_LT(driver.time(), pd::Autoplay::kStuckAfter + 5.0);
}

TEST(Autoplay, SaysWhereItIsEvenAfterTheScreenItSawIsGone) {
    // A page asks for the autoplay's place between frames, when the screen it last saw may
    // have been released already.
    HeadlessDriver driver(quietOptions(1));
    std::string error;
    ASSERT_TRUE(driver.boot(error)) << error;
    ASSERT_TRUE(driver.start("View3"));
    pd::Autoplay player(1);
    player.frame([](pd::TouchPhase, pd::Vec2) {});
    ASSERT_TRUE(driver.start("View2"));  // the bath is released with this frame
    EXPECT_EQ(player.whereNow().rfind("View3, stage 0", 0), 0u) << player.whereNow();
    player.frame([](pd::TouchPhase, pd::Vec2) {});
    EXPECT_EQ(player.whereNow().rfind("View2, stage 0", 0), 0u) << player.whereNow();
}

TEST(Autoplay, ARecordedRunReplaysToTheSameState) {
    const std::string path = (std::filesystem::temp_directory_path() / "autoplay_session.scenario").string();
    nlohmann::json played;
    {
        pd::SessionRecorder recorder(path, 9, pd::Size{1024.0f, 768.0f});
        HeadlessDriver driver(quietOptions(9));
        driver.setRecorder(&recorder);
        std::string error;
        ASSERT_TRUE(driver.boot(error)) << error;
        pd::Autoplay player(9);
        // Two loops: the record of host calls starts again after the first, in the replay too.
        ASSERT_TRUE(driver.autoplay(player, 2, kLoopLimit * 2, error)) << error;
        recorder.finish();
        played = driver.dump();
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.parse(text.str(), error)) << error;
    ASSERT_TRUE(scenario.launchSeed().has_value());
    HeadlessDriver replay(quietOptions(*scenario.launchSeed()));
    ASSERT_TRUE(replay.boot(error)) << error;
    const Scenario::Result result = scenario.run(replay, "");
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;
    const nlohmann::json replayed = replay.dump();
    for (const char* field : {"frame", "scene", "stack", "globals", "settings", "hostCalls", "sounds", "nodes"}) {
        EXPECT_EQ(played[field], replayed[field]) << field;
    }
    std::remove(path.c_str());
}

TEST(AutoplaySoak, TheRunnersRecordOfHostCallsHoldsTheLastLoopOnly) {
    // One loop, then three in one play: the record after three is that of one loop, and it
    // still holds what the last loop did (its shared photo).
    size_t oneLoop = 0;
    for (const int loops : {1, 3}) {
        HeadlessDriver driver(quietOptions(1));
        std::string error;
        ASSERT_TRUE(driver.boot(error)) << error;
        pd::Autoplay player(1);
        ASSERT_TRUE(driver.autoplay(player, loops, kLoopLimit * loops, error)) << error;
        const nlohmann::json dump = driver.dump();
        EXPECT_EQ(callsOf(dump, "shareImage"), 1) << loops << " loops";
        if (loops == 1) {
            oneLoop = dump["hostCalls"].size();
        } else {
            EXPECT_LT(dump["hostCalls"].size(), oneLoop * 3 / 2) << "one loop made " << oneLoop;
        }
    }
}

TEST(AutoplaySoak, AFewLoopsKeepMemoryFlat) {
    HeadlessDriver driver(quietOptions(1));
    std::string error;
    ASSERT_TRUE(driver.boot(error)) << error;
    pd::Autoplay player(1);
    std::vector<pd::SoakProbe> probes;
    for (int loop = 1; loop <= 4; ++loop) {
        ASSERT_TRUE(driver.autoplay(player, loop, kLoopLimit, error)) << error;
        driver.host().clearCalls();  // the runner's record of host calls, not the game's memory
        probes.push_back(pd::SoakProbe::take());
    }
    const pd::SoakProbe& first = probes.front();
    // Pixel buffers go back and forth between their cache and the pictures being decoded, and
    // which side a buffer is on when the reading is taken depends on how far the worker got on a
    // busy machine: over a few loops the heap may rise by up to the cache's size before it
    // levels off. A leak of a loop's pictures or nodes goes past that; the soak benchmark follows
    // the heap and resident memory over 200 loops.
    const double slackKb = static_cast<double>(pd::PixelBuffers::kMaxKeptBytes) / 1024.0;
    for (size_t i = 1; i < probes.size(); ++i) {
        SCOPED_TRACE("loop " + std::to_string(i + 1) + ": " + probes[i].describe() + " against " + first.describe());
        // Back on the same map: the same nodes, textures and sounds as after the first loop.
        EXPECT_EQ(probes[i].liveNodes, first.liveNodes);
        EXPECT_EQ(probes[i].textures, first.textures);
        EXPECT_EQ(probes[i].sounds, first.sounds);
        EXPECT_LE(static_cast<double>(probes[i].heapKb), static_cast<double>(first.heapKb) * 1.03 + slackKb);
    }
}

}  // namespace
