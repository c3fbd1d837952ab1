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

// What opaque pictures hide: a cover said before some quads lets the batch leave out what the
// quads queued before it have under it. Design area and surface 100 x 50.
struct HiddenCase {
    const char* what;
    std::vector<std::array<Vec2, 4>> under;  // queued before the cover
    Rect cover;
    std::vector<std::array<Vec2, 4>> over;  // queued after it (never cut by it)
    double pixelsFilled;
    size_t quads;
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.what; }

class QuadBatchHidden : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(QuadBatchHidden, LeavesOutWhatLaterCoversHide) {
    const HiddenCase& c = GetParam();
    NullRenderer renderer;
    renderer.beginFrame({100, 50}, {100, 50}, {});
    for (const auto& corners : c.under) {
        const Quad q = quadAt(corners);
        renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &q, 1);
    }
    renderer.hideUnder(c.cover);
    for (const auto& corners : c.over) {
        const Quad q = quadAt(corners);
        renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &q, 1);
    }
    renderer.endFrame();
    EXPECT_NEAR(renderer.lastFrameStats().pixelsFilled, c.pixelsFilled, 1e-2);
    EXPECT_EQ(renderer.lastFrameStats().quads, c.quads);
}

const std::array<Vec2, 4> kLeftHalf = {Vec2{0, 0}, Vec2{50, 0}, Vec2{0, 50}, Vec2{50, 50}};

const HiddenCase kHiddenCases[] = {
    {"a quad wholly under the cover goes", {kLeftHalf}, Rect(0, 0, 60, 50), {}, 0.0, 0},
    {"a cover in the middle leaves a frame of four pieces", {kWholeArea}, Rect(20, 10, 60, 30), {}, 5000.0 - 1800.0, 4},
    {"a cover over one side trims the quad to one piece", {kWholeArea}, Rect(-10, -10, 40, 70), {}, 3500.0, 1},
    {"a cover beside the quad leaves it whole", {kLeftHalf}, Rect(60, 0, 40, 50), {}, 2500.0, 1},
    {"what comes after the cover is drawn whole", {}, Rect(0, 0, 100, 50), {kWholeArea}, 5000.0, 1},
    {"the cover itself is drawn whole over what it hid",
     {kWholeArea},
     Rect(20, 10, 60, 30),
     {{Vec2{20, 10}, Vec2{80, 10}, Vec2{20, 40}, Vec2{80, 40}}},
     5000.0,
     5},
    {"a mirrored quad is cut as well",
     {{Vec2{100, 0}, Vec2{0, 0}, Vec2{100, 50}, Vec2{0, 50}}},
     Rect(50, 0, 50, 50),
     {},
     2500.0,
     1},
    // A turned quad is left out only when wholly under the cover; one it crosses stays whole.
    {"a turned quad wholly under goes",
     {{Vec2{20, 10}, Vec2{30, 20}, Vec2{10, 20}, Vec2{20, 30}}},
     Rect(0, 0, 50, 50),
     {},
     0.0,
     0},
    {"a turned quad across the cover stays",
     {{Vec2{20, 10}, Vec2{30, 20}, Vec2{10, 20}, Vec2{20, 30}}},
     Rect(20, 0, 50, 50),
     {},
     200.0,
     1},
    {"a cover of no size hides nothing", {kWholeArea}, Rect(20, 10, 0, 30), {}, 5000.0, 1},
};

std::string hiddenCaseName(const ::testing::TestParamInfo<HiddenCase>& param) {
    std::string name;
    for (const char* p = param.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Covers, QuadBatchHidden, ::testing::ValuesIn(kHiddenCases), hiddenCaseName);

// The pieces of a cut quad show its texture where it showed: each corner's texture coordinate
// and colour follow the quad's own mapping, and pieces meet on the same coordinates.
TEST(QuadBatchHidden, PiecesKeepTheTextureWhereItWas) {
    QuadBatch batch;
    Quad q = quadAt(kWholeArea);
    const Color4B grey{90, 90, 90, 255};
    for (QuadVertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->color = grey;
    q.bl.u = 0.25f, q.bl.v = 0.75f;  // a picture at u 0.25..0.75, v 0.25..0.75 of a page, upright
    q.br.u = 0.75f, q.br.v = 0.75f;
    q.tl.u = 0.25f, q.tl.v = 0.25f;
    q.tr.u = 0.75f, q.tr.v = 0.25f;
    auto page = RefPtr<Texture>(Texture::createWithPixels("page", 4, 4, std::vector<uint8_t>(64)));
    AutoreleasePool::instance().drain();
    batch.add(page.get(), BlendFunc::alphaBlend(), &q, 1);
    batch.hideUnder(Rect(20, 10, 60, 30));
    batch.dropHidden();
    ASSERT_EQ(batch.quads().size(), 4u);
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_EQ(batch.runs()[0].count, 4u);
    for (const Quad& piece : batch.quads()) {
        for (const QuadVertex* v : {&piece.bl, &piece.br, &piece.tl, &piece.tr}) {
            EXPECT_NEAR(v->u, 0.25f + 0.5f * v->x / 100.0f, 1e-6f);
            EXPECT_NEAR(v->v, 0.75f - 0.5f * v->y / 50.0f, 1e-6f);
            EXPECT_EQ(v->color.r, grey.r);
            EXPECT_EQ(v->color.a, 255);
        }
    }
}

// A run whose every quad is hidden goes, and the runs on either side join when they draw alike.
TEST(QuadBatchHidden, ARunLeftEmptyGoesAndItsNeighboursJoin) {
    auto textures =
        std::array<RefPtr<Texture>, 2>{RefPtr<Texture>(Texture::createWithPixels("a", 1, 1, std::vector<uint8_t>(4))),
                                       RefPtr<Texture>(Texture::createWithPixels("b", 1, 1, std::vector<uint8_t>(4)))};
    AutoreleasePool::instance().drain();
    NullRenderer renderer;
    renderer.beginFrame({100, 50}, {100, 50}, {});
    const Quad whole = quadAt(kWholeArea), left = quadAt(kLeftHalf);
    renderer.submitQuads(textures[0].get(), BlendFunc::alphaBlend(), &whole, 1);
    renderer.submitQuads(textures[1].get(), BlendFunc::alphaBlend(), &left, 1);
    renderer.submitQuads(textures[0].get(), BlendFunc::alphaBlend(), &whole, 1);
    renderer.hideUnder(Rect(0, 0, 50, 50));
    renderer.submitQuads(textures[1].get(), BlendFunc::alphaBlend(), &left, 1);
    renderer.endFrame();
    const RenderStats stats = renderer.lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 2u);  // a (two trimmed quads), then b over them
    EXPECT_EQ(stats.quads, 3u);
    EXPECT_NEAR(stats.pixelsFilled, 2500.0 * 3, 1e-2);
}

// A cover said during an off-screen pass (a photo being taken) belongs to that pass: it hides
// nothing of the frame around it.
TEST(QuadBatchHidden, AnOffscreenCoverHidesNothingOfTheFrame) {
    NullRenderer renderer;
    renderer.beginFrame({100, 50}, {100, 50}, {});
    const Quad whole = quadAt(kWholeArea);
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &whole, 1);
    ASSERT_TRUE(renderer.beginOffscreen({100, 50}, 0, 0, {100, 50}, {}));
    renderer.hideUnder(Rect(0, 0, 100, 50));
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &whole, 1);
    renderer.endOffscreen();
    renderer.endFrame();
    EXPECT_NEAR(renderer.lastFrameStats().overdraw(), 1.0, 1e-9);
}

}  // namespace
}  // namespace pd
