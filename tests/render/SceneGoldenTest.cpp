// Scenes drawn by the GL renderer and compared with golden pictures: draw order, opacity,
// hidden subtrees, progress bars, an outlined label, a rotated and scaled sprite, and a render
// target saved and loaded back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/render/RenderTestSupport.h"

namespace pd {
namespace {

constexpr Size kSurface{256, 192};

// A picture of one colour with a 4-pixel darker frame, so edges and overlaps read clearly.
test::Picture framedPicture(int w, int h, Color4B fill, int frameWidth = 4) {
    test::Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool frame = x < frameWidth || y < frameWidth || x >= w - frameWidth || y >= h - frameWidth;
            uint8_t* px = &p.pixels[static_cast<size_t>((y * w + x) * 4)];
            px[0] = static_cast<uint8_t>(frame ? fill.r / 2 : fill.r);
            px[1] = static_cast<uint8_t>(frame ? fill.g / 2 : fill.g);
            px[2] = static_cast<uint8_t>(frame ? fill.b / 2 : fill.b);
            px[3] = fill.a;
        }
    }
    return p;
}

// An arrow-like picture: left half green, right half yellow, a white band along the top.
test::Picture arrowPicture() {
    const int w = 64, h = 32;
    test::Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &p.pixels[static_cast<size_t>((y * w + x) * 4)];
            const bool top = y < 6;
            const bool left = x < w / 2;
            px[0] = top ? 255 : left ? 40 : 250;
            px[1] = top ? 255 : left ? 200 : 220;
            px[2] = top ? 255 : left ? 60 : 40;
            px[3] = 255;
        }
    }
    return p;
}

// The golden label is drawn in a fixed system font (Debian's fonts-dejavu-core), not the
// game's font, so that a new font in the asset pack does not change the golden picture.
std::string findFont() {
    const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return std::filesystem::exists(path) ? path : std::string();
}

class SceneGolden : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = test::sharedRenderer(why);
        if (!renderer) GTEST_SKIP() << "no OpenGL ES: " << why;
        auto& assets = fs.files().assets;
        assets["red.png"] = test::encodePng(framedPicture(64, 64, {230, 50, 50, 255}));
        assets["blue.png"] = test::encodePng(framedPicture(64, 64, {50, 90, 230, 255}));
        assets["green.png"] = test::encodePng(framedPicture(64, 64, {60, 200, 90, 255}));
        assets["yellow.png"] = test::encodePng(framedPicture(64, 64, {250, 210, 40, 255}));
        assets["white.png"] = test::encodePng(framedPicture(16, 16, {255, 255, 255, 255}));
        assets["plain.png"] = test::encodePng(framedPicture(8, 8, {255, 255, 255, 255}, 0));
        assets["bar.png"] = test::encodePng(framedPicture(96, 24, {250, 150, 40, 255}));
        assets["vbar.png"] = test::encodePng(framedPicture(24, 96, {160, 90, 240, 255}));
        assets["arrow.png"] = test::encodePng(arrowPicture());
        scene = test::startGoldenStage(renderer, kSurface);
    }
    void TearDown() override { test::endGoldenStage(); }
    test::Picture frame() {
        Director::instance().tick(1.0f / 60.0f);
        test::Picture p;
        p.pixels = renderer->readSurfacePixels(p.width, p.height);
        return p;
    }
    Sprite* sprite(const char* picture, float x, float y, Node* parent, int z = 0) {
        Sprite* s = Sprite::create(picture);
        s->setPosition(x, y);
        parent->addChild(s, z);
        return s;
    }

    std::string why;
    GlesRenderer* renderer = nullptr;
    test::ScopedMemoryFileSystem fs;
    Scene* scene = nullptr;
};

TEST_F(SceneGolden, DrawOrder) {
    // Parent red; blue and green share z 0 (green arrived later: on top); yellow z -1 behind
    // the parent; white z 1 arrived first but draws above both z 0 children.
    Sprite* parent = sprite("red.png", 128, 96, scene);
    sprite("white.png", 60, 56, parent, 1);
    sprite("blue.png", 50, 40, parent);
    sprite("green.png", 70, 30, parent);
    sprite("yellow.png", 0, 0, parent, -1);
    // Reordering moves a child behind the later arrivals of its new z.
    Sprite* moved = sprite("blue.png", 200, 150, scene, 5);
    sprite("green.png", 220, 140, scene, 2);
    scene->reorderChild(moved, 2);
    EXPECT_EQ(test::compareWithGolden("draw_order", frame()), "");
}

TEST_F(SceneGolden, OpacityDoesNotCascade) {
    Sprite* back = sprite("plain.png", 128, 96, scene);
    back->setScale(28.0f, 20.0f);
    const uint8_t levels[] = {255, 160, 64, 0};
    for (int i = 0; i < 4; ++i)
        sprite("red.png", 40.0f + 58.0f * static_cast<float>(i), 140, scene)->setOpacity(levels[i]);
    Sprite* faint = sprite("blue.png", 80, 50, scene);
    faint->setOpacity(60);
    sprite("green.png", 48, 16, faint);  // a full-opacity child of a faint parent
    EXPECT_EQ(test::compareWithGolden("opacity", frame()), "");
}

TEST_F(SceneGolden, HiddenSubtreesDrawNothing) {
    Sprite* hidden = sprite("red.png", 60, 96, scene);
    hidden->setVisible(false);
    sprite("green.png", 32, 32, hidden);  // visible child of a hidden parent: not drawn
    Sprite* shown = sprite("blue.png", 180, 96, scene);
    sprite("yellow.png", 32, 32, shown)->setVisible(false);
    sprite("green.png", 0, 0, shown);
    Sprite* transparent = sprite("red.png", 128, 30, scene);
    transparent->setOpacity(0);
    sprite("yellow.png", 32, 32, transparent);  // an invisible parent by opacity still shows its child
    EXPECT_EQ(test::compareWithGolden("hidden", frame()), "");
}

TEST_F(SceneGolden, ProgressBarsBothWays) {
    const float percentages[] = {0, 50, 100};
    for (int i = 0; i < 3; ++i) {
        const float x = 48.0f + 80.0f * static_cast<float>(i);
        for (int vertical = 0; vertical < 2; ++vertical) {
            Sprite* back = sprite("plain.png", x, vertical ? 60.0f : 160.0f, scene);
            back->setScale(vertical ? 4.0f : 13.0f, vertical ? 13.0f : 4.0f);
            back->setOpacity(80);
            ProgressTimer* bar = ProgressTimer::create(Sprite::create(vertical ? "vbar.png" : "bar.png"));
            bar->setMidpoint(vertical ? Vec2{0.5f, 0.0f} : Vec2{0.0f, 0.5f});
            bar->setBarChangeRate(vertical ? Vec2{0.0f, 1.0f} : Vec2{1.0f, 0.0f});
            bar->setPercentage(percentages[i]);
            bar->setPosition(x, vertical ? 60.0f : 160.0f);
            scene->addChild(bar);
        }
    }
    EXPECT_EQ(test::compareWithGolden("progress_bars", frame()), "");
}

TEST_F(SceneGolden, OutlinedLabel) {
    const std::string font = findFont();
    if (font.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    fs.files().assets["arial.ttf"] = *test::readFile(font);
    Label* number = Label::createWithTTF(" 42", "arial.ttf", 50);
    number->enableOutline({0, 0, 255, 255}, 3);
    number->setPosition(100, 96);
    scene->addChild(number);
    Label* percent = Label::createWithTTF("%", "arial.ttf", 60);
    percent->enableOutline({0, 0, 255, 255}, 3);
    percent->setPosition(180, 96);
    scene->addChild(percent);
    // Glyph edges may differ by a shade between rasteriser versions.
    EXPECT_EQ(test::compareWithGolden("outlined_label", frame(), 12, 40), "");
}

TEST_F(SceneGolden, RotatedAndScaledSprite) {
    Sprite* arrow = sprite("arrow.png", 128, 96, scene);
    arrow->setRotation(30.0f);  // clockwise
    arrow->setScale(1.5f, 0.75f);
    Sprite* flipped = sprite("arrow.png", 60, 40, scene);
    flipped->setFlippedX(true);
    Sprite* child = sprite("arrow.png", 64, 16, arrow);  // inherits the parent's rotation and scale
    child->setScale(0.5f);
    child->setRotation(90.0f);
    EXPECT_EQ(test::compareWithGolden("rotated_scaled", frame(), 3, 8), "");
}

TEST_F(SceneGolden, RenderTargetRoundTrip) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Sprite* back = sprite("plain.png", 128, 96, layer);
    back->setScale(32.0f, 24.0f);
    sprite("red.png", 60, 60, layer);
    sprite("arrow.png", 150, 120, layer)->setRotation(-20.0f);
    Sprite* faint = sprite("blue.png", 200, 60, layer);
    faint->setOpacity(128);
    sprite("green.png", 240, 180, layer)->setOpacity(100);  // partly off the edge, half transparent
    const test::Picture screen = frame();

    RenderTarget* target = RenderTarget::create(static_cast<int>(kSurface.width), static_cast<int>(kSurface.height));
    ASSERT_TRUE(target->begin());
    target->drawNode(layer);
    target->end();
    EXPECT_TRUE(target->hasDrawnPicture());
    ASSERT_TRUE(target->saveToFile("roundtrip.png"));
    Texture* loaded = TextureCache::instance().getTexture(FileSystem::instance().getWritablePath() + "roundtrip.png");
    ASSERT_FALSE(loaded->isPlaceholder());
    EXPECT_EQ(loaded->getPixels(), target->getPixels()) << "PNG round trip is lossless";

    // The saved picture is what the screen showed (the layer is opaque here).
    test::Picture saved{loaded->getPixelsWide(), loaded->getPixelsHigh(), loaded->getPixels()};
    ASSERT_EQ(saved.width, screen.width);
    size_t differing = 0;
    for (size_t i = 0; i < saved.pixels.size(); ++i) {
        differing += std::abs(int{saved.pixels[i]} - int{screen.pixels[i]}) > 2 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(test::compareWithGolden("render_target", saved), "");
}

TEST_F(SceneGolden, ExactFitCentresTheDesignCentreAndFillsAnySurface) {
    const Size surfaces[] = {{1920, 1080}, {800, 600}, {480, 800}};
    for (const Size surface : surfaces) {
        SCOPED_TRACE(std::to_string(static_cast<int>(surface.width)) + "x" +
                     std::to_string(static_cast<int>(surface.height)));
        Director& d = Director::instance();
        d.setSurfaceSize(surface);
        d.setDesignResolutionSize({1024, 768});
        scene->removeAllChildren();
        Sprite* corner = sprite("plain.png", 0, 0, scene);  // covers design (-4..4, -4..4)
        corner->setColor({0, 255, 0});
        Sprite* whole = sprite("plain.png", 512, 384, scene);
        whole->setScale(8.0f);  // design 480..544 × 352..416 around the centre
        whole->setColor({255, 0, 0});
        const test::Picture p = frame();
        ASSERT_EQ(p.width, static_cast<int>(surface.width));
        const int cx = p.width / 2, cy = p.height / 2;
        EXPECT_EQ(p.at(cx, cy)[0], 255);
        EXPECT_EQ(p.at(cx, cy)[1], 0);
        // The red square spans 64/1024 of the width and 64/768 of the height on every surface.
        const int halfW = static_cast<int>(32.0f * surface.width / 1024.0f);
        const int halfH = static_cast<int>(32.0f * surface.height / 768.0f);
        EXPECT_EQ(p.at(cx + halfW - 2, cy)[0], 255);
        EXPECT_LT(p.at(cx + halfW + 2, cy)[0], 60);
        EXPECT_EQ(p.at(cx, cy - halfH + 2)[0], 255);
        EXPECT_LT(p.at(cx, cy - halfH - 2)[0], 60);
        // Design (0, 0) is the bottom-left pixel of the surface.
        EXPECT_EQ(p.at(0, p.height - 1)[1], 255);
    }
}

TEST_F(SceneGolden, SpritesOfOneTextureAreOneDrawCall) {
    for (int i = 0; i < 500; ++i) {
        Sprite* s = sprite("white.png", static_cast<float>(i % 25) * 10.0f, static_cast<float>(i / 25) * 10.0f, scene);
        s->setRotation(static_cast<float>(i));
    }
    frame();
    EXPECT_EQ(renderer->lastFrameStats().quads, 500u);
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1u);
    sprite("red.png", 5, 5, scene);
    sprite("white.png", 5, 5, scene);
    frame();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3u);
}

}  // namespace
}  // namespace pd
