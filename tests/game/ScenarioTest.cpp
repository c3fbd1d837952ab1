// Scenario: numbers out of range are refused with their line named, quoted host answers keep
// their blanks, and a second finger is a touch of its own id.
#include "platform/headless/Scenario.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/platform/JavaBridge.h"
#include "host/HostClassNames.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

struct BadLine {
    const char* name;
    const char* text;
    const char* why;  // in the error, after "line 2: "
};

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

class ScenarioRun : public testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.quiet = true;
        options.seed = 1;
        driver = std::make_unique<HeadlessDriver>(options);
        std::string error;
        ASSERT_TRUE(driver->boot(error)) << error;
    }
    Scenario::Result run(const std::string& text) {
        Scenario scenario;
        std::string error;
        EXPECT_TRUE(scenario.parse(text, error)) << error;
        return scenario.run(*driver, "");
    }
    std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(ScenarioRun, AQuotedHostAnswerKeepsItsBlanksQuotesAndHashes) {
    run("host answer AdsBridge bannerHeight \"  12 px # \\\"tall\\\" \\\\ \"  # a comment\n");
    const auto answer =
        pd::JavaBridge::instance().callStaticString(HostClassNames::kAdsBridge, "bannerHeight", "()Ljava/lang/String;", {});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "  12 px # \"tall\" \\ ");
}

TEST_F(ScenarioRun, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    // On the title screen the play button starts the level map; a second finger pressing it
    // while the first is down elsewhere is not followed.
    const Scenario::Result r = run(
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

TEST_F(ScenarioRun, LimitsAtTheirEdgesStillRun) {
    const Scenario::Result r = run("frames 0\nwait 0\ndrag 0 0 10 10 1\nkey 65535\npress 5 5 1000\nrelease 5 5 1000\n");
    EXPECT_TRUE(r.ok) << r.message;
}

}  // namespace
