// HeadlessDrawing: GL pixels when the machine has them, the counting renderer otherwise.
#include <gtest/gtest.h>

#include "engine/render/gl/HeadlessDrawing.h"
#include "tests/render/RenderTestSupport.h"

namespace pd {
namespace {

// The shared renderer serves as the probe for GL, and hasPixels() must equal wanted and available
// together. On a machine without GL both passes therefore take the counting branch, and the test
// still runs instead of skipping.
TEST(HeadlessDrawing, DrawsPixelsWithGlAndCountsWithout) {
    std::string why;
    const bool glHere = test::sharedRenderer(why) != nullptr;
    for (bool pixelsWanted : {true, false}) {
        SCOPED_TRACE(pixelsWanted);
        auto drawing = HeadlessDrawing::create(pixelsWanted);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->hasPixels(), pixelsWanted && glHere);
        Renderer& r = drawing->renderer();
        // Covers the whole 100 × 100 design area, so the centre of the 40 × 30 picture is red
        // whichever way its rows run.
        Quad q;
        q.bl = {0, 0, {255, 0, 0, 255}, 0, 1};
        q.br = {100, 0, {255, 0, 0, 255}, 1, 1};
        q.tl = {0, 100, {255, 0, 0, 255}, 0, 0};
        q.tr = {100, 100, {255, 0, 0, 255}, 1, 0};
        r.beginFrame({40, 30}, {100, 100}, Color4F{0, 0, 0, 1});
        r.submitQuads(nullptr, BlendFunc::alphaBlend(), &q, 1);
        r.endFrame();
        // Checked before the branch: both kinds of renderer have to count this frame the same way.
        EXPECT_EQ(r.lastFrameStats().drawCalls, 1u);
        const std::vector<uint8_t> png = drawing->surfacePng();
        if (drawing->hasPixels()) {
            auto picture = test::decodePng(png);
            ASSERT_TRUE(picture.has_value());
            EXPECT_EQ(picture->width, 40);
            EXPECT_EQ(picture->height, 30);
            EXPECT_EQ(picture->at(20, 15)[0], 255);
        } else {
            // A reason is expected even on the pass that did not ask for pixels.
            EXPECT_TRUE(png.empty());
            EXPECT_FALSE(drawing->whyNoPixels().empty());
        }
    }
}

}  // namespace
}  // namespace pd
