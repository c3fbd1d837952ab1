// A session recorded while the runner plays a scenario replays to the same state, frame for
// frame: the recorder writes what a host would see of a player (touches, keys, trips to the
// background, the host's answers) and the runner's own language reads it back.
#include "platform/record/SessionRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/HostClassNames.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/Scenario.h"
#include "platform/session/SimulatedAdNetwork.h"
#include "tests/engine/TestSupport.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first place where two dumps differ ("" when they are equal), for a readable failure.
std::string firstDifference(const nlohmann::json& a, const nlohmann::json& b, const std::string& path = "") {
    if (a.type() != b.type()) return path + ": " + a.dump().substr(0, 200) + " vs " + b.dump().substr(0, 200);
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return path + "/" + it.key() + ": missing in the replay";
            const std::string d = firstDifference(it.value(), b.at(it.key()), path + "/" + it.key());
            if (!d.empty()) return d;
        }
        return a.size() == b.size() ? "" : path + ": the replay has more fields";
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const std::string d = firstDifference(a[i], b[i], path + "/" + std::to_string(i));
            if (!d.empty()) return d;
        }
        return a.size() == b.size()
                   ? ""
                   : path + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " entries";
    }
    return a == b ? "" : path + ": " + a.dump() + " vs " + b.dump();
}

struct Played {
    nlohmann::json dump;
    Scenario::Result result;
};

// Plays `script` on a fresh launch with `options`, recording into `recording` when given.
// Dumps and screenshots the scenario asks for go to `outputDir`.
Played play(const std::string& script, HeadlessOptions options, const std::string& outputDir,
            const std::string& recording = "") {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(scenario.parse(script, error)) << error;
    scenario.applyLaunchSettings(options);
    options.quiet = true;
    std::unique_ptr<pd::SessionRecorder> recorder;
    if (!recording.empty()) {
        recorder = std::make_unique<pd::SessionRecorder>(recording, options.seed.value_or(0), options.surface);
    }
    HeadlessDriver driver(options);
    driver.setRecorder(recorder.get());
    EXPECT_TRUE(driver.boot(error)) << error;
    Played played;
    played.result = scenario.run(driver, outputDir);
    played.dump = driver.dump();
    if (recorder) recorder->finish();
    return played;
}

struct RecordedSession {
    const char* name;
    const char* scenarioFile;  // under tests/scenarios
    const char* tail;          // played after it: what the scenario does not already do
};
void PrintTo(const RecordedSession& c, std::ostream* os) { *os << c.name; }

// The room tidied from launch and the first moments of the kitchen, then the app sent away
// and back, the leave popup opened and answered; the splash waiting for an advert the host
// never has (scripted answers must come back the same).
constexpr RecordedSession kSessions[] = {
    {"RoomFromLaunchThenKitchen", "view1_autoplay.scenario",
     "wait 6\ntap 300 300\ndrag 100 200 520 420 12\nbackground\nwait 1\nforeground\nkey back\nwait 0.5\n"
     "key back\nwait 1\n"},
    {"SplashWithoutAnInterstitial", "splash_no_interstitial.scenario", "wait 2\n"},
};

class SessionRecorderReplay : public ::testing::TestWithParam<RecordedSession> {};

TEST_P(SessionRecorderReplay, ReachesTheSameStateFrameForFrame) {
    const RecordedSession& session = GetParam();
    pdtest::TempDir dir;
    const std::string script =
        readFile(std::string(PUPPYDAY_TEST_DATA_DIR) + "/scenarios/" + session.scenarioFile) + session.tail;
    HeadlessOptions options;
    options.seed = 41;
    options.surface = {1280.0f, 720.0f};
    const Played original = play(script, options, dir.path(), dir / "session.scenario");
    ASSERT_TRUE(original.result.ok) << "line " << original.result.line << ": " << original.result.message;

    const std::string recorded = readFile(dir / "session.scenario");
    const Played replayed = play(recorded, HeadlessOptions{}, dir.path());  // seed and surface from the file
    ASSERT_TRUE(replayed.result.ok) << "line " << replayed.result.line << ": " << replayed.result.message << "\n"
                                    << recorded.substr(0, 2000);
    EXPECT_EQ(original.dump["frame"], replayed.dump["frame"]);
    EXPECT_EQ(original.dump["scene"], replayed.dump["scene"]);
    // Everything a dump holds: nodes, globals, sounds, host calls and settings.
    EXPECT_EQ(firstDifference(original.dump, replayed.dump), "");
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionRecorderReplay, ::testing::ValuesIn(kSessions),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SessionRecorder, WritesLaunchSettingsFramesInBetweenAndAnswersOnlyWhenTheyChange) {
    pdtest::TempDir dir;
    HeadlessOptions options;
    options.seed = 7;
    options.surface = {2340.0f, 1080.0f};
    const Played played =
        play("wait 1\ntap 512 384\nwait 0.5\nkey back\nwait 2\n", options, dir.path(), dir / "s.scenario");
    ASSERT_TRUE(played.result.ok);
    const std::string text = readFile(dir / "s.scenario");
    EXPECT_NE(text.find("\nseed 7\nsurface 2340x1080\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nframes 60\npress 512 384\nframes 1\nrelease 512 384\nframes 30\nkey back\n"),
              std::string::npos)
        << text;
    // The splash asks whether an interstitial is ready every frame; only changes are written.
    size_t asks = 0;
    for (size_t at = text.find("isLoadinterstitialAd"); at != std::string::npos;
         at = text.find("isLoadinterstitialAd", at + 1)) {
        ++asks;
    }
    EXPECT_GE(asks, 1u);
    EXPECT_LE(asks, 3u) << text;
    EXPECT_EQ(text.substr(text.size() - std::string("expect scene lodingscreen_Landscape_Vellmoor\n").size()),
              "expect scene lodingscreen_Landscape_Vellmoor\n");
}

TEST(SessionRecorder, ADumpBetweenFramesKeepsTheAnswersBeforeItAndIsWrittenWhereItCame) {
    // A dump empties the host's call log between two frames: a call made before it in that
    // frame (as an input handler makes one) must still have its answer recorded, and the dump
    // must come back at the same point, so the replay's record of calls starts there too.
    pdtest::TempDir dir;
    HeadlessOptions options;
    options.quiet = true;
    options.seed = 3;
    {
        pd::SessionRecorder recorder(dir / "s.scenario", 3, options.surface);
        HeadlessDriver driver(options);
        driver.setRecorder(&recorder);
        std::string error;
        ASSERT_TRUE(driver.boot(error)) << error;
        const auto run = [&](const char* text) {
            Scenario scenario;
            ASSERT_TRUE(scenario.parse(text, error)) << error;
            const Scenario::Result result = scenario.run(driver, dir.path());
            ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;
        };
        run("frames 2\nhost answer AdsBridge bannerHeight \"7 px\"\n");
        driver.host().callStaticString(HostClassNames::kAdsBridge, "bannerHeight", "()Ljava/lang/String;", {});
        run("dump d.json\nframes 1\n");
        recorder.finish();
    }
    const std::string text = readFile(dir / "s.scenario");
    EXPECT_NE(text.find("\nhost answer AdsBridge bannerHeight \"7 px\"\ndump d.json\nframes 1\n"), std::string::npos)
        << text;
}

TEST(ScenarioLaunchSettings, AreReadBeforeEveryOtherCommandOnly) {
    struct Case {
        const char* text;
        bool parses;
    };
    const Case cases[] = {
        {"seed 12\nsurface 800x600\nwait 1\n", true},
        {"# a comment first\nseed 12\n", true},
        {"wait 1\nseed 12\n", false},  // too late: the game has started
        {"seed -1\n", false},
        {"seed 4294967296\n", false},
        {"surface 800x\n", false},
        {"surface 0x600\n", false},
        {"surface 800x600px\n", false},
    };
    for (const Case& c : cases) {
        Scenario scenario;
        std::string error;
        EXPECT_EQ(scenario.parse(c.text, error), c.parses) << c.text << error;
    }
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.parse("seed 12\nsurface 800x600\n", error));
    EXPECT_EQ(*scenario.launchSeed(), 12u);
    EXPECT_EQ(scenario.launchSurface()->width, 800.0f);
    EXPECT_EQ(scenario.launchSurface()->height, 600.0f);
}

}  // namespace
