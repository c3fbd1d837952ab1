// MipChain: the levels below a picture, their sizes and the 2 x 2 means they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MipChain.h"

namespace pd {
namespace {

struct ChainCase {
    const char* name;
    int width, height;
    std::vector<std::pair<int, int>> sizes;  // of levels 1, 2, ...
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class MipChainSizes : public ::testing::TestWithParam<ChainCase> {};

// Each level halves both sides, rounding down and never below one pixel, down to 1 x 1.
TEST_P(MipChainSizes, HalveDownToOnePixel) {
    const ChainCase& c = GetParam();
    const std::vector<uint8_t> pixels(static_cast<size_t>(c.width) * static_cast<size_t>(c.height) * 4u, 7);
    const std::vector<MipChain::Level> levels = MipChain::build(pixels, c.width, c.height);
    ASSERT_EQ(levels.size(), c.sizes.size());
    EXPECT_EQ(MipChain::levelCount(c.width, c.height), static_cast<int>(c.sizes.size()));
    size_t bytes = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].width, c.sizes[i].first) << "level " << i + 1;
        EXPECT_EQ(levels[i].height, c.sizes[i].second) << "level " << i + 1;
        ASSERT_EQ(levels[i].pixels.size(), static_cast<size_t>(levels[i].width * levels[i].height) * 4u);
        EXPECT_EQ(levels[i].pixels.front(), 7) << "a flat picture stays flat";
        bytes += levels[i].pixels.size();
    }
    EXPECT_EQ(MipChain::byteCount(levels), bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MipChainSizes,
                         ::testing::Values(ChainCase{"square", 4, 4, {{2, 2}, {1, 1}}},
                                           ChainCase{"wide", 8, 2, {{4, 1}, {2, 1}, {1, 1}}},
                                           ChainCase{"tall_odd", 1, 5, {{1, 2}, {1, 1}}},
                                           ChainCase{"one_pixel", 1, 1, {}}),
                         [](const auto& param) { return std::string(param.param.name); });

// A level pixel is the rounded mean of the four above it, channel by channel, alpha included.
TEST(MipChain, EachPixelIsTheMeanOfItsFour) {
    const std::vector<uint8_t> pixels = {
        0,   0,  0,  0,   255, 10, 20, 255,  // row 0
        100, 30, 40, 255, 1,   50, 60, 255,  // row 1
    };
    const std::vector<MipChain::Level> levels = MipChain::build(pixels, 2, 2);
    ASSERT_EQ(levels.size(), 1u);
    const std::vector<uint8_t> expected = {89, 23, 30, 191};  // (0+255+100+1+2)/4 ...
    EXPECT_EQ(levels[0].pixels, expected);
}

TEST(MipChain, DisagreeingSizesGiveNoLevels) {
    EXPECT_TRUE(MipChain::build(std::vector<uint8_t>(15), 2, 2).empty());
    EXPECT_TRUE(MipChain::build({}, 0, 0).empty());
}

}  // namespace
}  // namespace pd
