// PngDecoder: the fast path gives exactly the pixels of the general decoder for every picture
// of the pack and every kind of file it takes, and declines the rest without deciding for it.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/render/PngDecoder.h"

namespace pd {
namespace {

constexpr int kMaxSide = 4096;
constexpr int64_t kMaxPixels = 4096 * 2048;

std::vector<uint8_t> generalDecode(const std::vector<uint8_t>& png, int& width, int& height) {
    int channels = 0;
    stbi_uc* data = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (!data) return {};
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    stbi_image_free(data);
    return pixels;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class PngDecoderPack : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PngDecoder::isAvailable()) GTEST_SKIP() << "this build decodes every picture the general way";
    }
};

TEST_F(PngDecoderPack, EveryPictureOfThePackDecodesToTheGeneralDecodersPixels) {
    // Pages (RGBA, every filter), palettes of 1 to 8 bits with alpha, opaque backgrounds.
    const std::string dir = PUPPYDAY_DEFAULT_ASSET_DIR;
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    ASSERT_GT(names.size(), 20u);
    size_t fast = 0;
    std::vector<uint8_t> pixels;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> png = readFile(dir + "/" + name);
        int w = 0, h = 0, gw = 0, gh = 0;
        const std::vector<uint8_t> expected = generalDecode(png, gw, gh);
        ASSERT_FALSE(expected.empty());
        if (!PngDecoder::decode(png.data(), png.size(), kMaxSide, kMaxPixels, pixels, w, h)) continue;
        ++fast;
        EXPECT_EQ(w, gw);
        EXPECT_EQ(h, gh);
        EXPECT_TRUE(pixels == expected) << "pixels differ from the general decoder's";
    }
    EXPECT_EQ(fast, names.size()) << "the pack is written in the kinds the fast path takes";
}

void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A picture of `channels` 8-bit samples with rows that differ in how they are best filtered
// (flat, ramps, noise), so the encoder picks every filter type.
std::vector<uint8_t> variedPng(int width, int height, int channels) {
    std::vector<uint8_t> samples(static_cast<size_t>(width) * height * channels);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                noise = noise * 1103515245u + 12345u;
                const size_t i = (static_cast<size_t>(y) * width + x) * channels + c;
                switch (y % 4) {
                    case 0: samples[i] = static_cast<uint8_t>(40 * c); break;
                    case 1: samples[i] = static_cast<uint8_t>(x * 3 + c); break;
                    case 2: samples[i] = static_cast<uint8_t>(x + y * 5 + c * 7); break;
                    default: samples[i] = static_cast<uint8_t>(noise >> 24); break;
                }
            }
        }
    }
    std::vector<uint8_t> png;
    stbi_write_png_to_func(appendBytes, &png, width, height, channels, samples.data(), width * channels);
    return png;
}

struct SampleKind {
    const char* name;
    int channels;
    int width = 37;  // odd sizes: no row is aligned
    int height = 23;
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const SampleKind& c, std::ostream* os) { *os << c.name; }

class PngDecoderKinds : public ::testing::TestWithParam<SampleKind> {};

TEST_P(PngDecoderKinds, DecodeToTheGeneralDecodersPixels) {
    if (!PngDecoder::isAvailable()) GTEST_SKIP() << "this build decodes every picture the general way";
    const SampleKind& kind = GetParam();
    const std::vector<uint8_t> png = variedPng(kind.width, kind.height, kind.channels);
    int gw = 0, gh = 0, w = 0, h = 0;
    const std::vector<uint8_t> expected = generalDecode(png, gw, gh);
    std::vector<uint8_t> pixels(5, 9);  // a used buffer: resized, every byte written
    ASSERT_TRUE(PngDecoder::decode(png.data(), png.size(), kMaxSide, kMaxPixels, pixels, w, h));
    EXPECT_EQ(w, kind.width);
    EXPECT_EQ(h, kind.height);
    EXPECT_TRUE(pixels == expected);
}

INSTANTIATE_TEST_SUITE_P(PngDecoder, PngDecoderKinds,
                         ::testing::Values(SampleKind{"grey", 1}, SampleKind{"grey_alpha", 2}, SampleKind{"rgb", 3},
                                           SampleKind{"rgba", 4},
                                           // Rows long enough for vector loops, each unfiltered
                                           // further left of where it was inflated.
                                           SampleKind{"rgba_wide", 4, 517, 70}),
                         [](const ::testing::TestParamInfo<SampleKind>& kind) { return std::string(kind.param.name); });

// Files the fast path must leave to the general decoder: it never calls one broken or too
// large that the general path would judge otherwise, and never reads past the bytes.
struct Declined {
    const char* name;
    std::vector<uint8_t> (*make)();
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const Declined& c, std::ostream* os) { *os << c.name; }

std::vector<uint8_t> rgbaPng() { return variedPng(8, 8, 4); }

std::vector<uint8_t> withByte(std::vector<uint8_t> png, size_t at, uint8_t value) {
    png[at] = value;
    return png;
}

const Declined kDeclined[] = {
    {"interlaced", [] { return withByte(rgbaPng(), 28, 1); }},
    {"sixteen_bit", [] { return withByte(rgbaPng(), 24, 16); }},
    {"unknown_colour_type", [] { return withByte(rgbaPng(), 25, 5); }},
    {"too_wide", [] { return withByte(rgbaPng(), 18, 0x20); }},  // 8192 + 8 pixels wide
    {"cut_short",
     [] {
         std::vector<uint8_t> png = rgbaPng();
         png.resize(png.size() / 2);
         return png;
     }},
    {"data_corrupted",
     [] {
         std::vector<uint8_t> png = rgbaPng();
         for (size_t i = 41; i < 60 && i < png.size(); ++i) png[i] ^= 0x5a;  // inside the picture data
         return png;
     }},
    {"palette_without_palette", [] { return withByte(rgbaPng(), 25, 3); }},
    {"not_a_png", [] { return std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }},
};

class PngDecoderDeclines : public ::testing::TestWithParam<Declined> {};

TEST_P(PngDecoderDeclines, LeavesTheFileToTheGeneralDecoder) {
    const std::vector<uint8_t> png = GetParam().make();
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_FALSE(PngDecoder::decode(png.data(), png.size(), kMaxSide, kMaxPixels, pixels, w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

INSTANTIATE_TEST_SUITE_P(PngDecoder, PngDecoderDeclines, ::testing::ValuesIn(kDeclined),
                         [](const ::testing::TestParamInfo<Declined>& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace pd
