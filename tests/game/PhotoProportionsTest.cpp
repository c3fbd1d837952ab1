// The studio's photo looks like what the child saw: a plain block of a known size keeps the
// width-to-height it has on the screen both in the saved file and in the frame, and the saved
// picture is opaque edge to edge. Drawn with GL on the game's own shape and on a 4:3 surface;
// skipped where there is no EGL.
#include <gtest/gtest.h>

#ifdef PUPPYDAY_GAME_GOLDENS

#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "ActivityTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "platform/headless/HeadlessDriver.h"
#include "scenes/activities/View5.h"
#include "scenes/activities/View5Layout.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using pd::test::Picture;

constexpr int kBlockWide = 240;  // design units, drawn in pure magenta
constexpr int kBlockHigh = 160;
constexpr pd::Vec2 kBlockAt{300, 560};  // layer space: above the puppy, under the frame's photo

/// The width / height of the magenta pixels' box, or nothing when there are none.
std::optional<double> blockAspect(const Picture& picture) {
    int minX = picture.width, minY = picture.height, maxX = -1, maxY = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.at(x, y);
            if (p[0] > 200 && p[1] < 60 && p[2] > 200) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) return std::nullopt;
    return static_cast<double>(maxX - minX + 1) / static_cast<double>(maxY - minY + 1);
}

std::optional<Picture> screenshot(HeadlessDriver& driver, const std::string& tag) {
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("puppyday-photo-" + std::to_string(::getpid()) + "-" + tag + ".png");
    std::string error;
    if (!driver.screenshot(shot.string(), error)) {
        ADD_FAILURE() << error;
        return std::nullopt;
    }
    auto bytes = pd::test::readFile(shot.string());
    std::filesystem::remove(shot);
    return bytes ? pd::test::decodePng(*bytes) : std::nullopt;
}

struct Surface {
    const char* name;
    pd::Size pixels;
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const Surface& c, std::ostream* os) { *os << c.name; }

class PhotoProportions : public ::testing::TestWithParam<Surface> {};

TEST_P(PhotoProportions, TheSavedFileAndTheFrameKeepWhatTheScreenShowedAndTheFileIsOpaque) {
    HeadlessOptions options;
    options.quiet = true;
    options.seed = 1;
    options.gl = true;
    options.surface = GetParam().pixels;
    HeadlessDriver driver(options);
    std::string error;
    ASSERT_TRUE(driver.boot(error)) << error;
    if (!driver.hasGl()) GTEST_SKIP() << "no OpenGL ES here";
    ASSERT_TRUE(driver.start("View5"));
    driver.advance(2.0);
    auto* studio = activity_test::runningLayer<View5>();
    ASSERT_NE(studio, nullptr);

    std::vector<uint8_t> magenta(static_cast<size_t>(kBlockWide) * kBlockHigh * 4u, 255);
    for (size_t i = 1; i < magenta.size(); i += 4) magenta[i] = 0;
    pd::Texture* texture = pd::Texture::createWithPixels("test-block", kBlockWide, kBlockHigh, std::move(magenta));
    ASSERT_NE(texture, nullptr);
    pd::Sprite* block = pd::Sprite::createWithTexture(texture, pd::Rect(0, 0, kBlockWide, kBlockHigh));
    ASSERT_NE(block, nullptr);
    block->setPosition(kBlockAt);
    studio->addChild(block, 98);  // under the shade and the photo
    driver.frames(1);
    const auto live = screenshot(driver, "live");
    ASSERT_TRUE(live);
    const auto liveAspect = blockAspect(*live);
    ASSERT_TRUE(liveAspect);

    studio->createScreenshot(0.0f);
    driver.advance(1.5);  // the frame has grown in and settled
    ASSERT_TRUE(studio->isPhotoShown);
    ASSERT_TRUE(studio->isPictureSaved());

    auto bytes = pd::test::readFile(driver.dataDir() + "/screenshot1.png");
    ASSERT_TRUE(bytes);
    const auto saved = pd::test::decodePng(*bytes);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, View5Layout::kCaptureWidth);
    EXPECT_EQ(saved->height, View5Layout::kCaptureHeight);
    int clear = 0;
    for (int y = 0; y < saved->height; ++y) {
        for (int x = 0; x < saved->width; ++x) clear += saved->at(x, y)[3] != 255 ? 1 : 0;
    }
    EXPECT_EQ(clear, 0) << "pixels of the saved photo that are not opaque";
    const auto savedAspect = blockAspect(*saved);
    ASSERT_TRUE(savedAspect);
    EXPECT_NEAR(*savedAspect / *liveAspect, 1.0, 0.01) << "saved " << *savedAspect << ", live " << *liveAspect;

    const auto framed = screenshot(driver, "frame");
    ASSERT_TRUE(framed);
    const auto framedAspect = blockAspect(*framed);
    ASSERT_TRUE(framedAspect);
    EXPECT_NEAR(*framedAspect / *liveAspect, 1.0, 0.01) << "in the frame " << *framedAspect << ", live " << *liveAspect;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, PhotoProportions,
                         ::testing::Values(Surface{"wide_1280x720", {1280.0f, 720.0f}},
                                           Surface{"square_1024x768", {1024.0f, 768.0f}}),
                         [](const ::testing::TestParamInfo<Surface>& s) { return std::string(s.param.name); });

}  // namespace

#endif  // PUPPYDAY_GAME_GOLDENS
