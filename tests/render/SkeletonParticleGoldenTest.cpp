// Skeletons and particles drawn by the GL renderer and compared with golden pictures: the test
// rig (upright, turned and trimmed regions, a slot at half alpha, an additive slot) part-way
// through an animation, and a seeded particle burst under a scaled, rotated emitter.
#include <gtest/gtest.h>

#include "engine/base/SharedRandom.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleConfigCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/spine/SkeletonDataCache.h"
#include "tests/render/RenderTestSupport.h"

namespace pd {
namespace {

constexpr Size kSurface{256, 192};

struct PageRegion {
    int x, y, w, h;  // page pixels, as in TestRig.atlas (turned regions: page extent)
    Color4B fill;
    bool markLeftColumn;  // for the turned region: its picture's top edge runs up the left side
};

// The rig's page: each region its own colour with a white band along its picture's top, so a
// region drawn upside down or turned the wrong way shows at once.
test::Picture rigPage() {
    const PageRegion regions[] = {
        {0, 0, 20, 10, {230, 60, 60, 255}, false},    // body
        {20, 0, 4, 8, {60, 200, 90, 255}, true},      // arm, stored turned
        {0, 32, 10, 10, {60, 110, 230, 255}, false},  // dirt, trimmed
        {40, 40, 8, 8, {250, 210, 40, 255}, false},   // hat
        {56, 56, 4, 4, {255, 255, 255, 255}, false},  // glow
    };
    test::Picture p{64, 64, std::vector<uint8_t>(64 * 64 * 4, 0)};
    for (const PageRegion& r : regions) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                const bool band = r.markLeftColumn ? x == r.x : y < r.y + 2;
                uint8_t* px = &p.pixels[static_cast<size_t>((y * 64 + x) * 4)];
                px[0] = band ? 255 : r.fill.r;
                px[1] = band ? 255 : r.fill.g;
                px[2] = band ? 255 : r.fill.b;
                px[3] = r.fill.a;
            }
        }
    }
    return p;
}

std::vector<uint8_t> fixture(const std::string& relative) {
    return test::readFile(std::string(PUPPYDAY_GOLDEN_DIR) + "/../engine/data/" + relative)
        .value_or(std::vector<uint8_t>{});
}

class SkeletonParticleGolden : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = test::sharedRenderer(why);
        if (!renderer) GTEST_SKIP() << "no OpenGL ES: " << why;
        auto& assets = fs.files().assets;
        assets["TestRig.json"] = fixture("skeleton/TestRig.json");
        assets["TestRig.atlas"] = fixture("skeleton/TestRig.atlas");
        assets["TestRig.png"] = test::encodePng(test::bledAsStored(rigPage()));
        assets["Burst.plist"] = fixture("particles/Burst.plist");
        test::Picture spark{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
        assets["spark.png"] = test::encodePng(spark);
        SkeletonDataCache::instance().clear();
        ParticleConfigCache::instance().clear();
        TextureCache::instance().releaseAll();
        scene = test::startGoldenStage(renderer, kSurface);
    }
    void TearDown() override {
        test::endGoldenStage();
        SkeletonDataCache::instance().clear();
        ParticleConfigCache::instance().clear();
        TextureCache::instance().releaseAll();
    }
    test::Picture frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().tick(1.0f / 60.0f);
        test::Picture p;
        p.pixels = renderer->readSurfacePixels(p.width, p.height);
        return p;
    }

    std::string why;
    GlesRenderer* renderer = nullptr;
    test::ScopedMemoryFileSystem fs;
    Scene* scene = nullptr;
};

TEST_F(SkeletonParticleGolden, RigPartWayThroughAnAnimation) {
    // Left: the setup pose. Right: the arm a quarter of the way round, the dirt at half alpha.
    SkeletonNode* still = SkeletonNode::createWithFiles("TestRig.json", "TestRig.atlas", 2.0f);
    still->setPosition(Vec2{20.0f, 40.0f});
    scene->addChild(still);
    SkeletonNode* moving = SkeletonNode::createWithFiles("TestRig.json", "TestRig.atlas", 1.0f);
    moving->setPosition(Vec2{130.0f, 30.0f});
    moving->setScale(2.5f);
    moving->setAnimation(0, "rotate_linear", false);
    moving->setSlotAlpha(moving->findSlot("teeth  dirt"), 0.5f);
    scene->addChild(moving);
    const test::Picture picture = frames(31);
    EXPECT_EQ(test::compareWithGolden("skeleton_rig", picture), "");
}

TEST_F(SkeletonParticleGolden, SeededBurstUnderAScaledRotatedEmitter) {
    SharedRandom::instance().seed(2024);
    ParticleSystem* upright = ParticleSystem::create("Burst.plist");
    upright->setPosition(Vec2{70.0f, 60.0f});
    scene->addChild(upright);
    ParticleSystem* turned = ParticleSystem::create("Burst.plist");
    turned->setPosition(Vec2{180.0f, 100.0f});
    turned->setScale(1.5f);
    turned->setRotation(90.0f);  // clockwise: the burst goes right instead of up
    scene->addChild(turned);
    const test::Picture picture = frames(40);
    EXPECT_EQ(test::compareWithGolden("particle_burst", picture, 3, 8), "");
}

}  // namespace
}  // namespace pd
