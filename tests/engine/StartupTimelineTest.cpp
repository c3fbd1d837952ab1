// StartupTimeline: the launch clock a launcher hands over, steps and work until the timeline
// is closed, spans of one kind counted once when nested, and the report benchmarks parse.
#include "engine/base/StartupTimeline.h"

#include <gtest/gtest.h>

#include <thread>

#include <string>
#include <vector>

namespace {

// Nanoseconds in a second: the clock values handed to parseLaunchClock here are in nanoseconds,
// while the case texts count in seconds.
constexpr int64_t kSecond = 1'000'000'000;

struct ClockCase {
    const char* name;
    std::string text;  // "NOW" is replaced by the current clock, "NOW-N" by N seconds before it
    bool accepted;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

// Turns a case's text into the string to parse. With now at 500 s, "NOW-61" gives 439 s and
// "NOW+1" gives 501 s, both written in nanoseconds; a text that doesn't start with "NOW" passes
// through unchanged.
std::string clockText(const std::string& text, int64_t now) {
    if (text.rfind("NOW", 0) != 0) return text;
    const int64_t back = text.size() > 4 ? std::stoll(text.substr(4)) * kSecond : 0;
    const int64_t sign = text.size() > 3 && text[3] == '+' ? -1 : 1;
    return std::to_string(now - sign * back);
}

class LaunchClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(LaunchClock, IsTakenOnlyWhenItIsARecentTimeOfThisBoot) {
    // A fixed clock keeps the cases repeatable, and 500 s is large enough that "NOW-61" stays
    // positive, so it is refused for its age and not for its sign.
    const int64_t now = 500 * kSecond;
    const std::string text = clockText(GetParam().text, now);
    const int64_t parsed = pd::StartupTimeline::parseLaunchClock(text.c_str(), now);
    if (GetParam().accepted) {
        // std::stoll runs only for accepted cases: it would throw on the empty text and on the
        // twenty-digit one.
        EXPECT_EQ(parsed, std::stoll(text));
    } else {
        EXPECT_EQ(parsed, -1);
    }
}

// The pair at 60 and 61 seconds pins the age limit: exactly a minute is still accepted.
INSTANTIATE_TEST_SUITE_P(StartupTimeline, LaunchClock,
                         ::testing::Values(ClockCase{"now", "NOW", true},             //
                                           ClockCase{"aSecondAgo", "NOW-1", true},    //
                                           ClockCase{"aMinuteAgo", "NOW-60", true},   //
                                           ClockCase{"longerAgo", "NOW-61", false},   // an old shell's variable
                                           ClockCase{"inTheFuture", "NOW+1", false},  // another clock
                                           ClockCase{"empty", "", false},             //
                                           ClockCase{"letters", "12ab", false},       //
                                           ClockCase{"negative", "-5", false},        //
                                           ClockCase{"blank", " 12", false},          //
                                           ClockCase{"tooLong", "99999999999999999999", false}  // past 64 bits
                                           ),
                         [](const ::testing::TestParamInfo<ClockCase>& param) {
                             // The name becomes part of the test's name, so it must be unique and
                             // free of spaces and punctuation.
                             return std::string(param.param.name);
                         });

TEST(StartupTimeline, AnUnsetVariableIsRefused) {
    // std::getenv returns null for an unset variable, so null must give the same -1 as bad text.
    EXPECT_EQ(pd::StartupTimeline::parseLaunchClock(nullptr, kSecond), -1);
}

// The timeline is process-wide: each test starts it afresh and leaves it closed.
class StartupTimelineTest : public ::testing::Test {
protected:
    void SetUp() override { timeline.restartForTest(pd::StartupTimeline::clockNs()); }
    // Harmless after a test that closed the timeline itself, since a second close adds no step.
    void TearDown() override { timeline.close("test over"); }
    pd::StartupTimeline& timeline = pd::StartupTimeline::instance();
};

TEST_F(StartupTimelineTest, StepsKeepTheirOrderAndNothingCountsOnceClosed) {
    timeline.mark("services");
    timeline.mark("window");
    timeline.addWork("pictures", 2.0);
    timeline.addWork("pictures", 3.0);
    timeline.close("first frame");
    EXPECT_FALSE(timeline.isOpen());
    timeline.mark("later");
    timeline.addWork("pictures", 100.0);
    timeline.close("again");
    { pd::StartupTimeline::Span late("late work"); }

    // Two marks plus the first close, whose reason becomes the last step; the later mark and the
    // second close leave no trace.
    ASSERT_EQ(timeline.steps().size(), 3u);
    EXPECT_EQ(timeline.steps()[0].name, "services");
    EXPECT_EQ(timeline.steps()[1].name, "window");
    EXPECT_EQ(timeline.steps()[2].name, "first frame");
    // Not strictly less: two marks can fall on the same clock reading.
    EXPECT_LE(timeline.steps()[0].ms, timeline.steps()[1].ms);
    EXPECT_LE(timeline.steps()[1].ms, timeline.steps()[2].ms);
    ASSERT_EQ(timeline.work().size(), 1u);
    EXPECT_DOUBLE_EQ(timeline.work()[0].ms, 5.0);
    EXPECT_EQ(timeline.work()[0].count, 2);
}

TEST_F(StartupTimelineTest, ASpanInsideOneOfItsKindAddsNothing) {
    {
        // Spans are named locals because each lasts until its scope ends; they end in reverse
        // order, font, page, then picture.
        pd::StartupTimeline::Span picture("pictures");
        {
            pd::StartupTimeline::Span page("pictures");  // a picture loading its page
            pd::StartupTimeline::Span font("fonts");     // another kind counts for itself
        }
    }
    { pd::StartupTimeline::Span picture("pictures"); }
    ASSERT_EQ(timeline.work().size(), 2u);
    // The order of work() matters here: fonts is expected first although its span opened after the
    // first pictures span.
    EXPECT_EQ(timeline.work()[0].name, "fonts");
    EXPECT_EQ(timeline.work()[0].count, 1);
    EXPECT_EQ(timeline.work()[1].name, "pictures");
    EXPECT_EQ(timeline.work()[1].count, 2) << "two outer spans; the nested one is inside the first";
}

TEST_F(StartupTimelineTest, TwoThreadsEachCountTheirOwnSpansAndMarks) {
    // A host sets the game up on one thread while it opens the window on another: a span
    // open on one thread does not swallow the same kind of work on the other.
    constexpr int kRounds = 200;
    // Each round ends inner before outer, so the next round's outer span opens with no other of
    // its kind on that thread and counts again.
    auto work = [&](const char* step) {
        for (int i = 0; i < kRounds; ++i) {
            pd::StartupTimeline::Span outer("pictures");
            pd::StartupTimeline::Span inner("pictures");
        }
        timeline.mark(step);
    };
    std::thread game(work, "game set up");
    work("window made");
    // The other thread must finish before the totals are read, or its last spans and its mark
    // could be missing.
    game.join();
    // Only the number of steps is checked, as either thread may reach its mark first.
    ASSERT_EQ(timeline.steps().size(), 2u);
    ASSERT_EQ(timeline.work().size(), 1u);
    // With 200 rounds on each of two threads this is 400; counting inner spans too would give 800.
    EXPECT_EQ(timeline.work()[0].count, 2 * kRounds) << "every outer span of both threads, no inner one";
}

TEST_F(StartupTimelineTest, AHostMarkingInALoopCannotGrowIt) {
    for (int i = 0; i < 1000; ++i) timeline.mark("frame");
    EXPECT_LE(timeline.steps().size(), 64u);
}

TEST_F(StartupTimelineTest, TheReportHasOneTabbedLinePerStepAndWork) {
    timeline.mark("main");
    timeline.addWork("shaders compiled", 8.25);
    timeline.close("first frame drawn");
    const std::string report = timeline.report();
    // rfind with position 0 matches only at the very start, so this checks a prefix.
    EXPECT_EQ(report.rfind("# start-up, ms from the launcher", 0), 0u) << report;
    // The step's time varies from run to run, so only the tab, name and line end are matched.
    EXPECT_NE(report.find("\tmain\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\tfirst frame drawn\n"), std::string::npos) << report;
    // The fields are kind, milliseconds, count and name; 8.25 is exact in binary, so its text
    // doesn't depend on rounding.
    EXPECT_NE(report.find("work\t8.25\t1\tshaders compiled\n"), std::string::npos) << report;
}

}  // namespace
