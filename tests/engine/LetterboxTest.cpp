// Letterbox: the 16:9 picture inside windows and pages of every shape, and touches mapped
// through it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Letterbox.h"

namespace {

// A surface size, then the picture expected in it: its corner and its size, all in whole pixels.
struct FitCase {
    const char* what;
    int surfaceWidth, surfaceHeight;
    int x, y, width, height;
};
// GoogleTest finds this by its name and shows the case's text instead of the raw bytes of the
// struct.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

// Worked through for 1024 x 768: the full width gives a height of 1024 * 9 / 16 = 576, and the 192
// left over make bars of 96. The portrait page leaves 1280 - 405 = 875, so its first bar is 437
// and the other 438. At 100 x 1 the width 1.78 rounds to 2.
const FitCase kFits[] = {
    {"exactly 16:9: no bars", 1280, 720, 0, 0, 1280, 720},
    {"4:3: bars above and below", 1024, 768, 0, 96, 1024, 576},
    {"phone 19.5:9: bars left and right", 2340, 1080, 210, 0, 1920, 1080},
    {"portrait page: bars above and below", 720, 1280, 0, 437, 720, 405},
    {"odd width rounds the bar down on the left", 1001, 500, 56, 0, 889, 500},
    {"one pixel high", 100, 1, 49, 0, 2, 1},
    {"empty surface: the whole (clamped) surface", 0, 0, 0, 0, 1, 1},
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, LargestCentredSixteenByNine) {
    const FitCase& c = GetParam();
    const pd::Letterbox box = pd::Letterbox::fit(c.surfaceWidth, c.surfaceHeight, 16, 9);
    EXPECT_EQ(box.x, c.x) << c.what;
    EXPECT_EQ(box.y, c.y) << c.what;
    EXPECT_EQ(box.width, c.width) << c.what;
    EXPECT_EQ(box.height, c.height) << c.what;
    // The empty surface is left out because its clamped 1 x 1 picture is larger than the surface
    // itself.
    if (c.surfaceWidth > 0 && c.surfaceHeight > 0) {
        // Inside the surface, and centred to the pixel.
        EXPECT_LE(box.x + box.width, c.surfaceWidth);
        EXPECT_LE(box.y + box.height, c.surfaceHeight);
        // The two bars may differ by the one pixel that an odd remainder leaves.
        EXPECT_LE(std::abs((c.surfaceWidth - box.width - box.x) - box.x), 1);
        EXPECT_LE(std::abs((c.surfaceHeight - box.height - box.y) - box.y), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LetterboxFit, ::testing::ValuesIn(kFits));

// An aspect with a zero side describes no shape to fit, so the result is the surface without bars.
TEST(Letterbox, DegenerateAspectKeepsTheWholeSurface) {
    const pd::Letterbox box = pd::Letterbox::fit(800, 600, 0, 9);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 800);
    EXPECT_EQ(box.height, 600);
}

TEST(Letterbox, TouchesMapFromTheSurfaceIntoThePicture) {
    const pd::Letterbox box = pd::Letterbox::fit(1024, 768, 16, 9);  // 1024 x 576 at y 96
    const pd::Vec2 corner = box.toInner({0.0f, 96.0f});
    EXPECT_FLOAT_EQ(corner.x, 0.0f);
    EXPECT_FLOAT_EQ(corner.y, 0.0f);
    // Only the picture's corner is subtracted, with no scaling: 384 - 96 = 288, half of the height
    // of 576.
    const pd::Vec2 middle = box.toInner({512.0f, 384.0f});
    EXPECT_FLOAT_EQ(middle.x, 512.0f);
    EXPECT_FLOAT_EQ(middle.y, 288.0f);
    // A press in the upper bar lies above the picture, so it hits nothing of the game.
    EXPECT_LT(box.toInner({512.0f, 40.0f}).y, 0.0f);
}

}  // namespace
