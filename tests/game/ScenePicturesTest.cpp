// ScenePictures over the game's own trips: the screens a child may go to next have their
// pictures decoded (or kept) ahead, and what will not come after all is let go, so every scene
// change the game makes finds its pictures ready without holding every screen's at once.
#include "scenes/ScenePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonDataCache.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

// Where the front end's buttons show on screen (layers squeezed to 0.8 about the centre).
constexpr pd::Vec2 kTitlePlay{514.0f, 165.0f};
constexpr pd::Vec2 kMapHome{46.0f, 690.0f};
constexpr pd::Vec2 kMapRoom{162.0f, 463.0f};
constexpr pd::Vec2 kActivityHome{974.0f, 690.0f};
constexpr pd::Vec2 kPopupNo{942.0f, 234.0f};

class ScenePicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.seed = 1;
        options.quiet = true;
        driver = std::make_unique<HeadlessDriver>(options);
        std::string error;
        ASSERT_TRUE(driver->boot(error)) << error;
    }
    void settle() {
        cache().finishPreloads();
        pd::SkeletonDataCache::instance().finishPreloads();
        driver->frames(1);
    }
    static pd::TextureCache& cache() { return pd::TextureCache::instance(); }
    static bool madeAhead(const std::string& name) {
        const std::vector<pd::Texture*> ahead = cache().texturesDecodedAhead();
        return std::any_of(ahead.begin(), ahead.end(), [&](const pd::Texture* t) { return t->getName() == name; });
    }
    void toMap() {
        driver->advance(10.5);
        settle();
        driver->tap(kTitlePlay);
        driver->advance(1.1);
        ASSERT_EQ(driver->runningSceneName(), "LevelScreen");
        settle();
    }
    std::unique_ptr<HeadlessDriver> driver;
};

// Map, title, map: each way back finds the screen's pictures still cached, the very same
// textures, so no trip decodes on the frame that changes the scene.
TEST_F(ScenePicturesTest, TheWayBackFindsThePicturesOfTheScreenLeft) {
    toMap();
    ASSERT_TRUE(cache().contains("mainscreenbg.png")) << "the title's background is kept for the way back";
    ASSERT_TRUE(cache().contains("PuppyD.png"));
    pd::Texture* titleBackground = cache().getTexture("mainscreenbg.png");
    driver->tap(kMapHome);
    driver->advance(0.6);
    ASSERT_EQ(driver->runningSceneName(), "HelloWorld");
    EXPECT_EQ(cache().getTexture("mainscreenbg.png"), titleBackground);
    settle();
    ASSERT_TRUE(cache().contains("LSBG.png")) << "the map's background is kept for the way on";
    pd::Texture* mapBackground = cache().getTexture("LSBG.png");
    driver->advance(2.0);
    driver->tap(kTitlePlay);
    driver->advance(1.1);
    ASSERT_EQ(driver->runningSceneName(), "LevelScreen");
    EXPECT_EQ(cache().getTexture("LSBG.png"), mapBackground);
}

// A pick drops the title's pictures that the activity does not show: the room opens with the
// title's background gone, so the map, the title and the room are never all held at once.
TEST_F(ScenePicturesTest, APickLetsTheTitleGo) {
    toMap();
    driver->tap(kMapRoom);
    driver->advance(0.6);
    ASSERT_EQ(driver->runningSceneName(), "View1");
    driver->frames(2);
    EXPECT_FALSE(cache().contains("mainscreenbg.png"));
    EXPECT_FALSE(madeAhead("mainscreenbg.png"));
}

// The leave popup has the map decoded while the child decides; "no" lets it go again.
TEST_F(ScenePicturesTest, TheLeavePopupDecodesTheMapUntilTheAnswerIsNo) {
    toMap();
    driver->tap(kMapRoom);
    driver->advance(2.6);
    ASSERT_EQ(driver->runningSceneName(), "View1");
    settle();
    ASSERT_FALSE(cache().contains("LSBG.png"));
    driver->tap(kActivityHome);
    driver->advance(0.1);
    ASSERT_EQ(driver->runningSceneName(), "Ad_Popup");
    settle();
    EXPECT_TRUE(madeAhead("LSBG.png"));
    driver->tap(kPopupNo);
    driver->advance(0.1);
    ASSERT_EQ(driver->runningSceneName(), "View1");
    EXPECT_FALSE(madeAhead("LSBG.png"));
    EXPECT_TRUE(cache().contains("Puppy.png")) << "what the activity shows stays";
}

// A screen reached with nothing decoded ahead hands all its pictures out as it starts building,
// not one at a time as its nodes ask: the studio's four other backdrops, which it shows only
// when the child picks them, are decoded with the rest and wait ready.
TEST_F(ScenePicturesTest, AScreenBuiltWithNothingAheadHasAllItsPicturesDecodedAtOnce) {
    ASSERT_TRUE(driver->start("View5"));
    ASSERT_EQ(driver->runningSceneName(), "View5");
    settle();
    for (const char* backdrop : {"V5BG_1.png", "V5BG_2.png", "V5BG_3.png", "V5BG_4.png"}) {
        EXPECT_TRUE(cache().contains(backdrop) || madeAhead(backdrop)) << backdrop;
    }
}

}  // namespace
