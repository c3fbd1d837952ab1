// Log: what reaches a sink is readable whatever a message quotes (escaped, bounded), and a
// file with many bad parts gets one summary line.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "tests/engine/TestSupport.h"

namespace pd {
namespace {

struct Escape {
    const char* name;
    std::string text;
    std::string logged;
};

const Escape kEscapes[] = {
    {"printable_ascii_stays", "page V1BG.png 1024 768", "page V1BG.png 1024 768"},
    {"line_breaks_and_tabs", "a\nb\r\tc", "a\\nb\\r\\tc"},
    {"terminal_controls", "\x1b[2J\x07", "\\x1B[2J\\x07"},
    {"nul_and_delete", std::string("a\0b\x7f", 4), "a\\x00b\\x7F"},
    {"valid_utf8_stays", "h\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xb6", "h\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xb6"},
    {"lone_continuation", "a\x80z", "a\\x80z"},
    {"cut_character", "a\xe2\x82", "a\\xE2\\x82"},
    {"overlong_slash", "\xc0\xaf", "\\xC0\\xAF"},
    {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    {"past_the_last_code_point", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
};

void PrintTo(const Escape& c, std::ostream* out) { *out << c.name; }

class LogEscapeTest : public ::testing::TestWithParam<Escape> {};

TEST_P(LogEscapeTest, ReachesTheSinkReadable) {
    EXPECT_EQ(escapeForLog(GetParam().text), GetParam().logged);
    pdtest::LogCapture capture;
    log(LogLevel::Warning, "test", "%s", GetParam().text.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    // A NUL ends the C string the format reads: what comes after it is not part of the line.
    const std::string expected = escapeForLog(std::string(GetParam().text.c_str()));
    EXPECT_EQ(capture.lines()[0], "test: " + expected);
}

INSTANTIATE_TEST_SUITE_P(Log, LogEscapeTest, ::testing::ValuesIn(kEscapes),
                         [](const ::testing::TestParamInfo<Escape>& p) { return std::string(p.param.name); });

TEST(Log, LongTextIsCutOnACharacterOrEscapeAndSaysSo) {
    EXPECT_EQ(escapeForLog("abcdef", 4), "abcd...");
    EXPECT_EQ(escapeForLog("ab\xc3\xa9", 3), "ab...");  // not half of the é
    EXPECT_EQ(escapeForLog("ab\x01", 4), "ab...");      // not half of \x01
    EXPECT_EQ(escapeForLog("abcd", 4), "abcd");

    pdtest::LogCapture capture;
    const std::string flood(100000, 'x');
    log(LogLevel::Warning, "test", "%s", flood.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "test: " + std::string(kMaxLineBytes, 'x') + "...");
}

TEST(Log, ManyProblemsOfOneFileMakeOneLineWithTheFirst) {
    pdtest::LogCapture capture;
    logProblems(LogLevel::Warning, "atlas", "room.atlas", "bad lines", {}, "nothing");
    EXPECT_TRUE(capture.lines().empty());
    logProblems(LogLevel::Warning, "atlas", "room.atlas", "bad lines", {"line 3: no size", "line 9: no size"},
                "they are left out");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0],
              "atlas: room.atlas: 2 bad lines skipped, the first line 3: no size; they are left out");
}

}  // namespace
}  // namespace pd
