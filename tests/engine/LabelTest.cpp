// Label: metrics from the font, the outline drawn behind the glyphs in one batch, and a missing
// font that leaves an empty, estimated label instead of a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/platform/DiskFileSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Label.h"
#include "tests/engine/TestSupport.h"

namespace pd {
namespace {

// A whole font (the pack's own is cut down to the characters the game shows, and these
// labels show others): a common free font of the system, else the pack's.
std::string findFont() {
    const std::string candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      std::string(PUPPYDAY_DEFAULT_ASSET_DIR) + "/arial.ttf"};
    for (const std::string& path : candidates) {
        if (std::filesystem::exists(path)) return path;
    }
    // With no font found the path stays empty: SetUp then writes no arial.ttf, and the tests that
    // measure real glyphs skip themselves. The missing-font test needs none and still runs.
    return {};
}

// Runs each test against a file system rooted in temporary folders, so a label loads exactly the
// fonts put there and its quads can be read back without a window.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        fontPath = findFont();
        // Whichever font was found is stored under the one name the tests ask for.
        if (!fontPath.empty()) pdtest::writeFileBytes(assets / "arial.ttf", pdtest::readFileBytes(fontPath));
        // This file exists but cannot be parsed, a different failure from a name that is not there
        // at all.
        pdtest::writeFileBytes(assets / "broken.ttf", pdtest::bytesOf("this is not a font at all"));
        // The replaced file system comes back as the return value and is kept until TearDown.
        previous = FileSystem::setInstance(std::make_unique<DiskFileSystem>(assets.path(), writable.path()));
        // Messages already logged once by an earlier test would otherwise stay silent here and
        // spoil the count of one.
        resetLogOnce();
    }
    // The order matters: draining the pool lets go of the labels, only then can the atlases they
    // used count as unused, and the file system is put back last.
    void TearDown() override {
        AutoreleasePool::instance().drain();
        FontAtlas::releaseUnused();
        FileSystem::setInstance(std::move(previous));
    }
    // Draws the label alone in one frame and returns a copy of the batched quads, so the result
    // outlives the next frame.
    std::vector<Quad> drawn(Label* label) {
        renderer.beginFrame({1024, 768}, {1024, 768}, {});
        DrawContext context;
        context.renderer = &renderer;
        label->visit(context, AffineTransform::identity());
        renderer.endFrame();
        return renderer.batch().quads();
    }
    std::string fontPath;
    pdtest::TempDir assets, writable;
    std::unique_ptr<FileSystem> previous;
    NullRenderer renderer;
    pdtest::LogCapture logs;
};

TEST_F(LabelTest, MissingOrBrokenFontGivesAnEmptyLabelLoggedOnce) {
    for (const char* font : {"nofont.ttf", "broken.ttf"}) {
        SCOPED_TRACE(font);
        Label* a = Label::createWithTTF("100", font, 50);
        Label* b = Label::createWithTTF("7", font, 50);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // No glyph can be measured, so the width has to grow with the text: three characters
        // against one.
        EXPECT_GT(a->getContentSize().width, b->getContentSize().width) << "sized by estimate";
        EXPECT_EQ(a->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
        // An outline must not bring quads to a label that has no glyphs.
        a->enableOutline({0, 0, 255, 255}, 3);
        EXPECT_TRUE(drawn(a).empty());
        // Two labels asked for this font and one of them was outlined and drawn, yet its quoted
        // name is logged a single time.
        EXPECT_EQ(logs.count(std::string("\"") + font + "\""), 1u);
    }
}

TEST_F(LabelTest, SizeFollowsTheTextAndTheOutline) {
    if (fontPath.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    Label* label = Label::createWithTTF("  1", "arial.ttf", 50);
    const Size narrow = label->getContentSize();
    // For size 50 the line height may lie between 0.9 and 1.4 times the size, which leaves room
    // for either candidate font.
    EXPECT_GT(narrow.height, 45.0f);
    EXPECT_LT(narrow.height, 70.0f);
    label->setString("100");
    const Size wide = label->getContentSize();
    EXPECT_GT(wide.width, narrow.width * 0.9f);
    // Height belongs to the line, not to the glyphs in it, so another text of one line keeps it.
    EXPECT_FLOAT_EQ(wide.height, narrow.height);
    label->enableOutline({0, 0, 255, 255}, 3);
    // An outline of 3 adds 3 on both sides: 6 in width, and 6 in height below.
    EXPECT_FLOAT_EQ(label->getContentSize().width, wide.width + 6.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, wide.height + 6.0f);
    label->setString("100\n1");
    EXPECT_GT(label->getContentSize().height, 1.9f * wide.height);
    // A larger size is a larger label.
    EXPECT_GT(Label::createWithTTF("100", "arial.ttf", 60)->getContentSize().width, wide.width);
}

TEST_F(LabelTest, OutlinesGoBehindEveryGlyphInOneBatch) {
    if (fontPath.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    Label* label = Label::createWithTTF("1 2", "arial.ttf", 50);
    label->enableOutline({0, 0, 255, 255}, 3);
    label->setPosition(300, 300);
    const std::vector<Quad> quads = drawn(label);
    // Two visible glyphs give two quads each, one for the outline and one for the fill.
    ASSERT_EQ(quads.size(), 4u) << "the blank draws nothing";
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1u);
    // The order is outline 1, outline 2, fill 1, fill 2, hence the step of 2 between partners.
    // With pairs drawn in turn, the second outline could cover the edge of the first glyph.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Quad& outline = quads[i];
        const Quad& fill = quads[i + 2];
        EXPECT_EQ(outline.bl.color, (Color4B{0, 0, 255, 255}));
        EXPECT_EQ(fill.bl.color, (Color4B{255, 255, 255, 255}));
        // The outline starts 3 further left and ends 3 higher than its fill; y grows upwards.
        EXPECT_NEAR(outline.bl.x, fill.bl.x - 3.0f, 0.01f);
        EXPECT_NEAR(outline.tr.y, fill.tr.y + 3.0f, 0.01f);
    }
    // Every quad lies inside the label's box.
    const Rect box = label->getBoundingBox();
    for (const Quad& q : quads) {
        EXPECT_GE(q.bl.x, box.getMinX() - 0.01f);
        EXPECT_LE(q.tr.x, box.getMaxX() + 0.01f);
        EXPECT_GE(q.bl.y, box.getMinY() - 0.01f);
        EXPECT_LE(q.tr.y, box.getMaxY() + 0.01f);
    }
}

TEST_F(LabelTest, OpacityAndInvalidTextAreHandled) {
    if (fontPath.empty()) GTEST_SKIP() << "no TrueType font on this machine";
    Label* label = Label::createWithTTF("\xC3\xA9\xFF", "arial.ttf", 20);  // é, then a stray byte
    label->setOpacity(0);
    const std::vector<Quad> quads = drawn(label);
    // The stray byte is not dropped: it takes a glyph of its own, which makes two quads with the
    // é.
    ASSERT_EQ(quads.size(), 2u);
    // Full transparency still emits the quads, with alpha 0, so the count above holds.
    EXPECT_EQ(quads[0].bl.color.a, 0);
}

}  // namespace
}  // namespace pd
