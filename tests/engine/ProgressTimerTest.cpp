// ProgressTimer: the part of the bar picture shown for a midpoint, change rate and percentage.
#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace pd {
namespace {

// One bar to show and the part expected of it. A rate of 1 on an axis makes that axis shrink with
// the percentage, while a rate of 0 leaves it at full size, which is why the horizontal cases keep
// a height of 1 even when nothing shows.
struct FillCase {
    const char* what;
    // The midpoint is the point that the shown part grows from, as a fraction of the bar.
    Vec2 midpoint, rate;
    float percentage;
    Rect expected;  // normalised, y up; empty size: nothing shown
};
// GoogleTest finds this by argument lookup and prints the label when a case fails, instead of the
// raw bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

constexpr Vec2 kHorizontalMid{0.0f, 0.5f}, kHorizontalRate{1.0f, 0.0f};
constexpr Vec2 kVerticalMid{0.5f, 0.0f}, kVerticalRate{0.0f, 1.0f};

// On the changing axis the shown part starts at midpoint * (1 - fill). From the right edge at 25 %
// that is 1 * 0.75 = 0.75 with width 0.25; from the centre at 50 % it is 0.5 * 0.5 = 0.25 with
// width 0.5.
const FillCase kFillCases[] = {
    {"horizontal 0 shows nothing", kHorizontalMid, kHorizontalRate, 0.0f, {0, 0, 0, 1}},
    {"horizontal 50 shows the left half", kHorizontalMid, kHorizontalRate, 50.0f, {0, 0, 0.5f, 1}},
    {"horizontal 100 shows all", kHorizontalMid, kHorizontalRate, 100.0f, {0, 0, 1, 1}},
    {"vertical 0 shows nothing", kVerticalMid, kVerticalRate, 0.0f, {0, 0, 1, 0}},
    {"vertical 50 shows the lower half", kVerticalMid, kVerticalRate, 50.0f, {0, 0, 1, 0.5f}},
    {"vertical 100 shows all", kVerticalMid, kVerticalRate, 100.0f, {0, 0, 1, 1}},
    {"from the right edge", {1.0f, 0.5f}, kHorizontalRate, 25.0f, {0.75f, 0, 0.25f, 1}},
    {"from the centre outwards", {0.5f, 0.5f}, kHorizontalRate, 50.0f, {0.25f, 0, 0.5f, 1}},
    {"above 100 is clamped", kHorizontalMid, kHorizontalRate, 150.0f, {0, 0, 1, 1}},
    {"below 0 is clamped", kHorizontalMid, kHorizontalRate, -5.0f, {0, 0, 0, 1}},
};

class ProgressTimerFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ProgressTimerFill, ShowsTheExpectedPart) {
    const FillCase& c = GetParam();
    // barFill is called on the class, so these cases need neither a texture nor a renderer.
    const Rect r = ProgressTimer::barFill(c.midpoint, c.rate, c.percentage);
    EXPECT_NEAR(r.getMinX(), c.expected.getMinX(), 1e-6);
    EXPECT_NEAR(r.getMinY(), c.expected.getMinY(), 1e-6);
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-6);
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Bars, ProgressTimerFill, ::testing::ValuesIn(kFillCases));

class ProgressTimerDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // 100 × 20 bar picture, registered directly so no file system is needed.
        TextureCache::instance().addTexture(
            "bar.png", Texture::createWithPixels("bar.png", 100, 20, std::vector<uint8_t>(100 * 20 * 4, 255)));
    }
    void TearDown() override {
        TextureCache::instance().releaseAll();
        AutoreleasePool::instance().drain();
    }
    // Draws `timer` alone and returns its quads.
    std::vector<Quad> drawn(ProgressTimer* timer) {
        // The quads are read only after endFrame and returned by value, so a result stays valid
        // when the next call starts another frame.
        renderer.beginFrame({1024, 768}, {1024, 768}, {});
        DrawContext context;
        context.renderer = &renderer;
        timer->visit(context, AffineTransform::identity());
        renderer.endFrame();
        return renderer.batch().quads();
    }
    NullRenderer renderer;
};

TEST_F(ProgressTimerDraw, HalfBarsCoverHalfThePictureWithMatchingTextureCoordinates) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("bar.png"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getContentSize(), (Size{100, 20}));
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    // Half of 100 x 20 is (50, 10), so the lower left corner lands on the origin and the quad
    // corners below can be read as picture pixels.
    timer->setPosition(50, 10);  // anchor in the middle: content space equals world space
    timer->setMidpoint(kHorizontalMid);
    timer->setBarChangeRate(kHorizontalRate);
    EXPECT_TRUE(drawn(timer).empty()) << "a new bar shows nothing";

    timer->setPercentage(50);
    std::vector<Quad> q = drawn(timer);
    // An assertion rather than an expectation, because the lines below index q[0].
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].bl.x, 0);
    EXPECT_FLOAT_EQ(q[0].tr.x, 50);
    EXPECT_FLOAT_EQ(q[0].bl.y, 0);
    EXPECT_FLOAT_EQ(q[0].tr.y, 20);
    EXPECT_FLOAT_EQ(q[0].bl.u, 0);
    EXPECT_FLOAT_EQ(q[0].tr.u, 0.5f);

    timer->setMidpoint(kVerticalMid);
    timer->setBarChangeRate(kVerticalRate);
    // The percentage is still 50; only the axis has changed, so the quad is now 100 wide and 10
    // high.
    q = drawn(timer);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].tr.x, 100);
    EXPECT_FLOAT_EQ(q[0].tr.y, 10);
    // The lower half of the picture: rows 10..20 counted from the top.
    EXPECT_FLOAT_EQ(q[0].tl.v, 0.5f);
    // v runs downwards from the top of the picture, so the quad's top edge has 10 / 20 = 0.5 and
    // its bottom edge 1.
    EXPECT_FLOAT_EQ(q[0].bl.v, 1.0f);
}

TEST_F(ProgressTimerDraw, NullSpriteGivesNoTimer) { EXPECT_EQ(ProgressTimer::create(nullptr), nullptr); }

}  // namespace
}  // namespace pd
