/*
 * Checks that the shared random generator gives the same numbers on every host and that its range
 * draws are even. Raw outputs are compared with the known sequence for two seeds, and integer
 * draws with a fixed list. The statistical tests start from the default seed, so their counts
 * repeat exactly from run to run. The rest covers the edges: the ends of int, reversed ranges and
 * the open upper bound of the float draws.
 */
#include "engine/base/SharedRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Takes the generator by reference, so the caller's sequence moves on by n outputs.
std::vector<uint32_t> draws(pd::SharedRandom& random, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(random.next());
    return out;
}

// The published outputs of the 32-bit Mersenne Twister: a seed must give these on every host.
TEST(SharedRandomTest, ASeedGivesTheStandardSequence) {
    pd::SharedRandom random;
    EXPECT_EQ(draws(random, 5), (std::vector<uint32_t>{3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u}));
    pd::SharedRandom tenThousand;
    // Starting at 1 discards 9999 outputs, so the next one is number 10000.
    for (int i = 1; i < 10000; ++i) tenThousand.next();
    EXPECT_EQ(tenThousand.next(), 4123659995u);

    random.seed(42);
    EXPECT_EQ(draws(random, 5),
              (std::vector<uint32_t>{1608637542u, 3421126067u, 4083286876u, 787846414u, 3143890026u}));
    // Seeding again restarts the sequence from its first output, whatever was drawn before.
    random.seed(pd::SharedRandom::kDefaultSeed);
    EXPECT_EQ(random.next(), 3499211612u);
}

// Our own draw on top of the generator, so voice lines and particles match across hosts.
TEST(SharedRandomTest, UniformIntIsTheSameOnEveryHost) {
    pd::SharedRandom random;
    random.seed(42);
    std::vector<int> voiceLines;
    for (int i = 0; i < 8; ++i) voiceLines.push_back(random.uniformInt(1, 16));
    EXPECT_EQ(voiceLines, (std::vector<int>{7, 4, 13, 15, 11, 8, 13, 5}));
}

TEST(SharedRandomTest, UniformIntBoundsAreInclusive) {
    struct Range {
        int low;
        int high;
    };
    const Range ranges[] = {{1, 16}, {0, 1}, {-3, 3}, {1, 6}};
    pd::SharedRandom random;
    for (const Range& r : ranges) {
        // One counter for each value, with low at index 0: the range -3..3 has 7 counters, and the
        // value -3 goes to the first.
        std::vector<int> seen(static_cast<size_t>(r.high - r.low + 1), 0);
        for (int i = 0; i < 4000; ++i) {
            const int v = random.uniformInt(r.low, r.high);
            // These must be assertions, because a value outside the range would index past the
            // counters below.
            ASSERT_GE(v, r.low);
            ASSERT_LE(v, r.high);
            ++seen[static_cast<size_t>(v - r.low)];
        }
        // For 1..16 this is 4000 / 16 = 250, and the 25 % margin accepts counts from 188 to 312.
        const double expected = 4000.0 / static_cast<double>(seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i], expected, expected * 0.25)
                << r.low << ".." << r.high << " value " << r.low + static_cast<int>(i);
        }
    }
    // At the ends of int: no overflow on the way, both signs over the whole range.
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = random.uniformInt(INT_MIN, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
        // Only one side needs checking, since an int cannot lie beyond its own limit.
        EXPECT_GE(random.uniformInt(INT_MAX - 1, INT_MAX), INT_MAX - 1);
        EXPECT_LE(random.uniformInt(INT_MIN, INT_MIN + 1), INT_MIN + 1);
    }
    EXPECT_TRUE(negative && positive);
}

// A span of 3 * 2^30 makes a modulo draw give the lowest third half of the time.
TEST(SharedRandomTest, UniformIntHasNoModuloBias) {
    pd::SharedRandom random;
    constexpr int kLow = INT_MIN;
    // Worked out in 64 bits because 3 * 2^30 does not fit in an int. The result, -2^31 + 3 * 2^30
    // - 1 = 2^30 - 1, does fit.
    constexpr int kHigh = static_cast<int>(int64_t{INT_MIN} + (int64_t{3} << 30) - 1);
    int lowThird = 0;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        // Widened before subtracting, as v - INT_MIN overflows an int for any v of 0 or more. The
        // lowest third is the first 2^30 values of the span.
        if (static_cast<int64_t>(random.uniformInt(kLow, kHigh)) - kLow < (int64_t{1} << 30)) ++lowThird;
    }
    // An even draw gives about 0.333 and a modulo draw about 0.5, so a margin of 0.02 clearly
    // separates them.
    EXPECT_NEAR(static_cast<double>(lowThird) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(SharedRandomTest, AnEmptyOrReversedRangeGivesLow) {
    pd::SharedRandom random;
    EXPECT_EQ(random.uniformInt(5, 5), 5);
    // With the bounds reversed, low is returned as it is; the bounds are not swapped.
    EXPECT_EQ(random.uniformInt(9, 2), 9);
    EXPECT_EQ(random.uniformInt(-1, -7), -1);
}

TEST(SharedRandomTest, UniformFloatsStayInTheirRanges) {
    pd::SharedRandom random;
    for (int i = 0; i < 10000; ++i) {
        const float u = random.uniform01();
        ASSERT_GE(u, 0.0f);
        // The upper bound is excluded, so a conversion to float that rounds up to 1 would fail
        // here.
        ASSERT_LT(u, 1.0f);
        const float v = random.uniformMinus1To1();
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, 1.0f);
    }
}

}  // namespace
