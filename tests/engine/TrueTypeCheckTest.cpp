// TrueTypeCheck: a whole font passes with its kerning; damaged copies of it are refused with
// what is wrong, and a label in a refused font is drawn without text after one log line.
#include "engine/render/TrueTypeCheck.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DiskFileSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Label.h"
#include "tests/engine/TestSupport.h"

namespace pd {
namespace {

using Bytes = std::vector<uint8_t>;

// A whole font with both kerning tables: the one the pack's font is cut from (which keeps a
// few glyphs and no pairs to kern), from the Debian package fonts-liberation2.
const std::string kFontPath = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";

uint32_t read32(const Bytes& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
void write16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}
void write32(Bytes& b, size_t at, uint32_t v) {
    write16(b, at, static_cast<uint16_t>(v >> 16));
    write16(b, at + 2, static_cast<uint16_t>(v));
}

// The directory record of `tag` (its offset in the file), or 0.
size_t recordOf(const Bytes& font, const char* tag) {
    const size_t tables = (size_t{font[4]} << 8) | font[5];
    for (size_t i = 0; i < tables; ++i) {
        if (std::memcmp(&font[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
    }
    return 0;
}
size_t tableOf(const Bytes& font, const char* tag) { return read32(font, recordOf(font, tag) + 8); }

struct Damage {
    const char* name;
    void (*apply)(Bytes& font);
    const char* why;  // in the check's message
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

const Damage kDamages[] = {
    {"cut_to_20722_bytes", [](Bytes& f) { f.resize(20722); }, "outside the file"},
    {"thirteen_bytes_claiming_19_tables",
     [](Bytes& f) {
         f.resize(13);
         write16(f, 4, 19);
     },
     "table directory"},
    {"table_offset_past_the_end", [](Bytes& f) { write32(f, recordOf(f, "hmtx") + 8, 0x7FFFFFF0u); }, "'hmtx'"},
    {"required_table_missing", [](Bytes& f) { std::memcpy(&f[recordOf(f, "loca")], "xxxx", 4); }, "'loca'"},
    {"glyph_location_past_glyf",
     [](Bytes& f) {
         const size_t loca = tableOf(f, "loca");
         const bool shortFormat = f[tableOf(f, "head") + 51] == 0;
         if (shortFormat)
             write16(f, loca + 2, 0xFFFF);
         else
             write32(f, loca + 4, 0x00FFFFFFu);
     },
     "outside 'glyf'"},
    {"units_per_em_zero", [](Bytes& f) { write16(f, tableOf(f, "head") + 18, 0); }, "units per em"},
    {"unknown_location_format", [](Bytes& f) { write16(f, tableOf(f, "head") + 50, 7); }, "location format"},
    {"metrics_for_more_glyphs_than_hmtx_holds", [](Bytes& f) { write16(f, tableOf(f, "hhea") + 34, 0xFFFF); },
     "'hmtx'"},
    {"more_glyphs_than_loca_holds", [](Bytes& f) { write16(f, tableOf(f, "maxp") + 4, 0xFFFF); }, "cut short"},
    {"character_map_records_past_the_table", [](Bytes& f) { write16(f, tableOf(f, "cmap") + 2, 0xFFFF); }, "'cmap'"},
};

class TrueTypeCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFontPath)) GTEST_SKIP() << kFontPath << " is missing (fonts-liberation2)";
        font = pdtest::readFileBytes(kFontPath);
    }
    Bytes font;
};

TEST_F(TrueTypeCheckTest, AWholeFontPassesWithItsKerning) {
    const TrueTypeCheck::Result r = TrueTypeCheck::check(font.data(), font.size());
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_GT(r.glyphCount, 100);
    EXPECT_TRUE(r.kernUsable);
    EXPECT_TRUE(r.gposUsable);
}

TEST_F(TrueTypeCheckTest, EveryCutOfTheFileIsRefused) {
    // Past the directory every table lies beyond some cut; the rasteriser would read there.
    for (size_t size = 0; size < font.size(); size += 997) {
        const TrueTypeCheck::Result r = TrueTypeCheck::check(font.data(), size);
        EXPECT_FALSE(r.ok()) << size << " bytes";
    }
}

TEST_F(TrueTypeCheckTest, ADamagedKerningTableIsDroppedNotTheFont) {
    write16(font, tableOf(font, "GPOS") + 8, 0xFFF0);   // the lookup list past the table
    write16(font, tableOf(font, "kern") + 10, 0xFFFF);  // more pairs than the table holds
    const TrueTypeCheck::Result r = TrueTypeCheck::check(font.data(), font.size());
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.gposUsable);
    EXPECT_FALSE(r.kernUsable);
}

// What the fuzzer found the rasteriser doing with fonts the first checks let through: reading
// past an outline whose last contour is one off-curve point, and converting a component moved
// and scaled beyond 16 bits.
TEST(TrueTypeCheckFound, FontsTheFuzzerFoundAreRefused) {
    const struct {
        const char* file;
        const char* why;
    } found[] = {{"lone_off_curve_point.ttf", "lone off-curve point"},
                 {"component_out_of_range.ttf", "out of the coordinate range"}};
    for (const auto& f : found) {
        const Bytes font = pdtest::readFileBytes(std::string(PUPPYDAY_TEST_DATA_DIR) + "/fuzz/corpus/font/" + f.file);
        ASSERT_FALSE(font.empty()) << f.file;
        const TrueTypeCheck::Result r = TrueTypeCheck::check(font.data(), font.size());
        EXPECT_NE(r.error.find(f.why), std::string::npos) << f.file << ": " << r.error;
    }
}

class DamagedFontTest : public TrueTypeCheckTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFontTest, RefusedWithTheReasonAndLabelsDrawNoText) {
    GetParam().apply(font);
    const TrueTypeCheck::Result r = TrueTypeCheck::check(font.data(), font.size());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().why), std::string::npos) << r.error;

    pdtest::TempDir assets, writable;
    // Named after the case: parsed fonts stay cached by name for the process.
    const std::string name = std::string(GetParam().name) + ".ttf";
    pdtest::writeFileBytes(assets / name, font);
    auto previous = FileSystem::setInstance(std::make_unique<DiskFileSystem>(assets.path(), writable.path()));
    resetLogOnce();
    pdtest::LogCapture logs;
    for (const char* text : {"100", "Tidy up!"}) {
        Label* label = Label::createWithTTF(text, name, 50);
        ASSERT_NE(label, nullptr);
        label->enableOutline({0, 0, 255, 255}, 3);
        NullRenderer renderer;
        renderer.beginFrame({1024, 768}, {1024, 768}, {});
        DrawContext context;
        context.renderer = &renderer;
        label->visit(context, AffineTransform::identity());
        renderer.endFrame();
        EXPECT_TRUE(renderer.batch().quads().empty());
    }
    EXPECT_EQ(logs.count("\"" + name + "\""), 1u);
    AutoreleasePool::instance().drain();
    FontAtlas::releaseUnused();
    FileSystem::setInstance(std::move(previous));
}

INSTANTIATE_TEST_SUITE_P(TrueTypeCheck, DamagedFontTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pd
