// The monkey's record of host calls (where it picks the methods it scripts answers for) stays
// bounded over a long run instead of growing with its events.
#include "platform/headless/Monkey.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/HeadlessDriver.h"

namespace {

TEST(Monkey, ItsRecordOfHostCallsStaysBoundedOverALongRun) {
    HeadlessOptions game;
    game.quiet = true;
    Monkey::Options options;
    options.events = 4000;
    options.seed = 5;
    options.hostCallsKept = 32;
    const Monkey::Result result = Monkey(game, options).run();
    ASSERT_TRUE(result.ok) << result.failure;
    SCOPED_TRACE(std::to_string(result.hostCalls) + " calls, at most " + std::to_string(result.mostHostCallsKept) +
                 " kept");
    // Long enough that a record kept whole would have outgrown the bound many times over.
    ASSERT_GT(result.hostCalls, 8 * options.hostCallsKept);
    EXPECT_LE(result.mostHostCallsKept, options.hostCallsKept + result.mostHostCallsOfACommand);
}

}  // namespace
