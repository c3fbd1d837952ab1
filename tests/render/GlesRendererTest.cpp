// GlesRenderer with raw quads: exact fit, row order, alpha kept on read-back, batching and the
// life of uploaded textures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/render/RenderTestSupport.h"

namespace pd {
namespace {

Quad rectQuad(float x, float y, float w, float h, Color4B color) {
    Quad q;
    q.bl = {x, y, color, 0.0f, 1.0f};
    q.br = {x + w, y, color, 1.0f, 1.0f};
    q.tl = {x, y + h, color, 0.0f, 0.0f};
    q.tr = {x + w, y + h, color, 1.0f, 0.0f};
    return q;
}

// Black and white checks of one pixel, side × side: what mipmaps average into grey.
std::vector<uint8_t> pixelChecks(int side) {
    std::vector<uint8_t> checks(static_cast<size_t>(side) * static_cast<size_t>(side) * 4u);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &checks[static_cast<size_t>(y * side + x) * 4];
            p[0] = p[1] = p[2] = ((x + y) % 2 == 0) ? 255 : 0;
            p[3] = 255;
        }
    }
    return checks;
}

test::Picture drawFrame(GlesRenderer& renderer, Size surface, const std::vector<Quad>& quads,
                        const Texture* texture = nullptr, BlendFunc blend = BlendFunc::alphaBlend()) {
    renderer.beginFrame(surface, {1024, 768}, Color4F{0, 0, 0, 1});
    renderer.submitQuads(texture, blend, quads.data(), quads.size());
    renderer.endFrame();
    test::Picture p;
    p.pixels = renderer.readSurfacePixels(p.width, p.height);
    return p;
}

struct Drawn {
    const Texture* texture;
    BlendFunc blend;
    Quad quad;
};

// One frame of 64 x 48 pixels over a grey clear (102), the quads submitted in order; its pixels.
test::Picture drawOverGrey(GlesRenderer& renderer, const std::vector<Drawn>& drawn) {
    renderer.beginFrame({64, 48}, {1024, 768}, Color4F{0.4f, 0.4f, 0.4f, 1});
    for (const Drawn& d : drawn) renderer.submitQuads(d.texture, d.blend, &d.quad, 1);
    renderer.endFrame();
    test::Picture p;
    p.pixels = renderer.readSurfacePixels(p.width, p.height);
    return p;
}

struct FitCase {
    Size surface;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.surface.width << "x" << c.surface.height; }

class GlesExactFit : public ::testing::TestWithParam<FitCase> {};

// The lower-left quarter of the design area fills the lower-left quarter of any surface,
// stretched per axis; row 0 of the read-back is the top of the picture.
TEST_P(GlesExactFit, DesignQuarterFillsSurfaceQuarter) {
    PD_REQUIRE_GL(renderer);
    const Size surface = GetParam().surface;
    const test::Picture p = drawFrame(*renderer, surface, {rectQuad(0, 0, 512, 384, {255, 0, 0, 255})});
    ASSERT_EQ(p.width, static_cast<int>(surface.width));
    ASSERT_EQ(p.height, static_cast<int>(surface.height));
    const int w = p.width, h = p.height;
    EXPECT_EQ(p.at(1, h - 2)[0], 255) << "bottom-left is drawn";
    EXPECT_EQ(p.at(w / 2 - 2, h / 2 + 2)[0], 255) << "just inside the quarter";
    EXPECT_EQ(p.at(w / 2 + 2, h / 2 + 2)[0], 0) << "right of the quarter";
    EXPECT_EQ(p.at(w / 2 - 2, h / 2 - 2)[0], 0) << "above the quarter";
    EXPECT_EQ(p.at(1, 1)[0], 0) << "top-left stays clear";
}

std::string fitName(const ::testing::TestParamInfo<FitCase>& param) {
    return std::to_string(static_cast<int>(param.param.surface.width)) + "x" +
           std::to_string(static_cast<int>(param.param.surface.height));
}

INSTANTIATE_TEST_SUITE_P(Surfaces, GlesExactFit,
                         ::testing::Values(FitCase{{1024, 768}}, FitCase{{320, 240}}, FitCase{{400, 100}},
                                           FitCase{{192, 108}}),
                         fitName);

TEST(GlesRenderer, TexturedQuadShowsRowZeroAtTheTop) {
    PD_REQUIRE_GL(renderer);
    // 1 × 2 picture: red row on top, blue row below.
    RefPtr<Texture> texture(Texture::createWithPixels("two rows", 1, 2, {255, 0, 0, 255, 0, 0, 255, 255}));
    const test::Picture p =
        drawFrame(*renderer, {64, 48}, {rectQuad(0, 0, 1024, 768, {255, 255, 255, 255})}, texture.get());
    EXPECT_GT(p.at(32, 2)[0], 200);
    EXPECT_LT(p.at(32, 2)[2], 60);
    EXPECT_GT(p.at(32, 45)[2], 200);
    EXPECT_LT(p.at(32, 45)[0], 60);
}

TEST(GlesRenderer, OffscreenReadBackKeepsStraightAlpha) {
    PD_REQUIRE_GL(renderer);
    ASSERT_TRUE(renderer->beginOffscreen({8, 8}, 0, 0, {8, 8}, Color4F{0, 0, 0, 0}));
    const Quad left = rectQuad(0, 0, 4, 8, {255, 128, 0, 128});
    const Quad right = rectQuad(4, 0, 4, 8, {0, 0, 255, 255});
    renderer->submitQuads(nullptr, BlendFunc::alphaBlend(), &left, 1);
    renderer->submitQuads(nullptr, BlendFunc::alphaBlend(), &right, 1);
    // A second, half-transparent layer over the opaque half must not lower its alpha.
    const Quad overRight = rectQuad(4, 0, 4, 8, {255, 255, 255, 64});
    renderer->submitQuads(nullptr, BlendFunc::alphaBlend(), &overRight, 1);
    const std::vector<uint8_t> pixels = renderer->endOffscreen();
    ASSERT_EQ(pixels.size(), 8u * 8u * 4u);
    const uint8_t* l = &pixels[(4 * 8 + 1) * 4];
    EXPECT_NEAR(l[0], 255, 2);
    EXPECT_NEAR(l[1], 128, 2);
    EXPECT_NEAR(l[3], 128, 1);
    const uint8_t* r = &pixels[(4 * 8 + 6) * 4];
    EXPECT_EQ(r[3], 255);
    EXPECT_NEAR(r[2], 255, 2);
    EXPECT_NEAR(r[0], 64, 2);
}

TEST(GlesRenderer, OffscreenShowsTheDesignAreaAskedFor) {
    PD_REQUIRE_GL(renderer);
    // The target shows design x 100..104, y 200..204; a quad at (102, 202) fills its
    // upper-right quarter.
    ASSERT_TRUE(renderer->beginOffscreen({4, 4}, 100, 200, {4, 4}, Color4F{0, 0, 0, 0}));
    const Quad q = rectQuad(102, 202, 2, 2, {0, 255, 0, 255});
    renderer->submitQuads(nullptr, BlendFunc::alphaBlend(), &q, 1);
    const std::vector<uint8_t> pixels = renderer->endOffscreen();
    ASSERT_EQ(pixels.size(), 64u);
    auto alphaAt = [&](int x, int y) { return pixels[static_cast<size_t>((y * 4 + x) * 4 + 3)]; };
    EXPECT_EQ(alphaAt(3, 0), 255);
    EXPECT_EQ(alphaAt(2, 1), 255);
    EXPECT_EQ(alphaAt(0, 3), 0);
    EXPECT_EQ(alphaAt(1, 2), 0);
}

TEST(GlesRenderer, OffscreenInsideAFrameLeavesTheFrameIntact) {
    PD_REQUIRE_GL(renderer);
    renderer->beginFrame({32, 32}, {1024, 768}, Color4F{0, 0, 0, 1});
    const Quad red = rectQuad(0, 0, 1024, 768, {255, 0, 0, 255});
    renderer->submitQuads(nullptr, BlendFunc::alphaBlend(), &red, 1);
    ASSERT_TRUE(renderer->beginOffscreen({4, 4}, 0, 0, {4, 4}, Color4F{0, 0, 0, 0}));
    const Quad green = rectQuad(0, 0, 4, 4, {0, 255, 0, 255});
    renderer->submitQuads(nullptr, BlendFunc::alphaBlend(), &green, 1);
    EXPECT_EQ(renderer->endOffscreen()[1], 255);
    const Quad blue = rectQuad(512, 0, 512, 768, {0, 0, 255, 255});
    renderer->submitQuads(nullptr, BlendFunc::alphaBlend(), &blue, 1);
    renderer->endFrame();
    test::Picture p;
    p.pixels = renderer->readSurfacePixels(p.width, p.height);
    ASSERT_EQ(p.width, 32);
    EXPECT_EQ(p.at(2, 16)[0], 255);
    EXPECT_EQ(p.at(2, 16)[1], 0);
    EXPECT_EQ(p.at(30, 16)[2], 255);
    EXPECT_EQ(renderer->lastFrameStats().quads, 2u);
}

TEST(GlesRenderer, ManyQuadsOfOneTextureAreOneDrawCall) {
    PD_REQUIRE_GL(renderer);
    RefPtr<Texture> texture(Texture::createWithPixels("dot", 1, 1, {255, 255, 255, 255}));
    std::vector<Quad> quads;
    for (int i = 0; i < 2000; ++i) {
        quads.push_back(rectQuad(static_cast<float>(i % 100) * 10.0f, static_cast<float>(i / 100) * 30.0f, 8, 8,
                                 {255, 255, 255, 255}));
    }
    renderer->beginFrame({128, 96}, {1024, 768}, Color4F{0, 0, 0, 1});
    for (const Quad& q : quads) renderer->submitQuads(texture.get(), BlendFunc::alphaBlend(), &q, 1);
    renderer->endFrame();
    EXPECT_EQ(renderer->lastFrameStats().quads, 2000u);
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer->lastFrameStats().textureBinds, 1u);
}

// Additive quads go out in the "over" run beside ordinary ones: over blends as ever, additive
// adds its light, and both are one draw call.
TEST(GlesRenderer, AdditiveQuadsInAnOverRunAddTheirLight) {
    PD_REQUIRE_GL(renderer);
    RefPtr<Texture> dot(Texture::createWithPixels("dot", 1, 1, {255, 255, 255, 255}));
    const test::Picture p =
        drawOverGrey(*renderer, {{dot.get(), BlendFunc::alphaBlend(), rectQuad(0, 0, 512, 768, {255, 0, 0, 128})},
                                 {dot.get(), BlendFunc::additive(), rectQuad(512, 0, 512, 768, {0, 200, 0, 128})}});
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1u);
    ASSERT_EQ(p.width, 64);
    const uint8_t* left = p.at(16, 24);
    EXPECT_NEAR(left[0], 179, 2);  // 255 × 128/255 + 102 × (1 - 128/255)
    EXPECT_NEAR(left[1], 51, 2);
    const uint8_t* right = p.at(48, 24);
    EXPECT_NEAR(right[0], 102, 2);  // the grey stays whole under added light
    EXPECT_NEAR(right[1], 202, 2);  // 102 + 200 × 128/255
}

// A shade folded into what it covers looks as the shade drawn over it would: the picture, its
// added light and the clear colour dimmed towards the shade's colour, what comes after it not.
TEST(GlesRenderer, AFoldedShadeDimsWhatItCoversAsAQuadOverItWould) {
    PD_REQUIRE_GL(renderer);
    RefPtr<Texture> dot(Texture::createWithPixels("dot", 1, 1, {255, 255, 255, 255}));
    const test::Picture p = drawOverGrey(
        *renderer, {{dot.get(), BlendFunc::alphaBlend(), rectQuad(0, 0, 512, 768, {255, 0, 0, 255})},
                    {dot.get(), BlendFunc::additive(), rectQuad(512, 384, 512, 384, {0, 200, 0, 128})},
                    {nullptr, BlendFunc::alphaBlend(),
                     rectQuad(-150, -120, 1324, 1008, {73, 52, 38, 153})},  // the shade, scaled past the edges
                    {dot.get(), BlendFunc::alphaBlend(), rectQuad(0, 0, 128, 96, {0, 0, 255, 255})}});
    EXPECT_NEAR(renderer->lastFrameStats().overdraw(), 0.5 + 0.25 + 1.0 / 64.0, 1e-3);  // the shade fills nothing
    ASSERT_EQ(p.width, 64);
    struct Expected {
        const char* what;
        int x, y;
        uint8_t rgb[3];  // c × (1 - 0.6) + shade × 0.6
    };
    const Expected expected[] = {
        {"the picture", 16, 24, {146, 31, 23}},
        {"the clear colour", 48, 40, {85, 72, 64}},
        {"added light", 48, 8, {85, 112, 64}},
        {"over the shade", 2, 46, {0, 0, 255}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        const uint8_t* px = p.at(e.x, e.y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(px[c], e.rgb[c], 2) << "channel " << c;
        EXPECT_EQ(px[3], 255);
    }
}

// Quads cut around an opaque quad over them draw the same pixels as the whole quads do (an
// off-screen pass draws them uncut), edges off the pixel grid included.
TEST(GlesRenderer, QuadsCutAroundAnOpaqueCoverDrawTheSamePixels) {
    PD_REQUIRE_GL(renderer);
    std::vector<uint8_t> ramp(8u * 8u * 4u);
    for (size_t i = 0; i < 64; ++i) {
        ramp[i * 4] = static_cast<uint8_t>(i * 4);
        ramp[i * 4 + 1] = static_cast<uint8_t>(255 - i * 3);
        ramp[i * 4 + 2] = static_cast<uint8_t>((i * 37) % 256);
        ramp[i * 4 + 3] = 255;
    }
    RefPtr<Texture> picture(Texture::createWithPixels("ramp", 8, 8, ramp));
    const std::vector<Quad> below = {rectQuad(0, 0, 1024, 768, {255, 255, 255, 255}),
                                     rectQuad(100.5f, 50.25f, 700.3f, 500.7f, {255, 255, 255, 200})};
    const Quad cover = rectQuad(300.3f, 200.7f, 401.1f, 299.9f, {20, 40, 60, 255});
    auto draw = [&] {
        renderer->submitQuads(picture.get(), BlendFunc::alphaBlend(), below.data(), below.size());
        renderer->submitQuads(nullptr, BlendFunc::opaque(), &cover, 1);
    };
    const Size surface{96, 72};
    renderer->beginFrame(surface, {1024, 768}, Color4F{0, 0, 0, 1});
    draw();
    renderer->endFrame();
    EXPECT_GT(renderer->lastFrameStats().quads, 3u);  // the two below were cut
    test::Picture cut;
    cut.pixels = renderer->readSurfacePixels(cut.width, cut.height);
    renderer->beginFrame(surface, {1024, 768}, Color4F{0, 0, 0, 1});
    ASSERT_TRUE(renderer->beginOffscreen(surface, 0, 0, {1024, 768}, Color4F{0, 0, 0, 1}));
    draw();
    const std::vector<uint8_t> whole = renderer->endOffscreen();
    renderer->endFrame();
    ASSERT_EQ(whole.size(), cut.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (std::abs(static_cast<int>(whole[i]) - static_cast<int>(cut.pixels[i])) > 1) ++differing;
    }
    EXPECT_EQ(differing, 0u);
}

TEST(GlesRenderer, ReleasesDeadTexturesAndUploadsChangedPixels) {
    PD_REQUIRE_GL(renderer);
    AutoreleasePool::instance().drain();
    const size_t before = renderer->uploadedTextureCount();
    const Quad q = rectQuad(0, 0, 1024, 768, {255, 255, 255, 255});
    {
        RefPtr<Texture> texture(Texture::createWithPixels("short-lived", 1, 1, {255, 0, 0, 255}));
        AutoreleasePool::instance().drain();
        test::Picture p = drawFrame(*renderer, {8, 8}, {q}, texture.get());
        EXPECT_EQ(p.at(4, 4)[0], 255);
        EXPECT_EQ(renderer->uploadedTextureCount(), before + 1);
        EXPECT_NE(texture->deviceHandle, 0u);
        ASSERT_TRUE(texture->updatePixels(1, 1, {0, 255, 0, 255}));
        p = drawFrame(*renderer, {8, 8}, {q}, texture.get());
        EXPECT_EQ(p.at(4, 4)[0], 0);
        EXPECT_EQ(p.at(4, 4)[1], 255);
    }
    EXPECT_EQ(renderer->uploadedTextureCount(), before);
}

}  // namespace
}  // namespace pd

namespace pd {
namespace {

// A picture read from a file gives its CPU copy up once uploaded; when the GL context that
// held it is lost, the next renderer reads the file again and shows the same picture.
TEST(GlesRendererUploads, FileCopiesGoAfterUploadAndComeBackAfterALostContext) {
    PD_REQUIRE_GL(renderer);
    test::ScopedMemoryFileSystem files;
    test::Picture two;
    two.width = 1;
    two.height = 2;
    two.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    files.files().assets["rows.png"] = test::encodePng(two);
    TextureCache::instance().releaseAll();
    RefPtr<Texture> texture(TextureCache::instance().getTexture("rows.png"));
    ASSERT_TRUE(texture->isReloadable());
    {
        std::string error;
        std::unique_ptr<GlesRenderer> lost = GlesRenderer::create(GlesRenderer::Surface::Offscreen, error);
        ASSERT_NE(lost, nullptr) << error;
        drawFrame(*lost, {64, 48}, {rectQuad(0, 0, 1024, 768, {255, 255, 255, 255})}, texture.get());
        EXPECT_TRUE(texture->getPixels().empty()) << "the CPU copy is kept after upload";
        EXPECT_EQ(texture->getByteCount(), 8u) << "only the GPU copy counts";
        lost->abandonContext();
    }
    EXPECT_EQ(texture->deviceHandle, 0u);
    const test::Picture p =
        drawFrame(*renderer, {64, 48}, {rectQuad(0, 0, 1024, 768, {255, 255, 255, 255})}, texture.get());
    EXPECT_GT(p.at(32, 2)[0], 200) << "the picture was read again, not shown as a placeholder";
    EXPECT_GT(p.at(32, 45)[2], 200);
    EXPECT_TRUE(texture->getPixels().empty());
    texture = nullptr;
    TextureCache::instance().releaseAll();
}

// A mipmapped picture drawn at an eighth of its size averages its fine checks into grey; the
// same picture without mipmaps picks single checks (black or white, the jagged look).
TEST(GlesRendererUploads, MipmapsSmoothAPictureDrawnFarBelowItsSize) {
    PD_REQUIRE_GL(renderer);
    const std::vector<uint8_t> checks = pixelChecks(64);
    auto spreadAt = [&](bool mipmapped) {
        RefPtr<Texture> texture(Texture::createWithPixels(mipmapped ? "checks mip" : "checks", 64, 64, checks));
        texture->setMipmapped(mipmapped);
        // 64 texels over 9 surface pixels (the design area is 1024 wide on a 128 surface), so
        // pixel centres fall at every offset within a check.
        const test::Picture p =
            drawFrame(*renderer, {128, 96}, {rectQuad(0, 0, 72, 72, {255, 255, 255, 255})}, texture.get());
        int lowest = 255, highest = 0;
        for (int y = 88; y < 96; ++y) {
            for (int x = 0; x < 8; ++x) {
                lowest = std::min<int>(lowest, p.at(x, y)[0]);
                highest = std::max<int>(highest, p.at(x, y)[0]);
            }
        }
        return std::pair<int, int>{lowest, highest};
    };
    const auto [mipLow, mipHigh] = spreadAt(true);
    EXPECT_GT(mipLow, 90);
    EXPECT_LT(mipHigh, 165);
    const auto [plainLow, plainHigh] = spreadAt(false);
    EXPECT_GT(plainHigh - plainLow, 150) << "without mipmaps single checks show";
}

}  // namespace
}  // namespace pd

namespace pd {
namespace {

// A picture of rows that tell where they are: row y is (y, 255 - y, 0).
RefPtr<Texture> rowsTexture(const char* name, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height) * 4u);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>(y * width + x) * 4u];
            p[0] = static_cast<uint8_t>(y * 255 / (height - 1));
            p[1] = static_cast<uint8_t>(255 - p[0]);
            p[3] = 255;
        }
    }
    RefPtr<Texture> texture(Texture::createWithPixels(name, width, height, std::move(pixels)));
    texture->setReloadable(true);  // as a picture read from a file: the copy may go
    return texture;
}

struct AheadCase {
    const char* name;
    size_t budgetRows;   // rows of the 64-pixel-wide picture per call
    int calls;           // calls before the first draw
    bool completeAhead;  // all rows went ahead, so the CPU copy is gone before the draw
};
void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }

class GlesUploadAhead : public ::testing::TestWithParam<AheadCase> {};

// However the rows are split over frames, and whether or not the upload ahead finished, the
// picture drawn is the whole picture in its order.
TEST_P(GlesUploadAhead, StripsAddUpToThePicture) {
    PD_REQUIRE_GL(renderer);
    const AheadCase& c = GetParam();
    RefPtr<Texture> texture = rowsTexture("ahead rows", 64, 32);
    AutoreleasePool::instance().drain();
    const std::vector<Texture*> ahead{texture.get()};
    for (int i = 0; i < c.calls; ++i) renderer->uploadAhead(ahead, c.budgetRows * 64u * 4u);
    EXPECT_EQ(texture->getPixels().empty(), c.completeAhead);
    // Sent bottom up, the rows that went have left the CPU copy.
    const int rowsLeft = std::max(0, 32 - static_cast<int>(c.budgetRows) * c.calls);
    EXPECT_EQ(texture->getPixels().size(), static_cast<size_t>(rowsLeft) * 64u * 4u);
    const test::Picture p =
        drawFrame(*renderer, {64, 32}, {rectQuad(0, 0, 1024, 768, {255, 255, 255, 255})}, texture.get());
    EXPECT_TRUE(texture->getPixels().empty()) << "uploaded, the CPU copy goes";
    for (int y : {0, 7, 8, 20, 31}) {
        EXPECT_NEAR(p.at(32, y)[0], y * 255 / 31, 2) << "row " << y;
        EXPECT_NEAR(p.at(32, y)[1], 255 - y * 255 / 31, 2) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Budgets, GlesUploadAhead,
                         ::testing::Values(AheadCase{"whole_in_one_call", 32, 1, true},
                                           AheadCase{"four_strips", 8, 4, true},
                                           AheadCase{"half_then_drawn", 8, 2, false},
                                           AheadCase{"uneven_strips", 5, 7, true},
                                           AheadCase{"nothing_ahead", 8, 0, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The budget runs over the list in order: the first texture is finished before the second
// starts, and an uploaded one costs nothing on later calls. A texture that dies half uploaded
// gives its storage back.
TEST(GlesRendererUploads, AheadUploadsGoInOrderWithinTheBudget) {
    PD_REQUIRE_GL(renderer);
    RefPtr<Texture> first = rowsTexture("first", 16, 16);
    RefPtr<Texture> second = rowsTexture("second", 16, 16);
    AutoreleasePool::instance().drain();
    const size_t before = renderer->uploadedTextureCount();
    const std::vector<Texture*> ahead{first.get(), second.get()};
    renderer->uploadAhead(ahead, 24u * 16u * 4u);  // one and a half pictures
    EXPECT_TRUE(first->getPixels().empty());
    EXPECT_FALSE(second->getPixels().empty());
    EXPECT_NE(second->deviceHandle, 0u) << "begun";
    EXPECT_EQ(renderer->uploadedTextureCount(), before + 1);
    second = nullptr;  // dies half uploaded
    renderer->uploadAhead({first.get()}, 1024u);
    EXPECT_EQ(renderer->uploadedTextureCount(), before + 1);
    first = nullptr;
    EXPECT_EQ(renderer->uploadedTextureCount(), before);
}

// The context is lost halfway through an upload ahead: the cut CPU copy is not drawn from;
// the next renderer reads the file again and shows the whole picture.
TEST(GlesRendererUploads, AContextLostHalfwayThroughAnUploadAheadReadsTheFileAgain) {
    PD_REQUIRE_GL(renderer);
    test::ScopedMemoryFileSystem files;
    test::Picture rows;
    rows.width = 4;
    rows.height = 8;
    rows.pixels.resize(4 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &rows.pixels[static_cast<size_t>(y * 4 + x) * 4];
            p[0] = y < 4 ? 255 : 0;
            p[2] = y < 4 ? 0 : 255;
            p[3] = 255;
        }
    }
    files.files().assets["halves.png"] = test::encodePng(rows);
    TextureCache::instance().releaseAll();
    RefPtr<Texture> texture(TextureCache::instance().getTexture("halves.png"));
    {
        std::string error;
        std::unique_ptr<GlesRenderer> lost = GlesRenderer::create(GlesRenderer::Surface::Offscreen, error);
        ASSERT_NE(lost, nullptr) << error;
        lost->uploadAhead({texture.get()}, 2u * 4u * 4u);  // the two bottom rows
        lost->abandonContext();
    }
    EXPECT_EQ(texture->deviceHandle, 0u);
    EXPECT_TRUE(texture->getPixels().empty());
    const test::Picture p =
        drawFrame(*renderer, {64, 48}, {rectQuad(0, 0, 1024, 768, {255, 255, 255, 255})}, texture.get());
    EXPECT_GT(p.at(32, 2)[0], 200) << "the top half, read again";
    EXPECT_GT(p.at(32, 45)[2], 200) << "the bottom half";
    texture = nullptr;
    TextureCache::instance().releaseAll();
}

// Levels built ahead are uploaded as they are: a mipmapped picture drawn far below its size
// shows the level's mean, here a flat grey level under black and white checks.
TEST(GlesRendererUploads, MipLevelsBuiltAheadAreTheOnesDrawn) {
    PD_REQUIRE_GL(renderer);
    const std::vector<uint8_t> checks = pixelChecks(64);
    RefPtr<Texture> texture(Texture::createWithPixels("checks ahead", 64, 64, checks));
    texture->setMipmapped(true);
    std::vector<MipChain::Level> levels = MipChain::build(texture->getPixels(), 64, 64);
    for (MipChain::Level& level : levels) {
        for (size_t i = 0; i < level.pixels.size(); i += 4) level.pixels[i + 1] = 0;  // tell them apart: magenta-ish
    }
    texture->setMipLevels(std::move(levels));
    AutoreleasePool::instance().drain();
    renderer->uploadAhead({texture.get()}, SIZE_MAX / 2);
    const test::Picture p =
        drawFrame(*renderer, {128, 96}, {rectQuad(0, 0, 72, 72, {255, 255, 255, 255})}, texture.get());
    EXPECT_GT(p.at(3, 92)[0], 90);
    EXPECT_LT(p.at(3, 92)[1], 20) << "the level built ahead is drawn, not one the driver made";
}

}  // namespace
}  // namespace pd
