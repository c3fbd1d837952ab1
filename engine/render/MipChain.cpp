/*
 * Shrinks an RGBA8 picture step by step with a 2 × 2 mean until one pixel is left. build makes
 * each level from the one just stored, not from the full picture, so rounding carries down the
 * chain. levelCount walks the same halving, which lets build reserve its list exactly, and
 * byteCount sums the finished levels.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace pd {

// 8 × 2 goes to 4 × 1, 2 × 1 and 1 × 1, so the count is 3; a side that reaches 1 stays there.
int MipChain::levelCount(int width, int height) {
    int count = 0;
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++count;
    }
    return count;
}

std::vector<MipChain::Level> MipChain::build(const std::vector<uint8_t>& pixels, int width, int height) {
    std::vector<Level> levels;
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        return levels;
    }
    levels.reserve(static_cast<size_t>(levelCount(width, height)));
    const std::vector<uint8_t>* source = &pixels;
    int sw = width, sh = height;
    while (sw > 1 || sh > 1) {
        Level level;
        level.width = std::max(1, sw / 2);
        level.height = std::max(1, sh / 2);
        level.pixels.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) * 4u);
        const uint8_t* src = source->data();
        const size_t stride = static_cast<size_t>(sw) * 4u;
        for (int y = 0; y < level.height; ++y) {
            // A side of one pixel has no pair: that pixel is both halves of the mean.
            const size_t row0 = static_cast<size_t>(std::min(2 * y, sh - 1)) * stride;
            const size_t row1 = static_cast<size_t>(std::min(2 * y + 1, sh - 1)) * stride;
            uint8_t* out = &level.pixels[static_cast<size_t>(y) * static_cast<size_t>(level.width) * 4u];
            for (int x = 0; x < level.width; ++x) {
                // With sw = 5 the level is 2 wide and reads columns 0 to 3; the odd last column
                // adds nothing.
                const size_t c0 = static_cast<size_t>(std::min(2 * x, sw - 1)) * 4u;
                const size_t c1 = static_cast<size_t>(std::min(2 * x + 1, sw - 1)) * 4u;
                for (size_t k = 0; k < 4; ++k) {
                    const unsigned sum =
                        src[row0 + c0 + k] + src[row0 + c1 + k] + src[row1 + c0 + k] + src[row1 + c1 + k];
                    // Adding 2 rounds to the nearest: a sum of 6 gives 2, and four times 255 gives
                    // 1022 / 4 = 255, which still fits the byte.
                    out[static_cast<size_t>(x) * 4u + k] = static_cast<uint8_t>((sum + 2u) / 4u);
                }
            }
        }
        sw = level.width;
        sh = level.height;
        levels.push_back(std::move(level));
        // Set after the push, because the local level has given its pixels away and ends with this
        // pass.
        source = &levels.back().pixels;
    }
    return levels;
}

size_t MipChain::byteCount(const std::vector<Level>& levels) {
    size_t bytes = 0;
    for (const Level& level : levels) bytes += level.pixels.size();
    return bytes;
}

}  // namespace pd
