// PngDecoder: the fast path from a PNG file's bytes to RGBA8 pixels (straight alpha, row 0 at
// the top), for the pictures the asset tools write: 8-bit RGBA and RGB, palettes of 1 to 8
// bits with or without alpha, grey of 1 to 8 bits and grey with alpha, not interlaced. The
// picture data is inflated in one call (libdeflate, where the build has it) into the caller's
// buffer and unfiltered there, so a picture costs one buffer and no copy. Anything else
// (16-bit samples, interlacing, a colour key, a build without libdeflate) is left to the
// general decoder, which the caller runs when this one declines. It trusts no byte: the
// caller's chunk checks come first, and every length read here is checked again. Any thread
// (each keeps a small scratch buffer of its own for the next picture).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pd {

namespace PngDecoder {

/// True when this build has the fast path at all (else decode() always declines).
bool isAvailable();

/// The room decode() needs in its buffer for a picture of `width` × `height`: its pixels and
/// one byte a row (the rows' filter bytes, inflated with them).
size_t bufferBytes(int width, int height);

/// Decodes `bytes` into `pixels` (resized to width × height × 4; its capacity is reused when
/// it holds bufferBytes(), else it gets fresh memory through PixelBuffers::reserve) and
/// returns true; false when this path does not take the file, or it is broken, or larger than
/// `maxSide` on a side or `maxPixels` in all: the general decoder then decides, and says why.
bool decode(const uint8_t* bytes, size_t size, int maxSide, int64_t maxPixels, std::vector<uint8_t>& pixels, int& width,
            int& height);

}  // namespace PngDecoder

}  // namespace pd
