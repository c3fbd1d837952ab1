// MipChain: the smaller levels of a picture's mipmap chain, each half the size of the one
// before (rounded down, never below one pixel) down to 1 × 1, every pixel the mean of the 2 × 2
// pixels above it. Built on the texture cache's worker with the decode, so a renderer uploads
// ready levels instead of having the driver build them on the game thread (a software driver
// takes about 100 ms for a 2048 × 1024 page). A value type; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pd {

class MipChain {
public:
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;  // RGBA8, row 0 at the top
    };

    /// Levels 1 and below of the width × height RGBA8 picture `pixels` (level 0 is the picture
    /// itself). Empty when the sizes and the byte count disagree or the picture is one pixel.
    static std::vector<Level> build(const std::vector<uint8_t>& pixels, int width, int height);
    /// The number of levels below level 0 that a full chain of width × height has.
    static int levelCount(int width, int height);
    /// Bytes held by `levels`.
    static size_t byteCount(const std::vector<Level>& levels);
};

}  // namespace pd
