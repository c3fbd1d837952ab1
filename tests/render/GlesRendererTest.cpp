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

test::Picture drawFrame(GlesRenderer& renderer, Size surface, const std::vector<Quad>& quads,
                        const Texture* texture = nullptr, BlendFunc blend = BlendFunc::alphaBlend()) {
    renderer.beginFrame(surface, {1024, 768}, Color4F{0, 0, 0, 1});
    renderer.submitQuads(texture, blend, quads.data(), quads.size());
    renderer.endFrame();
    test::Picture p;
    p.pixels = renderer.readSurfacePixels(p.width, p.height);
    return p;
}

struct FitCase {
    Size surface;
};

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
    const test::Picture p = drawFrame(*renderer, {64, 48}, {rectQuad(0, 0, 1024, 768, {255, 255, 255, 255})},
                                      texture.get());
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
    renderer->beginFrame({64, 48}, {1024, 768}, Color4F{0.4f, 0.4f, 0.4f, 1});  // grey 102
    const Quad over = rectQuad(0, 0, 512, 768, {255, 0, 0, 128});
    const Quad glow = rectQuad(512, 0, 512, 768, {0, 200, 0, 128});
    renderer->submitQuads(dot.get(), BlendFunc::alphaBlend(), &over, 1);
    renderer->submitQuads(dot.get(), BlendFunc::additive(), &glow, 1);
    renderer->endFrame();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1u);
    test::Picture p;
    p.pixels = renderer->readSurfacePixels(p.width, p.height);
    ASSERT_EQ(p.width, 64);
    const uint8_t* left = p.at(16, 24);
    EXPECT_NEAR(left[0], 179, 2);  // 255 × 128/255 + 102 × (1 - 128/255)
    EXPECT_NEAR(left[1], 51, 2);
    const uint8_t* right = p.at(48, 24);
    EXPECT_NEAR(right[0], 102, 2);  // the grey stays whole under added light
    EXPECT_NEAR(right[1], 202, 2);  // 102 + 200 × 128/255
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
    const test::Picture p = drawFrame(*renderer, {64, 48}, {rectQuad(0, 0, 1024, 768, {255, 255, 255, 255})},
                                      texture.get());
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
    std::vector<uint8_t> checks(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &checks[static_cast<size_t>(y * 64 + x) * 4];
            p[0] = p[1] = p[2] = ((x + y) % 2 == 0) ? 255 : 0;
            p[3] = 255;
        }
    }
    auto spreadAt = [&](bool mipmapped) {
        RefPtr<Texture> texture(Texture::createWithPixels(mipmapped ? "checks mip" : "checks", 64, 64, checks));
        texture->setMipmapped(mipmapped);
        // 64 texels over 9 surface pixels (the design area is 1024 wide on a 128 surface), so
        // pixel centres fall at every offset within a check.
        const test::Picture p = drawFrame(*renderer, {128, 96}, {rectQuad(0, 0, 72, 72, {255, 255, 255, 255})},
                                          texture.get());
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
