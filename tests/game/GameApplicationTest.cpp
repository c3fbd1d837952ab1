/*
 * Boots the game on a headless driver and checks what its launch leaves behind. Launch fixes a
 * 1024x768 design space on whatever surface it gets, starts the frame loop, shows a first scene
 * and starts the music if sound is on. Later tests push the running app through background and
 * foreground, a second launch and a second init. They work on process-wide singletons and globals,
 * so a test that depends on a starting state sets it up first, by a boot, a cache release or a
 * reset of the shared state.
 */
#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/AppInit.h"
#include "engine/render/TextureCache.h"
#include "platform/headless/HeadlessDriver.h"
#include "state/Globals.h"

namespace {

struct SurfaceCase {
    float width, height;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported as
// 1920x1080 instead of as raw bytes.
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class GameApplicationLaunch : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(GameApplicationLaunch, FixesTheDesignSpaceAndRatiosOnAnySurface) {
    HeadlessOptions options;
    options.quiet = true;
    options.surface = {GetParam().width, GetParam().height};
    HeadlessDriver driver(options);
    std::string error;
    ASSERT_TRUE(driver.boot(error)) << error;
    driver.frames(1);
    const pd::Director& d = pd::Director::instance();
    EXPECT_EQ(d.getVisibleSize(), (pd::Size{1024.0f, 768.0f}));
    // ResolutionSize keeps the surface's pixels while the visible size stays at the design's
    // 1024x768. On the 720x1280 surface the two are 720x1280 and 1024x768.
    EXPECT_EQ(ResolutionSize, (pd::Size{GetParam().width, GetParam().height}));
    EXPECT_EQ(Device_Resosultion_Height, GetParam().height);  // pixels, not 768
    EXPECT_EQ(SCALE_RATIO_X, 1.0f);
    EXPECT_EQ(SCALE_RATIO_Y, 1.0f);
    EXPECT_EQ(SCALE_RATIO, 1.0f);
    EXPECT_FLOAT_EQ(d.getAnimationInterval(), 1.0f / 60.0f);
    // Design (512, 384) is the middle of the surface, and the corners are its corners.
    const pd::Vec2 middle = d.surfaceToDesign({GetParam().width / 2.0f, GetParam().height / 2.0f});
    // The surface need not have the design's 4:3 shape: on 1920x1080 the point (960, 540) must
    // still map to (512, 384).
    EXPECT_NEAR(middle.x, 512.0f, 1e-3);
    EXPECT_NEAR(middle.y, 384.0f, 1e-3);
    EXPECT_NE(d.getRunningScene(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, GameApplicationLaunch,
                         ::testing::Values(SurfaceCase{1024.0f, 768.0f}, SurfaceCase{1920.0f, 1080.0f},
                                           SurfaceCase{720.0f, 1280.0f}));

class GameApplicationTest : public ::testing::Test {
protected:
    // Boots with the default surface and runs one frame, so each test starts from a launched game
    // with its scene in place.
    void SetUp() override {
        HeadlessOptions options;
        options.quiet = true;
        driver = std::make_unique<HeadlessDriver>(options);
        std::string error;
        ASSERT_TRUE(driver->boot(error)) << error;
        driver->frames(1);
    }
    std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(GameApplicationTest, MusicStartsAtLaunchOnlyWhenSoundIsOn) {
    auto sounds = pd::AudioEngine::instance().activeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].file, "BGFSSound.mp3");
    EXPECT_TRUE(sounds[0].loop);
    EXPECT_EQ(sounds[0].volume, 1.0f);

    // The launch in SetUp has already started the music. It has to be stopped first, or the empty
    // check below would find that earlier sound instead of judging the second launch.
    pd::AudioEngine::instance().stopAll();
    MUSIC = 0;
    GameApplication::instance()->applicationDidFinishLaunching();
    EXPECT_TRUE(pd::AudioEngine::instance().activeSounds().empty());
}

TEST_F(GameApplicationTest, BackgroundStopsTheFrameLoopAndLeavesEverySoundPaused) {
    pd::AudioEngine& audio = pd::AudioEngine::instance();
    audio.play2d("Click1.mp3", true);
    // Pausing between the two play2d calls makes the background step meet sounds already paused as
    // well as one still playing. Both kinds must end up paused.
    audio.pauseAll();
    audio.play2d("EatSound.mp3", true);  // one paused, two playing
    driver->background();
    EXPECT_FALSE(pd::Director::instance().isAnimating());
    for (const auto& s : audio.activeSounds()) EXPECT_EQ(s.state, pd::AudioEngine::State::Paused) << s.file;
    // The count is taken after going to the background. Thirty more driver steps must not move it,
    // which shows that the director itself has stopped and not just its animating flag.
    const uint64_t frames = pd::Director::instance().getFrameCount();
    driver->frames(30);
    EXPECT_EQ(pd::Director::instance().getFrameCount(), frames);

    driver->foreground();
    EXPECT_TRUE(pd::Director::instance().isAnimating());
    driver->frames(30);
    // Coming back restarts the frame loop but resumes no sound, even after thirty frames.
    for (const auto& s : audio.activeSounds()) EXPECT_EQ(s.state, pd::AudioEngine::State::Paused) << s.file;
}

TEST_F(GameApplicationTest, SurfaceAttributesAreFullColourWithDepthAndStencil) {
    GameApplication::instance()->initGLContextAttrs();
    const pd::GLContextAttrs a = pd::Application::getGLContextAttrs();
    EXPECT_EQ(a.redBits + a.greenBits + a.blueBits + a.alphaBits, 32);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
    EXPECT_EQ(a.multisamplingCount, 0);
}

// The host makes its GL context right after asking for the attributes: the splash's pictures
// decode meanwhile, and the splash takes every one of them.
TEST_F(GameApplicationTest, AskingForTheSurfaceAttributesStartsDecodingTheSplash) {
    pd::TextureCache& cache = pd::TextureCache::instance();
    cache.releaseAll();  // as before a launch: nothing cached, nothing decoded ahead
    GameApplication::instance()->initGLContextAttrs();
    cache.finishPreloads();
    // Read before the getTexture calls below, because taking a picture removes its bytes from the
    // preloaded total, which has to be zero at the end.
    const size_t ahead = cache.getPreloadedBytes();

    // The files the splash's pictures come from: their atlas pages, or themselves.
    std::set<std::string> files;
    for (const char* picture : {"blur_bg.png", "PVLoading_ProgressBack.png", "PVLoading_Progressup.png",
                                "GVLS_L_Text_1.png", "GVLS_L_Text_2.png", "GVLS_L_Text_3.png", "GVLS_L_Text_4.png"}) {
        const pd::PictureTable::Entry* entry = cache.pictureTable().find(picture);
        // A picture with a table entry lives on an atlas page; one without is a file of its own.
        // The set holds a page shared by several pictures once, so its bytes are not added twice.
        files.insert(entry ? entry->page : picture);
    }
    size_t shown = 0;
    for (const std::string& file : files) {
        const pd::Texture* texture = cache.getTexture(file);
        EXPECT_FALSE(texture->isPlaceholder()) << file;
        shown += texture->getByteCount();
    }
    EXPECT_GT(ahead, 0u);
    // Equality works in both directions: a smaller total would mean a splash file was not decoded
    // ahead, a larger one that something else was.
    EXPECT_EQ(ahead, shown);
    EXPECT_EQ(cache.getPreloadedBytes(), 0u) << "nothing decoded ahead that the splash does not show";
}

TEST_F(GameApplicationTest, AppInitAgainReplacesTheInstance) {
    GameApplication* first = GameApplication::instance();
    ASSERT_NE(first, nullptr);
    pd::appInit(nullptr);
    EXPECT_NE(GameApplication::instance(), nullptr);
    // The engine's accessor and the game's own must agree on one object after the second init.
    EXPECT_EQ(pd::Application::getInstance(), GameApplication::instance());
}

TEST(Globals, StartFromTheirValuesAtLoad) {
    // Other tests in the same process write these globals, so they are put back before being
    // compared. SCALE_RATIO_X is 0 here and becomes 1 only through a launch.
    GameApplication::resetSharedState();
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(LevelNo, 0);
    EXPECT_EQ(SCALE_RATIO_X, 0.0f);
    EXPECT_EQ(ToyNo, 1);
    EXPECT_EQ(SNAP, 0);
    EXPECT_FALSE(LockManage);
    EXPECT_FALSE(RateUsManage);
    EXPECT_TRUE(IsMoreGames);
    EXPECT_EQ(zentrovaRewardListener, nullptr);
    for (int v : DecoItem) EXPECT_EQ(v, 0);
}

}  // namespace
