// Scenario: globals and the rewarded video set from a script, numbers out of range refused with
// their line named, quoted host answers that keep their blanks, a second finger, and dumps of
// settings that are not UTF-8, each dump starting a new record of host calls.
#include "platform/headless/Scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/DiskFileSystem.h"
#include "engine/platform/JavaBridge.h"
#include "engine/storage/KeyValueStore.h"
#include "host/HostClassNames.h"
#include "platform/headless/HeadlessDriver.h"
#include "state/Globals.h"
#include "tests/engine/TestSupport.h"

namespace {

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.quiet = true;
        options.seed = 1;
        driver = std::make_unique<HeadlessDriver>(options);
        std::string error;
        ASSERT_TRUE(driver->boot(error)) << error;
        driver->frames(1);
    }
    /// Parses and runs `text`; the result of the run (a parse error fails the test).
    Scenario::Result play(const std::string& text) {
        Scenario scenario;
        std::string error;
        EXPECT_TRUE(scenario.parse(text, error)) << error;
        return scenario.run(*driver, std::string());
    }

    std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(ScenarioTest, SetGlobalWritesTheGlobalsTheNextSceneReads) {
    const Scenario::Result result = play(
        "set global ToyNo 4\n"
        "set global LevelNo 5\n"
        "set global MUSIC 0\n"
        "set global SNAP 7\n"
        "set global DecoItem 0,3 2\n"
        "set global LockManage 1\n"
        "expect global ToyNo 4\n"
        "start TowelView\n"
        "expect scene TowelView\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(ToyNo, 4);
    EXPECT_EQ(LevelNo, 5);
    EXPECT_EQ(MUSIC, 0);
    EXPECT_EQ(SNAP, 7);
    EXPECT_EQ(DecoItem[0], 0);
    EXPECT_EQ(DecoItem[1], 3);
    EXPECT_EQ(DecoItem[2], 2);
    EXPECT_TRUE(LockManage);
}

/// A `set` line the runner refuses at run time, leaving the global as it was.
struct RefusedCase {
    const char* name;
    const char* line;
    const char* because;  // part of the failure message
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class ScenarioRefusedSet : public ScenarioTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ScenarioRefusedSet, NamesTheLineAndKeepsTheGlobal) {
    const RefusedCase& c = GetParam();
    const Scenario::Result result = play(std::string("wait 0.1\n") + c.line + "\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 2);
    EXPECT_NE(result.message.find(c.because), std::string::npos) << result.message;
    EXPECT_EQ(ToyNo, 1);
    EXPECT_EQ(MUSIC, 1);
    EXPECT_FALSE(LockManage);
}

const RefusedCase kRefused[] = {
    {"UnknownGlobal", "set global ToyCount 2", "no whole-number global ToyCount"},
    {"FloatGlobal", "set global SCALE_RATIO 2", "no whole-number global SCALE_RATIO"},
    {"NotANumber", "set global ToyNo two", "'two' is not a whole number"},
    {"NotWhole", "set global ToyNo 2.5", "'2.5' is not a whole number"},
    {"TwoValuesForOne", "set global MUSIC 1 0", "MUSIC takes one value"},
    {"FlagOutOfRange", "set global LockManage 2", "LockManage takes 0 or 1"},
    {"TooManyDecoItems", "set global DecoItem 1,1,1,1,1,1,1,1,1,1,1", "DecoItem takes 1 to 10 values"},
    {"NotAGlobal", "set thing ToyNo 2", "set takes: global NAME VALUE"},
};
INSTANTIATE_TEST_SUITE_P(Lines, ScenarioRefusedSet, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& c) { return std::string(c.param.name); });

TEST_F(ScenarioTest, SetGlobalWithoutAValueIsNotACommand) {
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(scenario.parse("set global ToyNo\n", error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

// `host video` drives the simulated network's rewarded video: loaded sets LockManage at once
// (on the next frame), failed keeps it unset for good, and the outcomes reach the dress-up scene.
TEST_F(ScenarioTest, HostVideoScriptsTheRewardedVideo) {
    Scenario::Result result = play(
        "host video failed\n"
        "wait 3\n"
        "expect global LockManage false\n"
        "host video loaded\n"
        "frames 1\n"
        "expect global LockManage true\n");
    EXPECT_TRUE(result.ok) << result.message;
    // A watched video in the dress-up scene: the belts are free after it.
    result = play(
        "start View4\n"
        "wait 1.3\n"
        "tap 46.4 282\n"
        "wait 1.1\n"
        "tap 304.8 407\n"
        "wait 0.6\n"
        "host video closed\n"
        "tap 572.8 300\n"
        "wait 2.5\n"
        "expect setting dressupview_2_3 0\n"
        "tap 304.8 407\n"
        "wait 0.6\n"
        "host video earned\n"
        "tap 572.8 300\n"
        "wait 2.5\n"
        "expect setting dressupview_2_3 1\n"
        "expect calls AdsBridge.RewardVideoAD 2 exactly\n");
    EXPECT_TRUE(result.ok) << result.message;
}

TEST_F(ScenarioTest, HostVideoTakesOnlyItsFourWords) {
    const Scenario::Result result = play("host video skipped\n");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("loaded, failed, closed or earned"), std::string::npos) << result.message;
}

struct BadLine {
    const char* name;
    const char* text;
    const char* why;  // in the error, after "line 2: "
};
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

const BadLine kBadLines[] = {
    {"FramesOfATrillion", "frames 1e12", "out of range"},
    {"NegativeFrames", "frames -1", "out of range"},
    {"FractionOfAFrame", "frames 2.5", "whole number"},
    {"KeyCodeOf1e20", "key 1e20", "key code"},
    {"KeyCodeNotANumber", "key home", "'back' or a key code"},
    {"DragOfTenBillionSteps", "drag 0 0 10 10 1e10", "step count"},
    {"DragOfNoStep", "drag 0 0 10 10 0", "step count"},
    {"WaitOf1e300", "wait 1e300", "seconds"},
    {"WaitForever", "wait inf", "seconds"},
    {"WaitNotANumber", "wait nan", "seconds"},
    {"TapFarAway", "tap 1e30 5", "coordinate"},
    {"TouchIdOfAMillion", "press 5 5 1e6", "touch id"},
    {"UnclosedQuote", "host answer AdsBridge bannerHeight \"12", "not closed"},
};

class ScenarioBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(ScenarioBadLine, RefusedNamingTheLine) {
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(scenario.parse(std::string("wait 1\n") + GetParam().text + "\n", error));
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Scenario, ScenarioBadLine, testing::ValuesIn(kBadLines),
                         [](const testing::TestParamInfo<BadLine>& p) { return std::string(p.param.name); });

TEST_F(ScenarioTest, AQuotedHostAnswerKeepsItsBlanksQuotesAndHashes) {
    play("host answer AdsBridge bannerHeight \"  12 px # \\\"tall\\\" \\\\ \"  # a comment\n");
    const auto answer = pd::JavaBridge::instance().callStaticString(HostClassNames::kAdsBridge, "bannerHeight",
                                                                    "()Ljava/lang/String;", {});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "  12 px # \"tall\" \\ ");
}

TEST_F(ScenarioTest, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    // On the title screen the play button starts the level map; a second finger pressing it
    // while the first is down elsewhere is not followed.
    const Scenario::Result r = play(
        "wait 10.5\n"
        "press 20 20\n"
        "press 514 165 2\n"
        "release 514 165 2\n"
        "release 20 20\n"
        "wait 1.5\n"
        "expect scene HelloWorld\n"
        "press 514 165 2\n"
        "release 514 165 2\n"
        "wait 1.5\n"
        "expect scene LevelScreen\n");
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
}

TEST_F(ScenarioTest, LimitsAtTheirEdgesStillRun) {
    const Scenario::Result r =
        play("frames 0\nwait 0\ndrag 0 0 10 10 1\nkey 65535\npress 5 5 1000\nrelease 5 5 1000\n");
    EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(ScenarioTest, ADumpStartsANewRecordOfHostCalls) {
    // The title shows its icon advert once each time it starts: a count after a dump sees only
    // the showing since, and each dump holds the calls since the one before.
    pdtest::TempDir out;
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(
        scenario.parse("start HelloWorld\n"
                       "expect calls AdsBridge.showIconAd 1 exactly\n"
                       "dump first.json\n"
                       "expect calls AdsBridge.showIconAd 0 exactly\n"
                       "dump empty.json\n"
                       "start HelloWorld\n"
                       "expect calls AdsBridge.showIconAd 1 exactly\n"
                       "dump second.json\n",
                       error))
        << error;
    const Scenario::Result result = scenario.run(*driver, out.path());
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;
    const auto showings = [&](const char* name) {
        std::ifstream file(out / name);
        std::stringstream text;
        text << file.rdbuf();
        const nlohmann::json dump = nlohmann::json::parse(text.str());
        int n = 0;
        for (const auto& call : dump["hostCalls"]) n += call["method"] == "showIconAd";
        return n;
    };
    EXPECT_EQ(showings("first.json"), 1);
    EXPECT_EQ(showings("empty.json"), 0);
    EXPECT_EQ(showings("second.json"), 1);
}

TEST(ScenarioDump, WritesASettingsKeyThatIsNotUtf8EscapedAndGoesOn) {
    // The game reads and keeps such a key (its file holds bytes); the dump must not abort on it.
    pdtest::TempDir data;
    {
        auto previous = pd::FileSystem::setInstance(std::make_unique<pd::DiskFileSystem>(data.path(), data.path()));
        pd::KeyValueStore::instance().reload();
        pd::KeyValueStore::instance().setBoolForKey("puppy\xff\xfename", true);
        pd::KeyValueStore::instance().setIntegerForKey("caf\xc3\xa9", 3);  // valid UTF-8 stays as it is
        pd::FileSystem::setInstance(std::move(previous));
    }
    HeadlessOptions options;
    options.quiet = true;
    options.seed = 1;
    options.dataDir = data.path();
    HeadlessDriver driver(options);
    std::string error;
    ASSERT_TRUE(driver.boot(error)) << error;
    Scenario scenario;
    ASSERT_TRUE(scenario.parse("frames 2\ndump state.json\nexpect scene lodingscreen_Landscape_Vellmoor\n", error))
        << error;
    const Scenario::Result result = scenario.run(driver, data.path());
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;
    std::ifstream file(data / "state.json");
    std::stringstream text;
    text << file.rdbuf();
    const nlohmann::json state = nlohmann::json::parse(text.str());
    EXPECT_EQ(state["settings"]["puppy\\xFF\\xFEname"], "true");
    EXPECT_EQ(state["settings"]["caf\xc3\xa9"], "3");
}

}  // namespace
