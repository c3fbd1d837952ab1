#include "engine/render/PngDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#ifdef PUPPYDAY_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/PixelBuffers.h"

namespace pd {
namespace PngDecoder {
namespace {

constexpr uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
// Scratch kept between pictures (several chunks of picture data gathered into one stream).
constexpr size_t kKeptScratchBytes = 1u << 20;
constexpr size_t kHeaderEnd = 8 + 8 + 13;  // signature, the header chunk's length and type, its fields

uint32_t bigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

enum ColourType : uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

int channelsOf(uint8_t colourType) {
    switch (colourType) {
        case kGrey: return 1;
        case kRgb: return 3;
        case kPalette: return 1;
        case kGreyAlpha: return 2;
        case kRgba: return 4;
        default: return 0;
    }
}

bool depthAllowed(uint8_t colourType, uint8_t depth) {
    // 16-bit samples are valid PNG but never written by the asset tools: the general decoder
    // takes them.
    if (colourType == kGrey || colourType == kPalette) return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    return depth == 8;
}

uint8_t paeth(int a, int b, int c) {
    // Without branches: which neighbour is nearest is data, and a mispredicted branch a byte
    // would cost more than the arithmetic.
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int bOrC = pb <= pc ? b : c;
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : bOrC);
}

#if defined(__SSE2__)
// The Paeth filter on RGBA rows, a pixel's four samples at once in 16-bit lanes: half the rows
// of the pages are Paeth, and byte by byte it is the slowest part of decoding them. The same
// choice as paeth(): the left sample when it is nearest, else the upper, else the upper-left.
void unpaethRgba(const uint8_t* row, uint8_t* out, const uint8_t* previous, size_t length) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0xff);
    auto load = [&](const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);
    };
    auto magnitude = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    auto pick = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    __m128i a = zero, c = zero;  // left and upper-left: zero before the first pixel
    for (size_t i = 0; i + 4 <= length; i += 4) {
        const __m128i b = load(previous + i);
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        const __m128i pa = magnitude(bc), pb = magnitude(ac), pc = magnitude(_mm_add_epi16(bc, ac));
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        __m128i nearest = pick(_mm_cmpeq_epi16(smallest, pb), b, c);
        nearest = pick(_mm_cmpeq_epi16(smallest, pa), a, nearest);
        const __m128i value = _mm_and_si128(_mm_add_epi16(load(row + i), nearest), low);
        const int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(value, value));
        std::memcpy(out + i, &packed, 4);
        a = value;
        c = b;
    }
}
#endif

// Undoes one row's filter: `row` is the filtered row, `out` receives it unfiltered, `previous`
// is the row above unfiltered (zeros above the first row). `out` may lie before `row` in the
// same buffer (a row unfiltered where it was inflated, moving left): each byte is read before
// one is written over it. False for a filter type that does not exist.
bool unfilter(uint8_t type, const uint8_t* row, uint8_t* out, const uint8_t* previous, size_t length, size_t step) {
    const size_t first = std::min(step, length);
    switch (type) {
        case 0: std::memmove(out, row, length); return true;
        case 1:
            std::memmove(out, row, first);
            for (size_t i = step; i < length; ++i) out[i] = static_cast<uint8_t>(row[i] + out[i - step]);
            return true;
        case 2:
            for (size_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(row[i] + previous[i]);
            return true;
        case 3:
            for (size_t i = 0; i < first; ++i) out[i] = static_cast<uint8_t>(row[i] + previous[i] / 2);
            for (size_t i = step; i < length; ++i) {
                out[i] = static_cast<uint8_t>(row[i] + ((static_cast<unsigned>(out[i - step]) + previous[i]) >> 1));
            }
            return true;
        case 4:
#if defined(__SSE2__)
            if (step == 4 && length % 4 == 0) {
                unpaethRgba(row, out, previous, length);
                return true;
            }
#endif
            for (size_t i = 0; i < first; ++i) out[i] = static_cast<uint8_t>(row[i] + previous[i]);
            for (size_t i = step; i < length; ++i) {
                out[i] = static_cast<uint8_t>(row[i] + paeth(out[i - step], previous[i], previous[i - step]));
            }
            return true;
        default: return false;
    }
}

struct Header {
    int width = 0, height = 0;
    uint8_t depth = 0, colourType = 0;
    uint8_t palette[256][4] = {};
    unsigned paletteSize = 0;
};

// One unfiltered row of samples as RGBA8. False for a palette index past the palette (the
// general decoder decides what such a file is).
bool expandRow(const Header& h, const uint8_t* row, uint8_t* out) {
    const int w = h.width;
    switch (h.colourType) {
        case kRgb:
            for (int x = 0; x < w; ++x, row += 3, out += 4) {
                out[0] = row[0];
                out[1] = row[1];
                out[2] = row[2];
                out[3] = 255;
            }
            return true;
        case kGreyAlpha:
            for (int x = 0; x < w; ++x, row += 2, out += 4) {
                out[0] = out[1] = out[2] = row[0];
                out[3] = row[1];
            }
            return true;
        default: break;
    }
    // Samples of fewer bits are unpacked to a byte each first; then one loop maps them.
    thread_local std::vector<uint8_t> unpacked;
    if (h.depth < 8) {
        const unsigned depth = h.depth, mask = (1u << depth) - 1u, perByte = 8u / depth;
        const unsigned scale = h.colourType == kGrey ? 255u / mask : 1u;
        unpacked.resize(static_cast<size_t>(w));
        for (int x = 0; x < w; ++row) {
            const unsigned packed = *row;
            for (unsigned k = 1; k <= perByte && x < w; ++k, ++x) {
                unpacked[static_cast<size_t>(x)] = static_cast<uint8_t>(((packed >> (8u - depth * k)) & mask) * scale);
            }
        }
        row = unpacked.data();
    }
    if (h.colourType == kGrey) {
        for (int x = 0; x < w; ++x, out += 4) {
            out[0] = out[1] = out[2] = row[x];
            out[3] = 255;
        }
        return true;
    }
    for (int x = 0; x < w; ++x, out += 4) {
        if (row[x] >= h.paletteSize) return false;
        std::memcpy(out, h.palette[row[x]], 4);
    }
    return true;
}

#ifdef PUPPYDAY_HAVE_LIBDEFLATE
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

bool inflate(const uint8_t* data, size_t size, uint8_t* out, size_t outSize) {
    // One per thread, kept: the worker and the game thread decode at the same time.
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) return false;
    size_t written = 0;
    return libdeflate_zlib_decompress(decompressor.get(), data, size, out, outSize, &written) == LIBDEFLATE_SUCCESS &&
           written == outSize;
}
#else
bool inflate(const uint8_t*, size_t, uint8_t*, size_t) { return false; }
#endif

}  // namespace

size_t bufferBytes(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4u + static_cast<size_t>(height);
}

bool isAvailable() {
#ifdef PUPPYDAY_HAVE_LIBDEFLATE
    return true;
#else
    return false;
#endif
}

namespace {

bool readSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    if (size < kHeaderEnd || std::memcmp(bytes, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        return false;
    }
    const uint32_t w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool decodeInto(const uint8_t* bytes, size_t size, int maxSide, int64_t maxPixels, std::vector<uint8_t>& pixels,
                int& width, int& height, std::vector<uint8_t>& gathered) {
    Header h;
    if (!readSize(bytes, size, h.width, h.height) || bigEndian32(bytes + 8) != 13) return false;
    if (h.width > maxSide || h.height > maxSide || static_cast<int64_t>(h.width) * h.height > maxPixels) return false;
    h.depth = bytes[24];
    h.colourType = bytes[25];
    const int channels = channelsOf(h.colourType);
    // Compression and filter methods other than 0 do not exist; interlaced pictures go the
    // general way.
    if (channels == 0 || !depthAllowed(h.colourType, h.depth) || bytes[26] != 0 || bytes[27] != 0 || bytes[28] != 0) {
        return false;
    }
    for (unsigned i = 0; i < 256; ++i) h.palette[i][3] = 255;

    // The picture data may come in several chunks: they are one stream, gathered when split.
    gathered.clear();
    const uint8_t* stream = nullptr;
    size_t streamSize = 0;
    int dataChunks = 0;
    bool ended = false;
    for (size_t pos = kHeaderEnd + 4; pos < size && !ended;) {
        if (size - pos < 12) return false;
        const uint32_t length = bigEndian32(bytes + pos);
        if (length > size - pos - 12) return false;
        const uint8_t* type = bytes + pos + 4;
        const uint8_t* body = bytes + pos + 8;
        if (std::memcmp(type, "PLTE", 4) == 0) {
            if (length % 3 != 0 || length / 3 > 256 || length == 0) return false;
            h.paletteSize = length / 3;
            for (unsigned i = 0; i < h.paletteSize; ++i) std::memcpy(h.palette[i], body + i * 3, 3);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            // A colour key on grey or RGB pictures is the general decoder's.
            if (h.colourType != kPalette || length > 256) return false;
            for (uint32_t i = 0; i < length; ++i) h.palette[i][3] = body[i];
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (++dataChunks == 2) gathered.assign(stream, stream + streamSize);
            if (dataChunks >= 2) gathered.insert(gathered.end(), body, body + length);
            stream = body;
            streamSize = length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        pos += 12 + static_cast<size_t>(length);
    }
    if (dataChunks == 0 || (h.colourType == kPalette && h.paletteSize == 0)) return false;
    if (dataChunks >= 2) {
        stream = gathered.data();
        streamSize = gathered.size();
    }

    const size_t bitsPerPixel = static_cast<size_t>(channels) * h.depth;
    const size_t rowBytes = (static_cast<size_t>(h.width) * bitsPerPixel + 7u) / 8u;
    const size_t step = std::max<size_t>(1, bitsPerPixel / 8u);
    const size_t rawSize = static_cast<size_t>(h.height) * (rowBytes + 1u);
    const size_t pictureSize = static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * 4u;

    // The rows inflate into the picture's own buffer, so no scratch of a page's size is kept
    // or faulted in per thread. RGBA rows inflate from its start and are unfiltered where they
    // are, each landing one byte a row further left (its filter byte gone): a byte is always
    // read before one is written over it. Narrower samples inflate at its end and are spread
    // to RGBA from its start, through two rows of samples (this one and the one above): a
    // row of the picture ends before the next row of samples begins.
    const bool direct = h.colourType == kRgba;
    const size_t bufferSize = std::max(rawSize, pictureSize);
    PixelBuffers::reserve(pixels, bufferBytes(h.width, h.height));
    pixels.resize(bufferSize);
    uint8_t* const raw = pixels.data() + (bufferSize - rawSize);
    if (!inflate(stream, streamSize, raw, rawSize)) return false;

    thread_local std::vector<uint8_t> rows;
    rows.assign(direct ? rowBytes : 3 * rowBytes, 0);  // zeros, the row above the first
    const uint8_t* previous = rows.data();
    for (int y = 0; y < h.height; ++y) {
        const uint8_t* line = raw + static_cast<size_t>(y) * (rowBytes + 1u);
        uint8_t* picture = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(h.width) * 4u;
        uint8_t* out = direct ? picture : &rows[(1u + static_cast<size_t>(y % 2)) * rowBytes];
        if (!unfilter(line[0], line + 1, out, previous, rowBytes, step)) return false;
        if (!direct && !expandRow(h, out, picture)) return false;
        previous = out;
    }
    pixels.resize(pictureSize);
    width = h.width;
    height = h.height;
    return true;
}

}  // namespace

bool decode(const uint8_t* bytes, size_t size, int maxSide, int64_t maxPixels, std::vector<uint8_t>& pixels, int& width,
            int& height) {
    if (!isAvailable()) return false;
    thread_local std::vector<uint8_t> gathered;
    const bool decoded = decodeInto(bytes, size, maxSide, maxPixels, pixels, width, height, gathered);
    // The scratch stays for the next picture, but not at the size of the largest one.
    if (gathered.capacity() > kKeptScratchBytes) std::vector<uint8_t>().swap(gathered);
    return decoded;
}

}  // namespace PngDecoder
}  // namespace pd
