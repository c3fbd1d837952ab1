// Atlas pages: the page table's reader, pictures served from pages (views and flat colours)
// with the single file as the fallback, quads of views batched with their page, pictures
// decoded ahead, and Bézier curves solved from their samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "AssetTestSupport.h"
#include "engine/base/Log.h"
#include "engine/render/PictureTable.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/spine/Animation.h"

namespace pd {
namespace {

using pdtest::MemoryFileSystem;

// --- The table ------------------------------------------------------------------------------

TEST(PictureTable, ReadsPagesPicturesCopiesFlatsAndMipmaps) {
    std::vector<std::string> problems;
    const PictureTable table = PictureTable::parse(
        "# a comment\n"
        "page Page_room_0.png 256 128 mipmap\r\n"
        "page Page_map_0.png 128 128\n"
        "white Page_room_0.png 248 0 8 8\n"
        "picture V1Dust_1.png Page_room_0.png 4 8 72 72\n"
        "picture V1Dust_1.png Page_map_0.png 0 0 72 72\n"
        "flat flash.png 1344 800 255 255 255 255\n"
        "mipmap Puppy.png\n"
        "alone V1BG.png room\n",
        problems);
    EXPECT_TRUE(problems.empty());
    const PictureTable::Entry* dust = table.find("V1Dust_1.png");
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->page, "Page_room_0.png");
    EXPECT_EQ(dust->x, 4);
    EXPECT_EQ(dust->y, 8);
    EXPECT_FALSE(dust->flat);
    ASSERT_EQ(dust->copies.size(), 1u);  // the first line is its home, the second a copy
    EXPECT_EQ(dust->copies[0].page, "Page_map_0.png");
    EXPECT_EQ(dust->copies[0].x, 0);
    EXPECT_TRUE(table.findPage("Page_room_0.png")->hasWhite());
    EXPECT_EQ(table.findPage("Page_room_0.png")->whiteX, 248);
    EXPECT_FALSE(table.findPage("Page_map_0.png")->hasWhite());
    // Pages are numbered in name order.
    EXPECT_EQ(table.pageIndex("Page_map_0.png"), 0);
    EXPECT_EQ(table.pageIndex("Page_room_0.png"), 1);
    EXPECT_EQ(table.pageIndex("Page_bath_0.png"), -1);
    const PictureTable::Entry* flash = table.find("flash.png");
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->flat);
    EXPECT_EQ(flash->width, 1344);
    EXPECT_EQ(flash->rgba[3], 255);
    EXPECT_TRUE(table.isMipmapped("Page_room_0.png"));
    EXPECT_TRUE(table.isMipmapped("Puppy.png"));
    EXPECT_FALSE(table.isMipmapped("Page_map_0.png"));
    EXPECT_EQ(table.pagesOfGroup("room"), std::vector<std::string>{"Page_room_0.png"});
    EXPECT_EQ(table.aloneOfGroup("room"), std::vector<std::string>{"V1BG.png"});
    EXPECT_EQ(table.find("V1Dust_2.png"), nullptr);
}

struct BadLine {
    const char* name;
    const char* line;
};
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class PictureTableBadLine : public ::testing::TestWithParam<BadLine> {};

// One bad line costs its picture its page (the picture then loads alone), never the rest.
TEST_P(PictureTableBadLine, IsSkippedWithItsLineNumber) {
    std::vector<std::string> problems;
    const std::string text = std::string("page P.png 64 64\n") + GetParam().line + "\npicture ok.png P.png 0 0 8 8\n";
    const PictureTable table = PictureTable::parse(text, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("line 2:", 0), 0u) << problems[0];
    EXPECT_NE(table.find("ok.png"), nullptr);
    EXPECT_EQ(table.find("bad.png"), nullptr);
    EXPECT_EQ(table.partsOf("bad.png"), nullptr);
}

TEST(PictureTable, ReadsTheParts) {
    std::vector<std::string> problems;
    const PictureTable table =
        PictureTable::parse("parts sky.png 2 0 0 64 32 1 32 32 32 16 0\nparts hidden.png 0\n", problems);
    EXPECT_TRUE(problems.empty());
    const std::vector<PictureTable::Part>* sky = table.partsOf("sky.png");
    ASSERT_NE(sky, nullptr);
    ASSERT_EQ(sky->size(), 2u);
    EXPECT_TRUE((*sky)[0].opaque);
    EXPECT_EQ((*sky)[1].x, 32);
    EXPECT_EQ((*sky)[1].height, 16);
    EXPECT_FALSE((*sky)[1].opaque);
    ASSERT_NE(table.partsOf("hidden.png"), nullptr);  // wholly hidden: drawn as nothing
    EXPECT_TRUE(table.partsOf("hidden.png")->empty());
    EXPECT_EQ(table.partsOf("other.png"), nullptr);  // drawn whole
}

TEST(PictureTable, ReadsTheCoversOfAPictureInOrder) {
    std::vector<std::string> problems;
    const PictureTable table =
        PictureTable::parse("cover tub.png 60 20 500 200\ncover tub.png 10 30 40 180\n", problems);
    EXPECT_TRUE(problems.empty());
    const std::vector<PictureTable::Cover>* covers = table.coversOf("tub.png");
    ASSERT_NE(covers, nullptr);
    ASSERT_EQ(covers->size(), 2u);
    EXPECT_EQ((*covers)[0].x, 60);
    EXPECT_EQ((*covers)[0].width, 500);
    EXPECT_EQ((*covers)[1].y, 30);
    EXPECT_EQ((*covers)[1].height, 180);
    EXPECT_EQ(table.coversOf("other.png"), nullptr);
}

TEST(PictureTable, ReadsTheCoversOfSkeletonRegionsByAtlasAndRegion) {
    std::vector<std::string> problems;
    const PictureTable table = PictureTable::parse(
        "regioncover Puppy.atlas head 73 98 470 238 3\nregioncover Puppy.atlas head 153 400 310 74 3\n"
        "regioncover PuppyD.atlas head 23 61 81 121 0\n",
        problems);
    EXPECT_TRUE(problems.empty());
    const std::vector<PictureTable::RegionCover>* covers = table.coversOf("Puppy.atlas", "head");
    ASSERT_NE(covers, nullptr);
    ASSERT_EQ(covers->size(), 2u);
    EXPECT_EQ((*covers)[0].x, 73);
    EXPECT_EQ((*covers)[0].height, 238);
    EXPECT_EQ((*covers)[0].levels, 3);
    EXPECT_EQ((*covers)[1].y, 400);
    ASSERT_NE(table.coversOf("PuppyD.atlas", "head"), nullptr);
    EXPECT_EQ(table.coversOf("PuppyD.atlas", "head")->at(0).levels, 0);
    EXPECT_EQ(table.coversOf("Puppy.atlas", "body"), nullptr);
    EXPECT_EQ(table.coversOf("head"), nullptr);  // a region's cover is no picture's
}

// A later line of a picture is a copy: one of its size, on a page that holds no other copy.
TEST(PictureTable, ACopyMustMatchItsHomeOnAnotherPage) {
    std::vector<std::string> problems;
    const PictureTable table = PictureTable::parse(
        "page P.png 64 64\n"
        "page Q.png 64 64\n"
        "picture ok.png P.png 0 0 8 8\n"
        "picture ok.png Q.png 0 0 4 4\n"
        "picture ok.png P.png 8 8 8 8\n"
        "picture ok.png Q.png 16 16 8 8\n"
        "picture ok.png Q.png 32 32 8 8\n",
        problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].rfind("line 4:", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("line 5:", 0), 0u) << problems[1];
    EXPECT_EQ(problems[2].rfind("line 7:", 0), 0u) << problems[2];
    const PictureTable::Entry* ok = table.find("ok.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->page, "P.png");
    ASSERT_EQ(ok->copies.size(), 1u);
    EXPECT_EQ(ok->copies[0].x, 16);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PictureTableBadLine,
    ::testing::Values(
        BadLine{"RectangleOutsideThePage", "picture bad.png P.png 60 0 8 8"},
        BadLine{"UnlistedPage", "picture bad.png Q.png 0 0 8 8"},
        BadLine{"MissingNumbers", "picture bad.png P.png 0 0"},
        BadLine{"NegativeCorner", "picture bad.png P.png -1 0 8 8"},
        BadLine{"ColourOutOfRange", "flat bad.png 8 8 256 0 0 255"}, BadLine{"PageWithoutSize", "page R.png"},
        BadLine{"UnknownKind", "sprite bad.png"}, BadLine{"WhiteOutsideThePage", "white P.png 60 60 8 8"},
        BadLine{"WhiteOnAnUnlistedPage", "white Q.png 0 0 8 8"},
        BadLine{"PartsFewerThanCounted", "parts bad.png 2 0 0 8 8 1"},
        BadLine{"PartsMoreThanCounted", "parts bad.png 1 0 0 8 8 1 8 0 8 8 0"},
        BadLine{"PartOfNoSize", "parts bad.png 1 0 0 0 8 1"},
        BadLine{"PartOpaqueNeitherZeroNorOne", "parts bad.png 1 0 0 8 8 2"},
        BadLine{"PartsCountNegative", "parts bad.png -1"}, BadLine{"CoverOfNoSize", "cover bad.png 0 0 0 8"},
        BadLine{"CoverMissingNumbers", "cover bad.png 0 0 8"}, BadLine{"CoverWithMore", "cover bad.png 0 0 8 8 1"},
        BadLine{"RegionCoverWithoutLevels", "regioncover bad.atlas body 0 0 8 8"},
        BadLine{"RegionCoverOfNoSize", "regioncover bad.atlas body 0 0 8 0 0"},
        BadLine{"RegionCoverNegativeLevels", "regioncover bad.atlas body 0 0 8 8 -1"},
        BadLine{"RegionCoverTooManyLevels", "regioncover bad.atlas body 0 0 8 8 16"},
        BadLine{"RegionCoverWithMore", "regioncover bad.atlas body 0 0 8 8 0 1"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The cache ------------------------------------------------------------------------------

// A renderer that hands what nodes draw to one QuadBatch, so tests read the batch directly.
struct BatchRecorder : Renderer {
    QuadBatch* batch = nullptr;
    std::vector<Rect> hidden;  // what the sprites said they hide, in order
    void hideUnder(const Rect& area) override { hidden.push_back(area); }
    void beginFrame(Size, Size, Color4F) override {}
    void submitQuads(const Texture* t, BlendFunc b, const Quad* q, size_t n) override { batch->add(t, b, q, n); }
    Quad* reserveQuads(const Texture* t, BlendFunc b, size_t n) override { return batch->reserveQuads(t, b, n); }
    void endFrame() override {}
    bool beginOffscreen(Size, float, float, Size, Color4F) override { return false; }
    std::vector<uint8_t> endOffscreen() override { return {}; }
    std::vector<uint8_t> readSurfacePixels(int&, int&) override { return {}; }
    RenderStats lastFrameStats() const override { return {}; }
    std::string describe() const override { return "recorder"; }
};

// A unit quad with coordinates over the whole picture and one colour.
Quad pictureQuad(Color4B color = {255, 255, 255, 255}) {
    Quad quad;
    quad.bl = {0, 0, color, 0.0f, 1.0f};
    quad.br = {1, 0, color, 1.0f, 1.0f};
    quad.tl = {0, 1, color, 0.0f, 0.0f};
    quad.tr = {1, 1, color, 1.0f, 0.0f};
    return quad;
}

// A 16 × 8 page: the left half red, the right half blue; "left.png" and "right.png" are its
// halves, "white.png" a flat picture.
class PicturePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fs = std::make_unique<MemoryFileSystem>();
        files = fs.get();
        previous = FileSystem::setInstance(std::move(fs));
        resetLogOnce();
        oldSink = setLogSink([this](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
        TextureCache::instance().releaseAll();
        // As with a renderer that uploads pixels; a test before this one in the same process may
        // have paired the cache with a counting renderer, which turns the levels off.
        TextureCache::instance().setBuildsMipLevels(true);
        std::vector<uint8_t> page(16 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &page[static_cast<size_t>(y * 16 + x) * 4];
                p[0] = x < 8 ? 255 : 0;
                p[2] = x < 8 ? 0 : 255;
                p[3] = 255;
            }
        }
        files->assets["Page_test_0.png"] = pdtest::encodePngPixels(16, 8, page);
        files->assets["left.png"] = pdtest::solidPng(8, 8, 255, 0, 0, 255);
        files->assets["right.png"] = pdtest::solidPng(8, 8, 0, 0, 255, 255);
        files->assets["white.png"] = pdtest::solidPng(300, 200, 255, 255, 255, 255);
        setTable(
            "page Page_test_0.png 16 8 mipmap\n"
            "picture left.png Page_test_0.png 0 0 8 8\n"
            "picture right.png Page_test_0.png 8 0 8 8\n"
            "flat white.png 300 200 255 255 255 255\n"
            "alone big.png test\n");
    }
    void TearDown() override {
        TextureCache::instance().releaseAll();
        AutoreleasePool::instance().drain();
        setLogSink(oldSink);
        FileSystem::setInstance(std::move(previous));
    }
    void setTable(const std::string& text) {
        files->assets[PictureTable::kFileName] = std::vector<uint8_t>(text.begin(), text.end());
        TextureCache::instance().releaseAll();
    }
    MemoryFileSystem* files = nullptr;
    std::unique_ptr<FileSystem> previous;
    LogSink oldSink;
    std::vector<std::string> lines;
};

TEST_F(PicturePagesTest, APictureOnAPageIsAViewWithItsOwnSizeAndMappedCoordinates) {
    Texture* right = TextureCache::instance().getTexture("right.png");
    ASSERT_TRUE(right->isView());
    EXPECT_FALSE(right->isPlaceholder());
    EXPECT_EQ(right->getName(), "right.png");
    EXPECT_EQ(right->getPixelsWide(), 8);
    EXPECT_EQ(right->getPixelsHigh(), 8);
    EXPECT_EQ(right->getByteCount(), 0u);  // the page counts the bytes
    ASSERT_NE(right->getPage(), nullptr);
    EXPECT_EQ(right->getPage()->getName(), "Page_test_0.png");
    EXPECT_TRUE(right->getPage()->isMipmapped());
    EXPECT_FLOAT_EQ(right->mapU(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(right->mapU(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(right->mapV(1.0f), 1.0f);
    // Both halves share the one page.
    EXPECT_EQ(TextureCache::instance().getTexture("left.png")->getPage(), right->getPage());
}

TEST_F(PicturePagesTest, AFlatPictureSamplesOnePixel) {
    Texture* white = TextureCache::instance().getTexture("white.png");
    ASSERT_TRUE(white->isView());
    EXPECT_EQ(white->getPixelsWide(), 300);
    EXPECT_EQ(white->getPixelsHigh(), 200);
    EXPECT_EQ(white->getPage()->getPixelsWide(), 1);
    EXPECT_EQ(TextureCache::instance().getTotalBytes(), 4u);  // not 300 × 200 × 4
    EXPECT_FLOAT_EQ(white->mapU(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(white->mapU(1.0f), 0.5f);
}

TEST_F(PicturePagesTest, FallsBackToTheSingleFileWithoutATableOrAPage) {
    // A picture the table does not name loads alone.
    files->assets["other.png"] = pdtest::solidPng(4, 4, 1, 2, 3, 255);
    EXPECT_FALSE(TextureCache::instance().getTexture("other.png")->isView());
    // A page that cannot be read: logged by its name, and its pictures load alone.
    files->assets.erase("Page_test_0.png");
    TextureCache::instance().releaseAll();
    Texture* left = TextureCache::instance().getTexture("left.png");
    EXPECT_FALSE(left->isView());
    EXPECT_FALSE(left->isPlaceholder());
    EXPECT_EQ(left->getPixels()[0], 255);
    bool named = false;
    for (const auto& line : lines) named = named || line.find("Page_test_0.png") != std::string::npos;
    EXPECT_TRUE(named);
    // No table at all: every picture loads alone.
    files->assets.erase(PictureTable::kFileName);
    TextureCache::instance().releaseAll();
    EXPECT_FALSE(TextureCache::instance().getTexture("right.png")->isView());
}

TEST_F(PicturePagesTest, APageWithAFlippedBitIsRefusedByNameAndItsPicturesLoadAlone) {
    std::vector<uint8_t> page = files->assets["Page_test_0.png"];
    page[page.size() - 20] ^= 0x10;  // inside the picture data; its checksum is stale now
    files->assets["Page_test_0.png"] = page;
    TextureCache::instance().releaseAll();
    Texture* left = TextureCache::instance().getTexture("left.png");
    EXPECT_FALSE(left->isView());
    EXPECT_EQ(left->getPixels()[0], 255);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Page_test_0.png\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"IDAT\""), std::string::npos) << lines[0];
}

struct DamagedTable {
    const char* name;
    std::string (*junk)();  // what follows the table's good lines
    const char* summary;    // in the one line logged
};

const DamagedTable kDamagedTables[] = {
    {"two_hundred_junk_lines",
     [] {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "picture \x1b[2Jjunk" + std::to_string(i) + "\n";
         return text;
     },
     "200 bad lines skipped, the first line 6: a picture needs a name, a page and a rectangle (\"picture "
     "\\x1B[2Jjunk0\")"},
    {"a_font_in_its_place",
     [] {
         // Binary bytes with the odd newline, as a font file read as text looks.
         std::string text;
         uint32_t state = 7;
         for (int i = 0; i < 40000; ++i) {
             state = state * 1103515245u + 12345u;
             text += static_cast<char>(state >> 24);
         }
         return text;
     },
     "bad lines skipped, the first line 6"},
};

void PrintTo(const DamagedTable& c, std::ostream* out) { *out << c.name; }

class DamagedTableTest : public PicturePagesTest, public ::testing::WithParamInterface<DamagedTable> {};

TEST_P(DamagedTableTest, LogsOneReadableSummaryAndTheGoodLinesStillServe) {
    setTable(
        "page Page_test_0.png 16 8 mipmap\n"
        "picture left.png Page_test_0.png 0 0 8 8\n"
        "picture right.png Page_test_0.png 8 0 8 8\n"
        "flat white.png 300 200 255 255 255 255\n"
        "alone big.png test\n" +
        GetParam().junk());
    EXPECT_TRUE(TextureCache::instance().getTexture("right.png")->isView());
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    EXPECT_EQ(line.rfind("PicturePages.txt: ", 0), 0u) << line;
    EXPECT_NE(line.find(GetParam().summary), std::string::npos) << line;
    EXPECT_LE(line.size(), kMaxLineBytes + 3);
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        << line;
}

INSTANTIATE_TEST_SUITE_P(PicturePages, DamagedTableTest, ::testing::ValuesIn(kDamagedTables),
                         [](const ::testing::TestParamInfo<DamagedTable>& p) { return std::string(p.param.name); });

TEST_F(PicturePagesTest, APageGoesWithTheLastOfItsPictures) {
    TextureCache& cache = TextureCache::instance();
    {
        RefPtr<Texture> held(cache.getTexture("left.png"));
        AutoreleasePool::instance().drain();
        cache.releaseUnused();
        EXPECT_TRUE(cache.contains("Page_test_0.png"));
    }
    cache.releaseUnused();
    EXPECT_FALSE(cache.contains("left.png"));
    EXPECT_FALSE(cache.contains("Page_test_0.png"));
    EXPECT_EQ(cache.getTotalBytes(), 0u);
}

TEST_F(PicturePagesTest, QuadsOfAViewAreDrawnFromItsPageInOneRun) {
    QuadBatch batch;
    Texture* left = TextureCache::instance().getTexture("left.png");
    Texture* right = TextureCache::instance().getTexture("right.png");
    Quad quad;
    quad.bl = {0, 0, {}, 0.0f, 1.0f};
    quad.br = {1, 0, {}, 1.0f, 1.0f};
    quad.tl = {0, 1, {}, 0.0f, 0.0f};
    quad.tr = {1, 1, {}, 1.0f, 0.0f};
    batch.add(left, BlendFunc::alphaBlend(), &quad, 1);
    batch.add(right, BlendFunc::alphaBlend(), &quad, 1);
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_EQ(batch.runs()[0].texture, left->getPage());
    EXPECT_FLOAT_EQ(batch.quads()[0].br.u, 0.5f);
    EXPECT_FLOAT_EQ(batch.quads()[1].bl.u, 0.5f);
    EXPECT_FLOAT_EQ(batch.quads()[1].br.u, 1.0f);
}

TEST_F(PicturePagesTest, ASpriteOfAViewWritesPageCoordinatesAndFlips) {
    QuadBatch batch;
    Sprite* sprite = Sprite::create("right.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{8.0f, 8.0f}));
    sprite->setFlippedX(true);
    BatchRecorder recorder;
    recorder.batch = &batch;
    DrawContext context;
    context.renderer = &recorder;
    sprite->draw(context, AffineTransform::translation(10.0f, 20.0f));
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_EQ(batch.runs()[0].texture, sprite->getTexture()->getPage());
    const Quad& q = batch.quads()[0];
    EXPECT_FLOAT_EQ(q.bl.x, 10.0f);
    EXPECT_FLOAT_EQ(q.tr.x, 18.0f);
    EXPECT_FLOAT_EQ(q.tr.y, 28.0f);
    EXPECT_FLOAT_EQ(q.bl.u, 1.0f);  // flipped: the left corner shows the page's right edge
    EXPECT_FLOAT_EQ(q.br.u, 0.5f);
    AutoreleasePool::instance().drain();
}

// A picture cut into parts (a background of its own, 64 × 32 here): each part is one quad at
// its place in node space with its texture coordinates, the opaque ones in a draw call of
// their own without blending while the sprite is fully opaque; a flip mirrors the places.
TEST_F(PicturePagesTest, ACutPictureDrawsItsPartsOnly) {
    files->assets["cut.png"] = pdtest::solidPng(64, 32, 10, 20, 30, 255);
    setTable("parts cut.png 2 0 0 32 32 1 32 16 32 16 0\n");
    Sprite* sprite = Sprite::create("cut.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{64.0f, 32.0f}));  // boxes stay the whole picture's
    BatchRecorder recorder;
    DrawContext context;
    context.renderer = &recorder;
    struct Case {
        const char* what;
        bool flipped;
        uint8_t opacity;
        BlendFunc firstBlend;
        float secondLeft, secondU0;  // the second part's left edge (node x) and its u there
    };
    const Case cases[] = {
        {"opaque sprite", false, 255, BlendFunc::opaque(), 32.0f, 0.5f},
        {"fading sprite", false, 200, BlendFunc::alphaBlend(), 32.0f, 0.5f},
        {"flipped", true, 255, BlendFunc::opaque(), 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuadBatch batch;
        recorder.batch = &batch;
        sprite->setFlippedX(c.flipped);
        sprite->setOpacity(c.opacity);
        sprite->draw(context, AffineTransform{});
        ASSERT_EQ(batch.quads().size(), 2u);
        ASSERT_EQ(batch.runs().size(), c.opacity == 255 ? 2u : 1u);
        EXPECT_EQ(batch.runs()[0].blend, c.firstBlend);
        // The first quad is the opaque left half, the whole height.
        const Quad& first = batch.quads()[0];
        EXPECT_FLOAT_EQ(first.tl.y - first.bl.y, 32.0f);
        // The second is the lower right quarter: rows 16..32 from the top are node y 0..16.
        const Quad& second = batch.quads()[1];
        EXPECT_FLOAT_EQ(second.bl.x, c.secondLeft);
        EXPECT_FLOAT_EQ(second.bl.y, 0.0f);
        EXPECT_FLOAT_EQ(second.tl.y, 16.0f);
        EXPECT_FLOAT_EQ(second.bl.u, c.secondU0);
        EXPECT_FLOAT_EQ(second.tl.v, 0.5f);
        EXPECT_FLOAT_EQ(second.bl.v, 1.0f);
    }
    // A wholly hidden picture draws nothing.
    files->assets["hidden.png"] = pdtest::solidPng(8, 8, 1, 2, 3, 255);
    setTable("parts hidden.png 0\n");
    Sprite* hidden = Sprite::create("hidden.png");
    QuadBatch batch;
    recorder.batch = &batch;
    hidden->draw(context, AffineTransform{});
    EXPECT_TRUE(batch.quads().empty());
    AutoreleasePool::instance().drain();
}

// A picture with a cover says, before its quads, where it hides what is under it: the cover
// through the sprite's transform, upright (the largest upright box of the same proportions
// inside it when turned), and only while the sprite is drawn "over" at full opacity.
TEST_F(PicturePagesTest, ASpriteSaysWhereItsPictureHidesWhatIsUnderIt) {
    files->assets["tub.png"] = pdtest::solidPng(64, 32, 10, 20, 30, 255);
    setTable("cover tub.png 4 4 48 16\n");  // node x 4..52, y 12..28 (rows run down)
    Sprite* sprite = Sprite::create("tub.png");
    ASSERT_NE(sprite, nullptr);
    BatchRecorder recorder;
    DrawContext context;
    context.renderer = &recorder;
    struct Case {
        const char* what;
        AffineTransform transform;
        uint8_t opacity;
        BlendFunc blend;
        bool flipped;
        std::vector<Rect> hidden;
    };
    const float quarter = 3.14159265f / 2.0f;
    const Case cases[] = {
        {"upright", AffineTransform{}, 255, BlendFunc::alphaBlend(), false, {Rect(4, 12, 48, 16)}},
        {"scaled and moved",
         AffineTransform::translation(100, 50) * AffineTransform::scaling(2, 0.5f),
         255,
         BlendFunc::alphaBlend(),
         false,
         {Rect(108, 56, 96, 8)}},
        {"flipped", AffineTransform{}, 255, BlendFunc::alphaBlend(), true, {Rect(12, 12, 48, 16)}},
        {"turned a quarter",
         AffineTransform::rotation(quarter),
         255,
         BlendFunc::alphaBlend(),
         false,
         {Rect(-28, 4, 16, 48)}},
        {"fading", AffineTransform{}, 254, BlendFunc::alphaBlend(), false, {}},
        {"added light", AffineTransform{}, 255, BlendFunc::additive(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuadBatch batch;
        recorder.batch = &batch;
        recorder.hidden.clear();
        sprite->setOpacity(c.opacity);
        sprite->setBlendFunc(c.blend);
        sprite->setFlippedX(c.flipped);
        sprite->draw(context, c.transform);
        ASSERT_EQ(recorder.hidden.size(), c.hidden.size());
        for (size_t i = 0; i < c.hidden.size(); ++i) {
            EXPECT_NEAR(recorder.hidden[i].getMinX(), c.hidden[i].getMinX(), 1e-3f);
            EXPECT_NEAR(recorder.hidden[i].getMinY(), c.hidden[i].getMinY(), 1e-3f);
            EXPECT_NEAR(recorder.hidden[i].size.width, c.hidden[i].size.width, 1e-3f);
            EXPECT_NEAR(recorder.hidden[i].size.height, c.hidden[i].size.height, 1e-3f);
        }
    }
    // Turned by an eighth, the box fits inside the turned cover: every corner of it is within
    // the cover's own rectangle once turned back.
    QuadBatch batch;
    recorder.batch = &batch;
    recorder.hidden.clear();
    sprite->setOpacity(255);
    sprite->setBlendFunc(BlendFunc::alphaBlend());
    sprite->setFlippedX(false);
    const AffineTransform eighth = AffineTransform::rotation(quarter / 2.0f);
    sprite->draw(context, eighth);
    ASSERT_EQ(recorder.hidden.size(), 1u);
    const Rect box = recorder.hidden[0];
    EXPECT_GT(box.size.width * box.size.height, 100.0f);
    const AffineTransform back = eighth.inverse();
    for (Vec2 corner : {box.origin, Vec2{box.getMaxX(), box.getMinY()}, Vec2{box.getMinX(), box.getMaxY()},
                        Vec2{box.getMaxX(), box.getMaxY()}}) {
        const Vec2 p = back.apply(corner);
        EXPECT_GE(p.x, 4.0f - 1e-3f);
        EXPECT_LE(p.x, 52.0f + 1e-3f);
        EXPECT_GE(p.y, 12.0f - 1e-3f);
        EXPECT_LE(p.y, 28.0f + 1e-3f);
    }
    AutoreleasePool::instance().drain();
}

TEST_F(PicturePagesTest, PicturesDecodedAheadAreServedAndCounted) {
    TextureCache& cache = TextureCache::instance();
    files->assets["big.png"] = pdtest::solidPng(32, 16, 9, 8, 7, 255);
    cache.preloadGroup("test");  // the page and the group's single picture
    cache.finishPreloads();
    // The page is mipmapped: its levels (8 x 4 down to 1 x 1) are built with the decode.
    EXPECT_EQ(cache.getPreloadedBytes(), 16u * 8u * 4u + (32u + 8u + 2u + 1u) * 4u + 32u * 16u * 4u);
    // Served from what was decoded, not read again.
    files->assets.erase("Page_test_0.png");
    files->assets.erase("big.png");
    EXPECT_TRUE(cache.getTexture("left.png")->isView());
    Texture* big = cache.getTexture("big.png");
    EXPECT_FALSE(big->isPlaceholder());
    EXPECT_EQ(big->getPixelsWide(), 32);
    EXPECT_EQ(cache.getPreloadedBytes(), 0u);
}

// Decoded ahead and made a texture before any scene asks: the renderer can upload it ahead,
// the scene that asks gets that very texture, and until then the dump's figures leave it out.
TEST_F(PicturePagesTest, PicturesDecodedAheadBecomeTexturesForTheSceneThatAsks) {
    TextureCache& cache = TextureCache::instance();
    files->assets["big.png"] = pdtest::solidPng(32, 16, 9, 8, 7, 255);
    const size_t countBefore = cache.getTextureCount();
    const size_t bytesBefore = cache.getTextureBytes();
    cache.preloadGroup("test");
    cache.finishPreloads();
    cache.stageDecoded();
    const std::vector<Texture*> ahead = cache.texturesDecodedAhead();
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_EQ(cache.getTextureCount(), countBefore);
    EXPECT_EQ(cache.getTextureBytes(), bytesBefore);
    const size_t preloaded = cache.getPreloadedBytes();
    EXPECT_EQ(preloaded, 16u * 8u * 4u + (32u + 8u + 2u + 1u) * 4u + 32u * 16u * 4u);
    Texture* page = nullptr;
    for (Texture* t : ahead) {
        if (t->getName() == "Page_test_0.png") page = t;
    }
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isMipmapped());
    EXPECT_EQ(page->getMipLevels().size(), 4u) << "levels 8 x 4 down to 1 x 1, built with the decode";
    // Nothing is read again: the files are gone.
    files->assets.erase("Page_test_0.png");
    files->assets.erase("big.png");
    Texture* left = cache.getTexture("left.png");
    EXPECT_EQ(left->getPage(), page);
    EXPECT_FALSE(cache.getTexture("big.png")->isPlaceholder());
    EXPECT_TRUE(cache.texturesDecodedAhead().empty());
    EXPECT_EQ(cache.getPreloadedBytes(), 0u);
    // Asked for, they are ordinary cached textures and survive the scene change that came.
    cache.releaseUnused();
    EXPECT_TRUE(cache.contains("Page_test_0.png"));
}

// Made ahead and never asked for: dropped two scene changes later like any picture decoded
// ahead, and at once by a jump.
TEST_F(PicturePagesTest, TexturesMadeAheadThatNoSceneTakesGoToo) {
    TextureCache& cache = TextureCache::instance();
    cache.preload({"right.png"});
    cache.finishPreloads();
    cache.stageDecoded();
    ASSERT_EQ(cache.texturesDecodedAhead().size(), 1u);
    cache.releaseUnused();
    EXPECT_EQ(cache.texturesDecodedAhead().size(), 1u);
    cache.releaseUnused();
    EXPECT_TRUE(cache.texturesDecodedAhead().empty());
    EXPECT_EQ(cache.getPreloadedBytes(), 0u);
    cache.preload({"right.png"});
    cache.finishPreloads();
    cache.stageDecoded();
    cache.dropPreloaded();
    EXPECT_TRUE(cache.texturesDecodedAhead().empty());
}

// A picture already cached when a screen asks for it ahead is kept, not decoded again: it
// outlives the scene change that would free it, then goes two changes later like any picture
// decoded ahead; forgetting it lets it go at the next release.
TEST_F(PicturePagesTest, ACachedPictureAskedForAheadIsKeptThroughTheSceneChange) {
    TextureCache& cache = TextureCache::instance();
    Texture* right = cache.getTexture("right.png");
    AutoreleasePool::instance().drain();
    cache.preload({"right.png"});
    EXPECT_FALSE(cache.isDecodingAhead()) << "nothing to decode";
    cache.releaseUnused();
    ASSERT_TRUE(cache.contains("right.png"));
    EXPECT_EQ(cache.getTexture("right.png"), right);
    cache.releaseUnused();
    cache.releaseUnused();
    EXPECT_FALSE(cache.contains("right.png"));

    cache.getTexture("right.png");
    AutoreleasePool::instance().drain();
    cache.preload({"right.png", "big.png"});
    files->assets["big.png"] = pdtest::solidPng(32, 16, 9, 8, 7, 255);
    cache.finishPreloads();
    cache.stageDecoded();
    cache.forgetPreloaded({"right.png", "big.png"});
    EXPECT_TRUE(cache.texturesDecodedAhead().empty());
    cache.releaseUnusedTextures();
    EXPECT_FALSE(cache.contains("right.png"));
}

// A renderer that only counts gets no mipmap levels built for it: it would just hold them.
TEST_F(PicturePagesTest, NoMipLevelsAreBuiltWhenNothingUploadsThem) {
    TextureCache& cache = TextureCache::instance();
    cache.setBuildsMipLevels(false);
    cache.preloadGroup("test");
    cache.finishPreloads();
    cache.stageDecoded();
    cache.setBuildsMipLevels(true);
    for (Texture* t : cache.texturesDecodedAhead()) EXPECT_TRUE(t->getMipLevels().empty()) << t->getName();
}

TEST_F(PicturePagesTest, PicturesDecodedAheadThatNoSceneTakesGoAfterTwoSceneChanges) {
    TextureCache& cache = TextureCache::instance();
    cache.preload({"right.png"});
    cache.finishPreloads();
    const size_t bytes = cache.getPreloadedBytes();
    EXPECT_EQ(bytes, 8u * 8u * 4u);
    cache.releaseUnused();  // the scene that asked for them arrives
    EXPECT_EQ(cache.getPreloadedBytes(), bytes);
    cache.releaseUnused();  // and leaves without them
    EXPECT_EQ(cache.getPreloadedBytes(), 0u);
    cache.preload({"right.png"});
    cache.dropPreloaded();
    EXPECT_EQ(cache.getPreloadedBytes(), 0u);
}

TEST_F(PicturePagesTest, AReleasedCopyIsReadAgainFromItsFile) {
    files->assets["other.png"] = pdtest::solidPng(4, 4, 1, 2, 3, 255);
    Texture* other = TextureCache::instance().getTexture("other.png");
    ASSERT_TRUE(other->isReloadable());
    const std::vector<uint8_t> pixels = other->getPixels();
    other->releasePixels();
    EXPECT_EQ(other->getByteCount(), 0u);
    ASSERT_TRUE(TextureCache::instance().reloadPixels(*other));
    EXPECT_EQ(other->getPixels(), pixels);
    // Generated pictures have no file to go back to.
    Texture* placeholder = TextureCache::instance().getTexture("missing.png");
    EXPECT_FALSE(placeholder->isReloadable());
    EXPECT_FALSE(TextureCache::instance().reloadPixels(*placeholder));
}

// --- Sharing the draw call of the page drawn last ---------------------------------------------

// Beside the fixture's page, a scene's 32 × 8 page: its own "scene.png" (green), a copy of
// "right.png" and a white block; and a flat half-transparent red picture.
class SharedDrawCallTest : public PicturePagesTest {
protected:
    void SetUp() override {
        PicturePagesTest::SetUp();
        std::vector<uint8_t> page(32 * 8 * 4, 255);
        files->assets["Page_scene_0.png"] = pdtest::encodePngPixels(32, 8, page);
        files->assets["scene.png"] = pdtest::solidPng(8, 8, 0, 255, 0, 255);
        files->assets["own.png"] = pdtest::solidPng(4, 4, 9, 9, 9, 255);
        setTable(
            "page Page_scene_0.png 32 8\n"
            "page Page_test_0.png 16 8 mipmap\n"
            "white Page_scene_0.png 24 0 8 8\n"
            "picture left.png Page_test_0.png 0 0 8 8\n"
            "picture right.png Page_test_0.png 8 0 8 8\n"
            "picture scene.png Page_scene_0.png 0 0 8 8\n"
            "picture right.png Page_scene_0.png 8 0 8 8\n"
            "flat tint.png 300 200 255 0 0 128\n");
    }
    Texture* get(const char* name) { return TextureCache::instance().getTexture(name); }
    void add(const char* name, BlendFunc blend = BlendFunc::alphaBlend(), Color4B color = {255, 255, 255, 255}) {
        const Quad quad = pictureQuad(color);
        batch.add(name ? get(name) : nullptr, blend, &quad, 1);
    }
    QuadBatch batch;
};

TEST_F(SharedDrawCallTest, ASharedPictureIsDrawnFromItsCopyOnThePageDrawnLast) {
    const Texture* scenePage = get("scene.png")->getPage();
    EXPECT_EQ(scenePage->getPageIndex(), 0);
    add("scene.png");
    add("right.png");
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_EQ(batch.runs()[0].texture, scenePage);
    EXPECT_FLOAT_EQ(batch.quads()[1].bl.u, 8.0f / 32.0f);  // the copy's corner, not the home's
    EXPECT_FLOAT_EQ(batch.quads()[1].br.u, 16.0f / 32.0f);
    // A texture of its own between them (a skeleton's page): the copy still goes with the
    // scene's page, so the scene's next picture joins it.
    add("own.png");
    add("right.png");
    add("scene.png");
    ASSERT_EQ(batch.runs().size(), 3u);
    EXPECT_EQ(batch.runs()[2].texture, scenePage);
    EXPECT_EQ(batch.runs()[2].count, 2u);
    // With no page drawn yet the picture is drawn from its home.
    batch.clear();
    add("right.png");
    EXPECT_EQ(batch.runs()[0].texture, get("left.png")->getPage());
    EXPECT_FLOAT_EQ(batch.quads()[0].bl.u, 0.5f);
}

// A page decoded ahead (and made a texture ahead) shares its draw call as a page read now.
TEST_F(SharedDrawCallTest, APageDecodedAheadTakesCopiesAndPlainColourToo) {
    TextureCache& cache = TextureCache::instance();
    cache.preload({"Page_scene_0.png"});
    cache.finishPreloads();
    cache.stageDecoded();
    add("scene.png");
    add("right.png");
    add(nullptr);
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_EQ(batch.runs()[0].texture->getPageIndex(), 0);
    EXPECT_TRUE(batch.runs()[0].texture->hasWhiteTexel());
}

TEST_F(SharedDrawCallTest, PlainColourAndFlatPicturesSampleTheWhiteTexelOfThePageDrawnLast) {
    add("scene.png");
    add(nullptr, BlendFunc::alphaBlend(), {10, 20, 30, 200});
    add("tint.png", BlendFunc::alphaBlend(), {255, 255, 255, 128});
    ASSERT_EQ(batch.runs().size(), 1u);
    for (size_t i : {1u, 2u}) {
        EXPECT_FLOAT_EQ(batch.quads()[i].tr.u, 28.0f / 32.0f);  // the middle of the white block
        EXPECT_FLOAT_EQ(batch.quads()[i].bl.v, 4.0f / 8.0f);
    }
    EXPECT_EQ(batch.quads()[1].bl.color, (Color4B{10, 20, 30, 200}));
    EXPECT_EQ(batch.quads()[2].bl.color, (Color4B{255, 0, 0, 64}));  // the flat colour times the vertex's
    // A page without a white block keeps them apart: plain colour on the renderer's white
    // texture, the flat picture on its own pixel, its colour left to that pixel.
    batch.clear();
    add("left.png");
    add(nullptr);
    add("tint.png");
    ASSERT_EQ(batch.runs().size(), 3u);
    EXPECT_EQ(batch.runs()[1].texture, nullptr);
    EXPECT_EQ(batch.runs()[2].texture, get("tint.png")->getPage());
    EXPECT_EQ(batch.quads()[2].bl.color, (Color4B{255, 255, 255, 255}));
}

TEST_F(SharedDrawCallTest, AdditiveQuadsJoinTheOverRunMarkedOtherBlendsDoNot) {
    add("scene.png");
    add("scene.png", BlendFunc::additive());
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_EQ(batch.runs()[0].blend, BlendFunc::alphaBlend());
    EXPECT_FLOAT_EQ(batch.quads()[1].br.u, QuadBatch::kAdditiveU + 8.0f / 32.0f);
    EXPECT_FLOAT_EQ(batch.quads()[0].br.u, 8.0f / 32.0f);
    const BlendFunc multiply{BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha};
    add("scene.png", multiply);
    ASSERT_EQ(batch.runs().size(), 2u);
    EXPECT_EQ(batch.runs()[1].blend, multiply);
    EXPECT_LT(batch.quads()[2].br.u, 1.5f);
    // Quads written in place cannot be marked: only "over" lends its storage.
    EXPECT_EQ(batch.reserveQuads(get("own.png"), BlendFunc::additive(), 1), nullptr);
    EXPECT_NE(batch.reserveQuads(get("own.png"), BlendFunc::alphaBlend(), 1), nullptr);
}

TEST_F(SharedDrawCallTest, SpritesOfSharedAndFlatPicturesJoinTheScenesDrawCall) {
    BatchRecorder recorder;
    recorder.batch = &batch;
    DrawContext context;
    context.renderer = &recorder;
    Sprite* scene = Sprite::create("scene.png");
    Sprite* shared = Sprite::create("right.png");
    Sprite* flat = Sprite::create("tint.png");
    ASSERT_TRUE(scene && shared && flat);
    shared->setFlippedX(true);
    scene->draw(context, AffineTransform::translation(0.0f, 0.0f));
    shared->draw(context, AffineTransform::translation(10.0f, 0.0f));
    flat->draw(context, AffineTransform::translation(0.0f, 0.0f));
    ASSERT_EQ(batch.runs().size(), 1u);
    const Quad& q = batch.quads()[1];
    EXPECT_FLOAT_EQ(q.bl.x, 10.0f);
    EXPECT_FLOAT_EQ(q.tr.x, 18.0f);
    EXPECT_FLOAT_EQ(q.bl.u, 16.0f / 32.0f);  // flipped, on the copy
    EXPECT_FLOAT_EQ(q.br.u, 8.0f / 32.0f);
    EXPECT_FLOAT_EQ(batch.quads()[2].tr.x, 300.0f);
    EXPECT_EQ(batch.quads()[2].tr.color, (Color4B{255, 0, 0, 128}));
    AutoreleasePool::instance().drain();
}

// --- Curves ---------------------------------------------------------------------------------

// The value of the curve at `fraction`, solved in double precision by bisection to the end.
double exactCurve(const float controls[4], double fraction) {
    const double c[4] = {controls[0], controls[1], controls[2], controls[3]};
    auto x = [&](double s) { return 3 * (1 - s) * (1 - s) * s * c[0] + 3 * (1 - s) * s * s * c[2] + s * s * s; };
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 60; ++i) (x(0.5 * (lo + hi)) < fraction ? lo : hi) = 0.5 * (lo + hi);
    const double s = 0.5 * (lo + hi), u = 1.0 - s;
    return 3 * u * u * s * c[1] + 3 * u * s * s * c[3] + s * s * s;
}

// The sampled start and the bracketed Newton steps find the curve's value, for gentle curves,
// steep ones and those that stand vertical in the middle.
TEST(CurveSegment, SampledSolutionFindsTheCurve) {
    const float controls[][4] = {{0.25f, 0.1f, 0.25f, 1.0f}, {0.42f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.58f, 1.0f},
                                 {0.9f, -0.5f, 0.1f, 1.5f},  {0.0f, 1.0f, 1.0f, 0.0f},  {1.0f, 0.0f, 0.0f, 1.0f}};
    for (const auto& c : controls) {
        CurveSegment curve;
        curve.type = CurveSegment::Bezier;
        curve.cx1 = c[0];
        curve.cy1 = c[1];
        curve.cx2 = c[2];
        curve.cy2 = c[3];
        curve.prepare();
        for (int i = 0; i <= 100; ++i) {
            const float f = static_cast<float>(i) / 100.0f;
            EXPECT_NEAR(curve.evaluate(f, 0.0f, 1.0f), exactCurve(c, f), 1e-3)
                << "controls " << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << " at " << f;
        }
    }
}

}  // namespace
}  // namespace pd
