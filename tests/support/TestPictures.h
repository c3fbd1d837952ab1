// Small PNG pictures made on the spot for tests and benchmarks, with the engine's own encoder
// (the one saved photos and screenshots go through). Stateless; any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/PngEncoder.h"

namespace pdtest {

/// A PNG of RGBA8 `pixels`, row 0 at the top.
inline std::vector<uint8_t> encodePngPixels(int width, int height, const std::vector<uint8_t>& pixels) {
    return pd::PngEncoder::encode(pixels, width, height);
}

/// A PNG of one colour.
inline std::vector<uint8_t> solidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return encodePngPixels(width, height, pixels);
}

}  // namespace pdtest
