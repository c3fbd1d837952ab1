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
            // Both textures have the same name and size, so batches can tell them apart only by
            // identity.
            t = RefPtr<Texture>(Texture::createWithPixels("t", 1, 1, std::vector<uint8_t>(4)));
        }
        // Drops the references the pool still holds from creation; the RefPtrs keep the textures
        // alive.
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

// In the last row the quads add up to two more than the limit, so a second draw call is needed
// although neither submission is too long by itself. In the row with zero quads, the empty
// submission of the other texture does not end the current run.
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

// Each table's cases are named by their `what`.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name;
    for (const char* p = param.param.what; *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Batching, NullRendererTest, ::testing::ValuesIn(kBatchCases), caseName<BatchCase>);

TEST(NullRendererOffscreen, KeepsFrameAndOffscreenQuadsApartAndFillsTheClearColour) {
    NullRenderer renderer;
    Quad quad;
    renderer.beginFrame({1024, 768}, {1024, 768}, {});
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &quad, 1);
    // Red with zero alpha must come back as 255 and 0, so the clear colour is not multiplied by
    // its alpha.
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
    // With no offscreen pass open, ending one gives no pixels.
    EXPECT_TRUE(renderer.endOffscreen().empty());
    // Starting at −1 shows that the call itself writes the 0.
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

INSTANTIATE_TEST_SUITE_P(Fill, NullRendererFill, ::testing::ValuesIn(kFillCases), caseName<FillCase>);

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

// What later opaque quads hide is cut away before the fill is counted: the pixels drawn stay
// the same, so the frame fills only what shows.
struct CoverCase {
    const char* what;
    std::array<Vec2, 4> below;  // bl, br, tl, tr in design units (100 x 50 design area)
    bool belowEven;             // one colour at every corner
    BlendFunc topBlend;
    size_t quads;  // drawn after the cut
    double pixelsFilled;
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.what; }

// The top quad: an opaque picture over the middle, 40 x 30 from (30, 10).
const std::array<Vec2, 4> kMiddle = {Vec2{30, 10}, Vec2{70, 10}, Vec2{30, 40}, Vec2{70, 40}};

const CoverCase kCoverCases[] = {
    {"wholly under an opaque quad goes",
     {Vec2{40, 20}, Vec2{60, 20}, Vec2{40, 30}, Vec2{60, 30}},
     true,
     BlendFunc::opaque(),
     1,
     1200.0},
    {"a background under a picture keeps the ring that shows", kWholeArea, true, BlendFunc::opaque(), 5, 5000.0},
    {"a mirrored quad is cut the same",
     {Vec2{100, 0}, Vec2{0, 0}, Vec2{100, 50}, Vec2{0, 50}},
     true,
     BlendFunc::opaque(),
     5,
     5000.0},
    {"partly under keeps what sticks out",
     {Vec2{50, 0}, Vec2{90, 0}, Vec2{50, 20}, Vec2{90, 20}},
     true,
     BlendFunc::opaque(),
     3,
     1200.0 + 800.0 - 200.0},
    {"a sliver under it is drawn whole",
     {Vec2{0, 10}, Vec2{32, 10}, Vec2{0, 20}, Vec2{32, 20}},
     true,
     BlendFunc::opaque(),
     2,
     320.0 + 1200.0},
    {"a blended top hides nothing", kWholeArea, true, BlendFunc::alphaBlend(), 2, 6200.0},
    {"uneven colours are drawn whole", kWholeArea, false, BlendFunc::opaque(), 2, 6200.0},
    // A diamond around the middle of the top quad, wholly inside it, and one reaching out of it.
    {"a rotated quad inside goes",
     {Vec2{50, 15}, Vec2{60, 25}, Vec2{40, 25}, Vec2{50, 35}},
     true,
     BlendFunc::opaque(),
     1,
     1200.0},
    {"a rotated quad reaching out is drawn whole",
     {Vec2{50, 0}, Vec2{75, 25}, Vec2{25, 25}, Vec2{50, 50}},
     true,
     BlendFunc::opaque(),
     2,
     1200.0 + 1250.0},
};

class NullRendererCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(NullRendererCover, CountsOnlyWhatShows) {
    const CoverCase& c = GetParam();
    NullRenderer renderer;
    renderer.beginFrame({100, 50}, {100, 50}, Color4F{0, 0, 0, 1});
    Quad below = quadAt(c.below);
    below.bl.u = below.tl.u = 0.0f;
    below.br.u = below.tr.u = 1.0f;
    if (!c.belowEven) below.tr.color = Color4B{255, 0, 0, 255};
    const Quad top = quadAt(kMiddle);
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &below, 1);
    renderer.submitQuads(nullptr, c.topBlend, &top, 1);
    renderer.endFrame();
    EXPECT_EQ(renderer.lastFrameStats().quads, c.quads);
    EXPECT_NEAR(renderer.lastFrameStats().pixelsFilled, c.pixelsFilled, 1e-3);
    // The top quad is drawn last and as it was.
    const QuadSpan drawn = renderer.batch().quads();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().bl.x, 30.0f);
    EXPECT_EQ(drawn.back().tr.y, 40.0f);
    // Each piece of an upright quad keeps the texture coordinate its place had in the whole.
    if (c.below[0].y == c.below[1].y && c.belowEven) {
        const float left = c.below[0].x, width = c.below[1].x - c.below[0].x;
        for (size_t i = 0; i + 1 < drawn.size(); ++i) {
            for (const QuadVertex* v : {&drawn[i].bl, &drawn[i].br, &drawn[i].tl, &drawn[i].tr}) {
                EXPECT_NEAR(v->u, (v->x - left) / width, 1e-5) << "piece " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Covers, NullRendererCover, ::testing::ValuesIn(kCoverCases), caseName<CoverCase>);

// A shade (plain colour over the whole area, partly transparent) is folded into the colours of
// what was drawn before it, the clear colour included, and fills nothing; anything else that
// looks like one is drawn.
struct ShadeCase {
    const char* what;
    std::array<Vec2, 4> corners;
    Color4B colour;
    float clearAlpha;
    BlendFunc belowBlend;
    bool offscreenFirst;  // an off-screen pass earlier in the frame
    bool folded;
};
void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.what; }

const std::array<Vec2, 4> kOverTheEdges = {Vec2{-30, -15}, Vec2{130, -15}, Vec2{-30, 65}, Vec2{130, 65}};
const BlendFunc kScreen{BlendFactor::One, BlendFactor::OneMinusSrcColor};

const ShadeCase kShadeCases[] = {
    {"a shade over the whole screen", kWholeArea, {73, 52, 38, 153}, 1.0f, BlendFunc::alphaBlend(), false, true},
    {"a shade scaled past the edges", kOverTheEdges, {73, 52, 38, 153}, 1.0f, BlendFunc::opaque(), false, true},
    {"short of an edge",
     {Vec2{0, 0}, Vec2{99, 0}, Vec2{0, 50}, Vec2{99, 50}},
     {0, 0, 0, 128},
     1.0f,
     BlendFunc::alphaBlend(),
     false,
     false},
    {"opaque plain colour is a background", kWholeArea, {0, 0, 0, 255}, 1.0f, BlendFunc::alphaBlend(), false, false},
    {"over a transparent clear", kWholeArea, {0, 0, 0, 128}, 0.0f, BlendFunc::alphaBlend(), false, false},
    {"over a blend that reads colours", kWholeArea, {0, 0, 0, 128}, 1.0f, kScreen, false, false},
    {"after an off-screen pass", kWholeArea, {0, 0, 0, 128}, 1.0f, BlendFunc::alphaBlend(), true, false},
};

class NullRendererShade : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(NullRendererShade, FoldsOnlyAShadeOverEverything) {
    const ShadeCase& c = GetParam();
    NullRenderer renderer;
    renderer.beginFrame({100, 50}, {100, 50}, Color4F{0.2f, 0.2f, 0.2f, c.clearAlpha});
    const Quad below = quadAt({Vec2{10, 10}, Vec2{20, 10}, Vec2{10, 20}, Vec2{20, 20}});
    renderer.submitQuads(nullptr, c.belowBlend, &below, 1);
    if (c.offscreenFirst) {
        ASSERT_TRUE(renderer.beginOffscreen({10, 10}, 0, 0, {10, 10}, {}));
        renderer.endOffscreen();
    }
    Quad shade = quadAt(c.corners);
    shade.bl.color = shade.br.color = shade.tl.color = shade.tr.color = c.colour;
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &shade, 1);
    const Quad above = quadAt({Vec2{50, 10}, Vec2{60, 10}, Vec2{50, 20}, Vec2{60, 20}});
    renderer.submitQuads(nullptr, BlendFunc::alphaBlend(), &above, 1);
    renderer.endFrame();
    const QuadBatch& batch = renderer.batch();
    ASSERT_EQ(batch.quads().size(), c.folded ? 2u : 3u);
    EXPECT_NEAR(renderer.lastFrameStats().pixelsFilled, c.folded ? 200.0 : 5200.0, 60.0);
    const float alpha = static_cast<float>(c.colour.a) / 255.0f;
    const ColourMap& first = batch.runs().front().shade;
    const ColourMap& last = batch.runs().back().shade;
    EXPECT_NEAR(first.keep, c.folded ? 1.0f - alpha : 1.0f, 1e-6);
    EXPECT_NEAR(first.add[0], c.folded ? static_cast<float>(c.colour.r) / 255.0f * alpha : 0.0f, 1e-6);
    EXPECT_EQ(batch.belowAll(), first);
    EXPECT_TRUE(last.isIdentity());  // what is drawn over the shade is not dimmed
}

INSTANTIATE_TEST_SUITE_P(Shades, NullRendererShade, ::testing::ValuesIn(kShadeCases), caseName<ShadeCase>);

TEST(QuadBatchShades, TwoShadesDimTwiceAndAFadeDarkensTheShadesToo) {
    QuadBatch batch;
    batch.setShadeArea({100, 50});
    Quad below = quadAt({Vec2{10, 10}, Vec2{20, 10}, Vec2{10, 20}, Vec2{20, 20}});
    batch.add(nullptr, BlendFunc::alphaBlend(), &below, 1);
    Quad shade = quadAt(kWholeArea);
    shade.bl.color = shade.br.color = shade.tl.color = shade.tr.color = Color4B{255, 255, 255, 51};  // a fifth of white
    batch.add(nullptr, BlendFunc::alphaBlend(), &shade, 1);
    batch.add(nullptr, BlendFunc::alphaBlend(), &below, 1);
    batch.add(nullptr, BlendFunc::alphaBlend(), &shade, 1);
    ASSERT_EQ(batch.runs().size(), 2u);
    // Twice: c × 0.8 × 0.8 + 0.2 × 0.8 + 0.2; once: c × 0.8 + 0.2.
    EXPECT_NEAR(batch.runs()[0].shade.keep, 0.64f, 1e-5);
    EXPECT_NEAR(batch.runs()[0].shade.add[1], 0.36f, 1e-5);
    EXPECT_NEAR(batch.runs()[1].shade.keep, 0.8f, 1e-5);
    EXPECT_NEAR(batch.runs()[1].shade.add[2], 0.2f, 1e-5);
    ASSERT_TRUE(batch.scaleColours(0.5f));
    EXPECT_NEAR(batch.runs()[0].shade.add[0], 0.18f, 1e-5);
    EXPECT_NEAR(batch.belowAll().add[0], 0.18f, 1e-5);
    EXPECT_NEAR(batch.runs()[1].shade.keep, 0.8f, 1e-5);  // the quads' own colours take the half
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

INSTANTIATE_TEST_SUITE_P(SaidCovers, QuadBatchHidden, ::testing::ValuesIn(kHiddenCases), caseName<HiddenCase>);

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
