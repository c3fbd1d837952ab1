#include "engine/platform/SystemRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Each test leaves the source as it found it: on the system generator.
class SystemRandomTest : public ::testing::Test {
protected:
    void TearDown() override { pd::SystemRandom::unseed(); }

    static std::vector<uint32_t> draws(int n) {
        std::vector<uint32_t> out;
        for (int i = 0; i < n; ++i) out.push_back(pd::SystemRandom::next());
        return out;
    }
};

TEST_F(SystemRandomTest, ASeedGivesTheSameNumbersOnEveryHost) {
    // The generator is PCG32 on stream 54; seed 42 there is the generator's published demo.
    pd::SystemRandom::seed(42);
    EXPECT_TRUE(pd::SystemRandom::isSeeded());
    EXPECT_EQ(draws(6),
              (std::vector<uint32_t>{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}));
    pd::SystemRandom::seed(42);
    const std::vector<uint32_t> again = draws(100);
    pd::SystemRandom::seed(42);
    EXPECT_EQ(draws(100), again);
    pd::SystemRandom::seed(43);
    EXPECT_NE(draws(100), again);
}

TEST_F(SystemRandomTest, TheSystemSourceIsNotAFixedSequence) {
    EXPECT_FALSE(pd::SystemRandom::isSeeded());
    const std::vector<uint32_t> a = draws(8);
    const std::vector<uint32_t> b = draws(8);
    EXPECT_NE(a, b);
    EXPECT_GT(std::set<uint32_t>(a.begin(), a.end()).size(), 4u);
}

TEST_F(SystemRandomTest, UniformStaysBelowItsBound) {
    for (const bool seeded : {false, true}) {
        if (seeded) pd::SystemRandom::seed(7);
        EXPECT_EQ(pd::SystemRandom::uniform(0), 0u);
        EXPECT_EQ(pd::SystemRandom::uniform(1), 0u);
        std::vector<int> seen(5, 0);
        for (int i = 0; i < 5000; ++i) {
            const uint32_t r = pd::SystemRandom::uniform(5);
            ASSERT_LT(r, 5u);
            ++seen[r];
        }
        for (int count : seen) EXPECT_GT(count, 800) << (seeded ? "seeded" : "system");
        EXPECT_LE(pd::SystemRandom::uniform(0xFFFFFFFFu), 0xFFFFFFFEu);
    }
}

// With a bound of 3 * 2^30, taking the raw number modulo the bound would give the lowest third
// of the range half of the time; an unbiased draw gives it a third of the time.
TEST_F(SystemRandomTest, UniformHasNoModuloBias) {
    constexpr uint32_t kBound = 3u << 30;
    for (const bool seeded : {false, true}) {
        if (seeded) pd::SystemRandom::seed(2024);
        int low = 0;
        constexpr int kDraws = 30000;
        for (int i = 0; i < kDraws; ++i) low += pd::SystemRandom::uniform(kBound) < (1u << 30) ? 1 : 0;
        EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3.0, 0.02) << (seeded ? "seeded" : "system");
    }
}

}  // namespace
