// NullRenderer and QuadBatch: the batching rule every renderer shares, counted without pixels.
#include <gtest/gtest.h>

#include <array>
#include <cctype>

#include "engine/render/NullRenderer.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Texture.h"

namespace pd {
namespace {

struct Submission {
    int texture;  // index into the fixture's textures; -1 for plain colour
    bool additive;
    size_t count;
};

struct BatchCase {
    const char* what;
    std::vector<Submission> submissions;
    size_t drawCalls;
    size_t textureBinds;
};
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.what; }

class NullRendererTest : public ::testing::TestWithParam<BatchCase> {
protected:
    void SetUp() override {
        for (auto& t : textures) {
            t = RefPtr<Texture>(Texture::createWithPixels("t", 1, 1, std::vector<uint8_t>(4)));
        }
        AutoreleasePool::instance().drain();
    }
    RefPtr<Texture> textures[2];
};

TEST_P(NullRendererTest, CountsQuadsAndDrawCalls) {
    const BatchCase& c = GetParam();
    NullRenderer renderer;
    renderer.beginFrame({1024, 768}, {1024, 768}, {});
    size_t quads = 0;
    for (const Submission& s : c.submissions) {
        std::vector<Quad> q(s.count);
        const Texture* texture = s.texture < 0 ? nullptr : textures[s.texture].get();
        renderer.submitQuads(texture, s.additive ? BlendFunc::additive() : BlendFunc::alphaBlend(), q.data(), q.size());
        quads += s.count;
    }
    renderer.endFrame();
    const RenderStats stats = renderer.lastFrameStats();
    EXPECT_EQ(stats.quads, quads);
    EXPECT_EQ(stats.drawCalls, c.drawCalls);
    EXPECT_EQ(stats.textureBinds, c.textureBinds);
}

const BatchCase kBatchCases[] = {
    {"empty frame", {}, 0, 0},
    {"one texture, many submissions", {{0, false, 1}, {0, false, 5}, {0, false, 2000}}, 1, 1},
    {"alternating textures", {{0, false, 1}, {1, false, 1}, {0, false, 1}}, 3, 3},
    {"additive quads join the over run", {{0, false, 1}, {0, true, 1}, {0, false, 1}}, 1, 1},
    {"additive alone is an over run", {{1, true, 2}, {1, false, 1}}, 1, 1},
    {"plain colour is its own batch", {{-1, false, 2}, {0, false, 1}, {-1, false, 3}}, 3, 3},
    {"zero quads break nothing", {{0, false, 1}, {1, false, 0}, {0, false, 1}}, 1, 1},
    {"a run longer than 16-bit indices splits", {{0, false, QuadBatch::kMaxQuadsPerDraw + 1}}, 2, 1},
    {"split across submissions", {{0, false, QuadBatch::kMaxQuadsPerDraw - 1}, {0, false, 3}}, 2, 1},
};

std::string caseName(const ::testing::TestParamInfo<BatchCase>& param) {
    std::string name;
    for (const char* p = param.param.what; *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Batching, NullRendererTest, ::testing::ValuesIn(kBatchCases), caseName);

TEST(NullRendererOffscreen, KeepsFrameAndOffscreenQuadsApartAndFillsTheClearColour) {
    NullRenderer renderer;
    Quad quad;
    renderer.beginFrame({1024, 768}, {1024, 768}, {});
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &quad, 1);
    ASSERT_TRUE(renderer.beginOffscreen({3, 2}, 0, 0, {3, 2}, Color4F{1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(renderer.beginOffscreen({3, 2}, 0, 0, {3, 2}, {}));  // no nesting
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &quad, 1);
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &quad, 1);
    const std::vector<uint8_t> pixels = renderer.endOffscreen();
    ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[3], 0);
    EXPECT_EQ(renderer.lastOffscreenBatch().quads().size(), 2u);
    renderer.endFrame();
    EXPECT_EQ(renderer.lastFrameStats().quads, 1u);
    EXPECT_TRUE(renderer.endOffscreen().empty());
    int w = -1, h = -1;
    EXPECT_TRUE(renderer.readSurfacePixels(w, h).empty());
    EXPECT_EQ(w, 0);
}

// The fill a frame pays: each quad's area inside the surface, counted once per quad, in
// surface pixels (the design area is stretched to them).
struct FillCase {
    const char* what;
    std::vector<std::array<Vec2, 4>> quads;  // bl, br, tl, tr in design units (100 x 50 design area)
    Size surface;
    double pixelsFilled;
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

Quad quadAt(const std::array<Vec2, 4>& c) {
    Quad q;
    q.bl.x = c[0].x, q.bl.y = c[0].y;
    q.br.x = c[1].x, q.br.y = c[1].y;
    q.tl.x = c[2].x, q.tl.y = c[2].y;
    q.tr.x = c[3].x, q.tr.y = c[3].y;
    return q;
}

class NullRendererFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(NullRendererFill, CountsThePixelsEachQuadCoversOnTheSurface) {
    const FillCase& c = GetParam();
    NullRenderer renderer;
    renderer.beginFrame(c.surface, {100, 50}, {});
    for (const auto& corners : c.quads) {
        const Quad q = quadAt(corners);
        renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &q, 1);
    }
    renderer.endFrame();
    const RenderStats stats = renderer.lastFrameStats();
    EXPECT_NEAR(stats.pixelsFilled, c.pixelsFilled, 1e-3);
    EXPECT_NEAR(stats.overdraw(), c.pixelsFilled / static_cast<double>(c.surface.width * c.surface.height), 1e-6);
}

const std::array<Vec2, 4> kWholeArea = {Vec2{0, 0}, Vec2{100, 0}, Vec2{0, 50}, Vec2{100, 50}};

const FillCase kFillCases[] = {
    {"nothing drawn", {}, {100, 50}, 0.0},
    {"one layer over the whole surface", {kWholeArea}, {100, 50}, 5000.0},
    {"stacked layers each count", {kWholeArea, kWholeArea, kWholeArea}, {100, 50}, 15000.0},
    {"design units stretched to the surface", {kWholeArea}, {200, 200}, 40000.0},
    {"a background larger than the screen counts the screen only",
     {{Vec2{-20, -10}, Vec2{130, -10}, Vec2{-20, 70}, Vec2{130, 70}}},
     {100, 50},
     5000.0},
    {"half off the right edge", {{Vec2{80, 0}, Vec2{120, 0}, Vec2{80, 10}, Vec2{120, 10}}}, {100, 50}, 200.0},
    {"wholly off screen", {{Vec2{200, 0}, Vec2{300, 0}, Vec2{200, 10}, Vec2{300, 10}}}, {100, 50}, 0.0},
    {"mirrored quads count as much", {{Vec2{10, 0}, Vec2{0, 0}, Vec2{10, 10}, Vec2{0, 10}}}, {100, 50}, 100.0},
    // A diamond of side 10 * sqrt(2) centred on the top-left corner: a quarter of it shows.
    {"a rotated quad across a corner", {{Vec2{0, 40}, Vec2{10, 50}, Vec2{-10, 50}, Vec2{0, 60}}}, {100, 50}, 50.0},
};

std::string fillCaseName(const ::testing::TestParamInfo<FillCase>& param) {
    std::string name;
    for (const char* p = param.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fill, NullRendererFill, ::testing::ValuesIn(kFillCases), fillCaseName);

TEST(NullRendererFill, LeavesOffscreenPassesOutOfTheFrame) {
    NullRenderer renderer;
    const Quad whole = quadAt(kWholeArea);
    renderer.beginFrame({100, 50}, {100, 50}, {});
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &whole, 1);
    ASSERT_TRUE(renderer.beginOffscreen({100, 50}, 0, 0, {100, 50}, {}));
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &whole, 1);
    renderer.endOffscreen();
    renderer.endFrame();
    EXPECT_NEAR(renderer.lastFrameStats().overdraw(), 1.0, 1e-9);
}

}  // namespace
}  // namespace pd
