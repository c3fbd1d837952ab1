// Atlas: page and region fields in both line formats, texture coordinates of upright and
// turned regions, and refusal of broken files with the file, line and field named.
#include <gtest/gtest.h>

#include "engine/spine/Atlas.h"
#include "tests/engine/AssetTestSupport.h"

namespace pd {
namespace {

// The ASSERT checks guard the index and pointer uses after them: a failed EXPECT would carry on
// into an absent page or a null region.
TEST(AtlasTest, ReadsTheOlderLineFormat) {
    const AtlasResult r = Atlas::parse(pdtest::fixtureText("skeleton/TestRig.atlas"), "TestRig.atlas");
    ASSERT_TRUE(r.ok()) << r.error;
    const Atlas& atlas = *r.atlas;
    ASSERT_EQ(atlas.pages().size(), 1u);
    EXPECT_EQ(atlas.pages()[0].name, "TestRig.png");
    EXPECT_EQ(atlas.pages()[0].width, 64);
    EXPECT_EQ(atlas.pages()[0].height, 64);
    ASSERT_EQ(atlas.regions().size(), 5u);

    const AtlasRegion* arm = atlas.findRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotated);
    EXPECT_EQ(arm->x, 20);
    // Width and height describe the upright picture even when it is stored turned. By the rule the
    // texture coordinate test below pins down, this 8 × 4 region covers 4 × 8 page pixels.
    EXPECT_EQ(arm->width, 8);
    EXPECT_EQ(arm->height, 4);

    const AtlasRegion* dirt = atlas.findRegion("dirt");
    ASSERT_NE(dirt, nullptr);
    EXPECT_EQ(dirt->originalWidth, 16);
    EXPECT_EQ(dirt->originalHeight, 16);
    EXPECT_EQ(dirt->offsetX, 2);
    EXPECT_EQ(dirt->offsetY, 3);

    // Without orig and offset the region is untrimmed.
    const AtlasRegion* hat = atlas.findRegion("hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->originalWidth, 8);
    EXPECT_EQ(hat->originalHeight, 8);
    EXPECT_EQ(hat->offsetX, 0);
    EXPECT_FALSE(hat->rotated);
    EXPECT_EQ(hat->index, -1);
    // An unknown name gives null rather than an error, so a caller has to check the result.
    EXPECT_EQ(atlas.findRegion("nothing"), nullptr);
}

TEST(AtlasTest, ReadsTheNewerFormatAndSeveralPages) {
    // The blank line closes page a.png, which is why b.png is read as a page and not as another
    // region. Frame 1 is listed before frame 0, so a lookup that took the first match in the file
    // would return x 0.
    const char* text =
        "a.png\n"
        "size: 128, 64\n"
        "filter: Linear, Linear\n"
        "pma: true\n"
        "eye\n"
        "bounds: 10, 20, 30, 40\n"
        "offsets: 1, 2, 32, 44\n"
        "rotate: 90\n"
        "\n"
        "b.png\n"
        "size: 32,32\n"
        "frame\n"
        "bounds: 0, 0, 4, 4\n"
        "index: 1\n"
        "frame\n"
        "bounds: 8, 0, 4, 4\n"
        "index: 0\n";
    const AtlasResult r = Atlas::parse(text, "two.atlas");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.atlas->pages().size(), 2u);
    EXPECT_TRUE(r.atlas->pages()[0].premultipliedAlpha);
    // The second page has no pma line, so this also shows that the flag does not carry over from
    // the page before it.
    EXPECT_FALSE(r.atlas->pages()[1].premultipliedAlpha);
    const AtlasRegion* eye = r.atlas->findRegion("eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->page, 0);
    EXPECT_EQ(eye->x, 10);
    EXPECT_EQ(eye->y, 20);
    EXPECT_EQ(eye->width, 30);
    EXPECT_EQ(eye->height, 40);
    // The four offsets values are the x and y offset, then the original width and height: 30 × 40
    // pixels are kept of a 32 × 44 picture.
    EXPECT_EQ(eye->offsetX, 1);
    EXPECT_EQ(eye->offsetY, 2);
    EXPECT_EQ(eye->originalWidth, 32);
    EXPECT_EQ(eye->originalHeight, 44);
    EXPECT_TRUE(eye->rotated);
    // A sequence is looked up by its first frame, whatever order the file lists them in.
    const AtlasRegion* frame = r.atlas->findRegion("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->page, 1);
    EXPECT_EQ(frame->index, 0);
    EXPECT_EQ(frame->x, 8);
}

TEST(AtlasTest, TextureCoordinatesOfUprightAndTurnedRegions) {
    AtlasRegion upright;
    upright.x = 16;
    upright.y = 8;
    upright.width = 16;
    upright.height = 32;
    float uv[8];
    // Worked out on a 64 × 64 page: u runs from 16/64 = 0.25 to (16 + 16)/64 = 0.5, and v from
    // 8/64 = 0.125 to (8 + 32)/64 = 0.625.
    upright.computeUVs(64, 64, uv);
    // bottom-left, bottom-right, top-left, top-right; v grows downwards in the page.
    const float expectedUpright[8] = {0.25f, 0.625f, 0.5f, 0.625f, 0.25f, 0.125f, 0.5f, 0.125f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uv[i], expectedUpright[i]) << i;

    // The same picture stored turned: it covers 32 × 16 page pixels, and its top edge runs
    // up the left side of that rectangle.
    AtlasRegion turned = upright;
    turned.rotated = true;
    turned.computeUVs(64, 64, uv);
    // Width and height change places on the page, so u2 is (16 + 32)/64 and v2 is (8 + 16)/64. The
    // corner order stays that of the picture: its bottom-left lands on the rectangle's
    // bottom-right, and its top-right on the rectangle's top-left.
    const float u = 16.0f / 64, v = 8.0f / 64, u2 = 48.0f / 64, v2 = 24.0f / 64;
    const float expectedTurned[8] = {u2, v2, u2, v, u, v2, u, v};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(uv[i], expectedTurned[i]) << i;
}

struct BrokenAtlas {
    const char* what;
    const char* text;
    const char* message;  // part of the error
};
// GoogleTest finds this through the namespace of its argument, so it must stay beside BrokenAtlas.
// A failing case is then shown by its description instead of raw bytes.
void PrintTo(const BrokenAtlas& c, std::ostream* os) { *os << c.what; }

class AtlasRefusalTest : public ::testing::TestWithParam<BrokenAtlas> {};

TEST_P(AtlasRefusalTest, NamesFileLineAndField) {
    const AtlasResult r = Atlas::parse(GetParam().text, "broken.atlas");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find("broken.atlas"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

// Lines are counted from 1: in "p.png\nr\nxy: a, 0" the bad number is on the third line, hence
// ":3:". A message without a number leaves the line unchecked. 99999999999 does not fit in 32 bits
// and has to be refused, not wrapped.
const BrokenAtlas kBrokenAtlases[] = {
    {"empty file", "", "no page"},
    {"only blank lines", "\n\n  \n", "no page"},
    {"key where a page belongs", "size: 4,4\n", ":1: expected a page"},
    {"region without size", "p.png\nr\nxy: 0, 0\n", "has no 'size'"},
    {"letters in a number", "p.png\nr\nxy: a, 0\nsize: 1,1\n", ":3: field 'xy'"},
    {"too few numbers", "p.png\nr\nsize: 5\n", "field 'size' needs 2"},
    {"huge number", "p.png\nr\nsize: 99999999999, 1\n", "field 'size'"},
    {"negative size", "p.png\nr\nsize: -1, 4\n", "negative"},
    {"unsupported rotation", "p.png\nr\nsize: 1,1\nrotate: 45\n", "field 'rotate'"},
    {"bad page size", "p.png\nsize: x, 1\n", ":2: field 'size'"},
};

// With no name generator the cases are numbered by their place in the table, so inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Broken, AtlasRefusalTest, ::testing::ValuesIn(kBrokenAtlases));

}  // namespace
}  // namespace pd
