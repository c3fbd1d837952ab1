// The asset pack: every file the game loads is in assets/, loads through the engine's own
// readers, and the skeletons carry the slots and animations the scenes name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb_truetype.h>

#include "engine/audio/Mp3Info.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleConfigCache.h"
#include "engine/platform/DiskFileSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TrueTypeCheck.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonDataCache.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

const std::string kAssets = PUPPYDAY_DEFAULT_ASSET_DIR;
// Found relative to the test data directory, so moving either directory breaks this path.
const std::string kManifest = std::string(PUPPYDAY_TEST_DATA_DIR) + "/../tools/assets/manifest.txt";

// One name a line, blank lines skipped and nothing trimmed. An unreadable file gives an empty
// list, not an error, and a loop over it would then check nothing; the tests that rely on it need
// a count or similar guard of their own.
std::vector<std::string> manifest() {
    std::vector<std::string> names;
    std::ifstream in(kManifest);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

// The part after the last dot, without the dot and with its case kept: "arial.ttf" gives "ttf",
// and a name without a dot gives an empty string.
std::string extension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// Pairs a skeleton with its atlas: "Puppy.json" gives "Puppy", hence "Puppy.atlas". A name without
// a dot comes back whole.
std::string stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

// How far, in any channel, a bled pixel may be from the mean of its visible neighbours.
constexpr int kBledColourSlack = 48;

// Points the engine's global file system at the real asset directory for the length of one test.
// The texture and skeleton caches are global too, so they are emptied on both sides of the swap;
// otherwise a test could be served something loaded through another file system.
class AssetPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = pd::FileSystem::setInstance(std::make_unique<pd::DiskFileSystem>(kAssets, dir.path()));
        pd::TextureCache::instance().releaseAll();
        pd::SkeletonDataCache::instance().clear();
    }
    void TearDown() override {
        pd::TextureCache::instance().releaseAll();
        pd::SkeletonDataCache::instance().clear();
        pd::FileSystem::setInstance(std::move(previous));
    }
    // A texture can come back as a placeholder, so a non-null pointer alone does not prove that
    // the picture was decoded.
    static bool pictureLoads(const std::string& name) {
        pd::Texture* t = pd::TextureCache::instance().getTexture(name);
        return t && !t->isPlaceholder() && t->getPixelsWide() > 0;
    }
    struct TempDir {
        TempDir() {
            // mkdtemp writes the chosen name over the X characters, so this has to be a writable
            // array and not a pointer to a literal.
            char pattern[] = "/tmp/puppyday-assets-XXXXXX";
            path_ = ::mkdtemp(pattern) ? pattern : "/tmp";
        }
        ~TempDir() {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
        const std::string& path() const { return path_; }
        std::string path_;
    } dir;
    // Owns the file system that was installed before the test, until TearDown hands it back.
    std::unique_ptr<pd::FileSystem> previous;
};

TEST_F(AssetPackTest, EveryFileOfTheManifestLoadsThroughTheEngine) {
    const std::vector<std::string> names = manifest();
    // Also catches a manifest that could not be read, which would leave the loop below with
    // nothing to do. The number has to follow the manifest when files are added or removed.
    ASSERT_EQ(names.size(), 332u) << "cannot read " << kManifest;
    const pd::PictureTable& table = pd::TextureCache::instance().pictureTable();
    for (const std::string& name : names) {
        const std::string kind = extension(name);
        // A picture on a page or of one flat colour is served by the page table, not a file.
        ASSERT_TRUE(pd::FileSystem::instance().assetExists(name) || (kind == "png" && table.find(name)))
            << name << " is missing from assets/";
        if (kind == "png") {
            EXPECT_TRUE(pictureLoads(name)) << name << " does not decode";
        } else if (kind == "json") {
            // The atlas is loaded together with its skeleton, by the shared stem, which is why a
            // .atlas entry needs no branch of its own further down.
            const pd::SkeletonDataResult r = pd::SkeletonDataCache::instance().load(name, stem(name) + ".atlas");
            // An ASSERT, because the loop below reads r.data, which is only usable after a
            // successful load.
            ASSERT_TRUE(r.ok()) << name << ": " << r.error;
            for (const auto& page : r.data->atlas().pages()) {
                EXPECT_TRUE(pictureLoads(page.name)) << name << ": atlas page " << page.name << " does not decode";
            }
        } else if (kind == "plist") {
            const pd::ParticleConfigResult r = pd::ParticleConfigCache::instance().load(name);
            ASSERT_TRUE(r.ok()) << name << ": " << r.error;
            EXPECT_TRUE(pictureLoads(r.config->textureFileName))
                << name << ": particle texture " << r.config->textureFileName << " does not decode";
        } else if (kind == "mp3") {
            const auto bytes = pd::FileSystem::instance().readAsset(name);
            // An asset that cannot be read takes the same path as one that does not parse: both
            // end as an empty optional and fail the next line.
            const auto info = bytes ? pd::Mp3Info::parse(bytes->data(), bytes->size()) : std::nullopt;
            ASSERT_TRUE(info.has_value()) << name << " is not an MP3 the engine can read";
            EXPECT_GT(info->durationSeconds, 0.01) << name;
            EXPECT_LT(info->durationSeconds, 30.0) << name << " is too long for a small sound";
        } else if (kind == "ttf") {
            const auto bytes = pd::FileSystem::instance().readAsset(name);
            // The length is checked first so that the four-byte comparison stays inside the data.
            ASSERT_TRUE(bytes && bytes->size() > 4) << name;
            // The version tag that opens a font with TrueType outlines. An OpenType font with CFF
            // outlines starts with "OTTO" instead and would fail here.
            const uint8_t trueType[4] = {0, 1, 0, 0};
            EXPECT_EQ(std::memcmp(bytes->data(), trueType, 4), 0) << name << " is not a TrueType font";
        } else if (kind != "atlas") {
            // A new kind of file in the manifest fails until a branch here loads it.
            ADD_FAILURE() << name << ": no loader for ." << kind;
        }
    }
}

// Works from the other direction: it gathers the manifest's names and the files those pull in,
// then looks for anything else in the directory. A picture served from a page is still a wanted
// name here, so a stray file of its own is caught by the page test and not by this one.
TEST_F(AssetPackTest, AssetsHoldOnlyWhatTheGameLoads) {
    std::set<std::string> wanted;
    for (const std::string& name : manifest()) {
        wanted.insert(name);
        if (extension(name) == "json") {
            const auto r = pd::SkeletonDataCache::instance().load(name, stem(name) + ".atlas");
            // A failed load is passed over here because the manifest test reports it. Its pages
            // are then missing from the wanted set, so they may show up below as unused.
            if (r.ok()) {
                for (const auto& page : r.data->atlas().pages()) wanted.insert(page.name);
            }
        } else if (extension(name) == "plist") {
            const auto r = pd::ParticleConfigCache::instance().load(name);
            if (r.ok()) wanted.insert(r.config->textureFileName);
        } else if (extension(name) == "ttf") {
            wanted.insert(name + ".LICENSE.txt");  // the font's licence travels with it
        }
    }
    // The atlas pages and their table, through which the texture cache serves the pictures.
    wanted.insert(pd::PictureTable::kFileName);
    for (const auto& page : pd::TextureCache::instance().pictureTable().pages()) wanted.insert(page.first);
    // Does not descend into subdirectories; a directory is itself an entry and fails unless its
    // name is wanted.
    for (const auto& entry : std::filesystem::directory_iterator(kAssets)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(wanted.count(name)) << name << " is in assets/ but nothing loads it";
    }
}

// Every picture the page table serves is its only copy in the pack: no file of its own
// beside it (the asset tools' check compares its pixels with a fresh rendering). Its rectangle
// and each copy's lie inside a page that decodes, meet no other picture's there, and show
// something; the picture served by name is a view of it, and every page's white block is white.
TEST_F(AssetPackTest, EveryPictureOnAPageIsServedFromItsPageAlone) {
    const pd::PictureTable& table = pd::TextureCache::instance().pictureTable();
    ASSERT_FALSE(table.entries().empty()) << pd::PictureTable::kFileName << " is missing or empty";
    std::set<std::string> names;
    for (const std::string& name : manifest()) {
        if (extension(name) == "png") names.insert(name);
    }
    std::map<std::string, std::vector<uint8_t>> pages;
    // Reads the file straight from disk, past the texture cache and the page table, so the test
    // sees what was shipped. A missing or undecodable file gives an empty vector.
    auto decodeAsset = [&](const std::string& name, int& w, int& h) {
        std::ifstream in(kAssets + "/" + name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto pixels = bytes.empty() ? std::nullopt : pd::TextureCache::decode(bytes, w, h, error);
        return pixels ? *pixels : std::vector<uint8_t>{};
    };
    // Decodes each page once, since many pictures share it. The returned reference stays valid
    // while further pages are added, because std::map does not move its elements. A failed decode
    // is remembered as an empty vector.
    auto pagePixels = [&](const std::string& file) -> const std::vector<uint8_t>& {
        if (!pages.count(file)) {
            int w = 0, h = 0;
            pages[file] = decodeAsset(file, w, h);
        }
        return pages[file];
    };
    struct Placed {
        std::string name;
        int x, y, w, h;
    };
    std::map<std::string, std::vector<Placed>> onPage;
    for (const auto& [name, entry] : table.entries()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.count(name) || name.find('.') != std::string::npos) << "not a picture of the manifest";
        EXPECT_FALSE(std::filesystem::exists(kAssets + "/" + name))
            << "shipped twice: on the table and as its own file";
        // A flat picture has no rectangle to look at, so the page and view checks below do not
        // apply to it.
        if (entry.flat) continue;
        // The home rectangle comes first, then the copies; all of them share the entry's width and
        // height.
        std::vector<std::pair<std::string, std::pair<int, int>>> places = {{entry.page, {entry.x, entry.y}}};
        for (const pd::PictureTable::Copy& copy : entry.copies) places.push_back({copy.page, {copy.x, copy.y}});
        for (const auto& [file, at] : places) {
            const pd::PictureTable::Page* page = table.findPage(file);
            ASSERT_NE(page, nullptr) << file;
            const std::vector<uint8_t>& pixels = pagePixels(file);
            // Four bytes a pixel. An undecodable page has size 0 and stops the test here, before
            // its pixels are indexed.
            ASSERT_EQ(pixels.size(), static_cast<size_t>(page->width) * page->height * 4u)
                << file << " does not decode";
            bool seen = false;
            for (int y = at.second; y < at.second + entry.height && !seen; ++y) {
                for (int x = at.first; x < at.first + entry.width && !seen; ++x) {
                    // The fourth byte of a pixel is its alpha, and one pixel that is not fully
                    // transparent ends both loops. On a page 1024 wide, pixel (2, 1) has its alpha
                    // at (1 * 1024 + 2) * 4 + 3 = 4107.
                    seen = pixels[(static_cast<size_t>(y) * page->width + x) * 4u + 3] != 0;
                }
            }
            EXPECT_TRUE(seen) << "its rectangle on " << file << " is wholly transparent";
            // Home and copies are recorded alike, so a picture placed twice on one page must not
            // overlap itself either.
            onPage[file].push_back({name, at.first, at.second, entry.width, entry.height});
        }
        // The picture served by name is a view of its home rectangle.
        pd::Texture* texture = pd::TextureCache::instance().getTexture(name);
        ASSERT_TRUE(texture->isView());
        EXPECT_EQ(texture->getPixelsWide(), entry.width);
        EXPECT_EQ(texture->getPage()->getName(), entry.page);
    }
    for (const auto& [file, placed] : onPage) {
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const Placed& a = placed[i];
                const Placed& b = placed[j];
                // Rectangles that only touch count as apart. With a at x 0 and 10 wide, b at x 10
                // passes since 10 <= 10, while b at x 9 overlaps if their rows meet too.
                const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << a.name << " and " << b.name << " overlap on " << file;
            }
        }
    }
    // Every page's white block, which plain colour samples, is opaque white.
    for (const auto& [file, page] : table.pages()) {
        SCOPED_TRACE(file);
        // Asserted first, because the block's position and size are read from the page below.
        ASSERT_TRUE(page.hasWhite());
        const std::vector<uint8_t>& pixels = pagePixels(file);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(page.width) * page.height * 4u);
        for (int y = page.whiteY; y < page.whiteY + page.whiteHeight; ++y) {
            for (int x = page.whiteX; x < page.whiteX + page.whiteWidth; ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * page.width + x) * 4u];
                ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255) << "at " << x << ", " << y;
            }
        }
    }
    // Every picture of the manifest is on a page, flat, or too large and a file of its own.
    for (const std::string& name : names) {
        if (table.find(name)) continue;
        // Both stay 0 when the file cannot be decoded, so such a picture fails the size test below
        // and is reported as 0 x 0, unless it counts as a skeleton's page.
        int w = 0, h = 0;
        decodeAsset(name, w, h);
        // An atlas with the same stem marks a skeleton's own page, which may be a separate file at
        // any size.
        const bool skeletonPage = std::filesystem::exists(kAssets + "/" + stem(name) + ".atlas");
        // One side over the limit is enough: 1017 x 10 may be its own file, whereas 1016 x 1016
        // has to be on a page.
        EXPECT_TRUE(skeletonPage || w > 1016 || h > 1016) << name << " (" << w << " x " << h << ") is on no page";
    }
}

// The pack's font is cut down to the characters the labels show: every text a label shows
// from the launch to the title (the splash's percentage counting up, and its "%"), frame by
// frame, has a glyph in it, and so has every character the font's cut was asked for.
void collectLabelTexts(const pd::Node* node, std::set<std::string>& texts) {
    // Takes each label in the tree whether or not it is visible. The set keeps a text once,
    // however many frames show it.
    if (const auto* label = dynamic_cast<const pd::Label*>(node)) texts.insert(label->getString());
    for (const auto& child : node->getChildren()) collectLabelTexts(child.get(), texts);
}

// Runs in two stages: the game is played headless to gather the texts, then the font file is
// opened directly and each character is looked up. The inner block ends the driver before the font
// is examined.
TEST(AssetPackFont, EveryLabelsTextIsInTheFont) {
    std::set<std::string> texts;
    {
        HeadlessOptions options;
        options.seed = 1;
        options.quiet = true;
        HeadlessDriver driver(options);
        std::string error;
        ASSERT_TRUE(driver.boot(error)) << error;
        // Gives up after 720 frames, so a launch that never reaches the title fails below instead
        // of hanging.
        for (int frame = 0; frame < 60 * 12 && driver.runningSceneName() != "HelloWorld"; ++frame) {
            driver.frames(1);
            // Walks the whole scene stack after every single frame, so a text shown for just one
            // frame is still collected.
            for (const pd::Scene* scene : pd::Director::instance().getSceneStack()) collectLabelTexts(scene, texts);
        }
        EXPECT_EQ(driver.runningSceneName(), "HelloWorld");
    }
    // Together with the next check, proves that the walk really saw the splash; with few or no
    // texts gathered, the glyph check would pass while testing little.
    EXPECT_TRUE(texts.count("100")) << "the splash's count was not seen to the end";
    EXPECT_TRUE(texts.count("%"));

    std::ifstream glyphFile(std::string(PUPPYDAY_TEST_DATA_DIR) + "/../tools/assets/font/glyphs.txt");
    std::string asked;
    // Only the first line of the list is read, so all the characters asked for must stand on it.
    std::getline(glyphFile, asked);
    ASSERT_FALSE(asked.empty()) << "cannot read the font's glyph list";
    texts.insert(asked);

    std::ifstream in(kAssets + "/arial.ttf", std::ios::binary);
    const std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // stb_truetype is given no length and does not range-check the offsets it finds in a font, so
    // this check, which knows the size, has to come first. It also supplies the offset at which
    // the font starts.
    const pd::TrueTypeCheck::Result checked = pd::TrueTypeCheck::check(font.data(), font.size());
    ASSERT_TRUE(checked.ok()) << checked.error;
    stbtt_fontinfo info;
    // The info keeps a pointer into the font's bytes, so the vector must outlive the lookups
    // below.
    ASSERT_TRUE(stbtt_InitFont(&info, font.data(), static_cast<int>(checked.fontOffset)));
    for (const std::string& text : texts) {
        for (const char c : text) {
            // The labels show ASCII only, one byte a character.
            EXPECT_NE(stbtt_FindGlyphIndex(&info, static_cast<unsigned char>(c)), 0)
                << "'" << c << "' of \"" << text << "\" has no glyph in arial.ttf";
        }
    }
}

// Pictures the engine loads from their own files (large backgrounds, the skeletons' pages) come
// bled from the asset tools, as pages do: a transparent pixel beside visible ones carries
// their colour (at most a little off, where a palette had no room for the exact mean), never
// the black that would darken a filtered edge.
TEST_F(AssetPackTest, PicturesKeptAsTheirOwnFilesAreBled) {
    const pd::PictureTable& table = pd::TextureCache::instance().pictureTable();
    size_t checked = 0;
    for (const std::string& name : manifest()) {
        // Leaves only pictures with a file of their own: those on the table and the pages
        // themselves are skipped.
        if (extension(name) != "png" || table.find(name) || table.findPage(name)) continue;
        SCOPED_TRACE(name);
        std::ifstream in(kAssets + "/" + name, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, h = 0;
        std::string error;
        const auto decoded = pd::TextureCache::decode(bytes, w, h, error);
        ASSERT_TRUE(decoded) << error;
        const std::vector<uint8_t>& px = *decoded;
        int worst = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4u];
                // Only fully transparent pixels are judged; a faintly visible one has a colour of
                // its own.
                if (p[3] != 0) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        // Leaves out the pixel itself and places beyond the border, so a corner
                        // pixel has three neighbours and an inner one eight.
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const uint8_t* q = &px[(static_cast<size_t>(ny) * w + nx) * 4u];
                        // Transparent neighbours do not count towards the mean, since their colour
                        // is itself filled in.
                        if (q[3] == 0) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += q[c];
                        ++n;
                    }
                }
                // A pixel with no visible neighbour is skipped, which also avoids dividing by
                // zero. With neighbours of red 200 and 220 the mean is 210: a pixel with red 180
                // is off by 30 and within the slack, and one left at 0 is off by 210 and fails.
                for (int c = 0; n > 0 && c < 3; ++c) worst = std::max(worst, std::abs(p[c] - sum[c] / n));
            }
        }
        // Compares the worst pixel once, so a bad picture gives one failure and not one for every
        // pixel.
        EXPECT_LE(worst, kBledColourSlack) << "a transparent edge pixel far from its neighbours' colour";
        ++checked;
    }
    // Guards against a run that skipped everything, for example with an unreadable manifest.
    EXPECT_GT(checked, 10u);
}

struct SkeletonNames {
    const char* file;
    std::vector<std::string> slots;
    std::vector<std::string> animations;
};

// Builds 6 * 8 = 48 names, from "dress1" to "shoes8". "gogle" is the spelling looked up in the
// skeleton, so correcting it here alone would break the match.
std::vector<std::string> wardrobeSlots() {
    std::vector<std::string> slots;
    for (const char* category : {"dress", "belt", "cap", "gogle", "ribbon", "shoes"}) {
        for (int item = 1; item <= 8; ++item) slots.push_back(category + std::to_string(item));
    }
    return slots;
}

// Built on the first call and kept for the rest of the run. Names are passed to the lookup exactly
// as written, including the two spaces in "teeth  dirt" and the differing case of "Food_Idle_milk"
// and "Food_Eating_Milk". An empty slot list means that only the animations are checked.
const std::vector<SkeletonNames>& skeletonNames() {
    static const std::vector<SkeletonNames> table = {
        {"Puppy",
         {"dirt1", "dirt2", "dirt3", "dirt4", "dirt5", "hair-ball", "hair-ball2", "hair-ball3", "hair-ball4", "dust",
          "leaf", "leaf2", "leaf3", "teeth  dirt"},
         {"Idle_EB", "Food_Hungry_EB", "Food_Think_EB", "Food_Happy_EB", "Food_Idle_Bone", "Food_Eating_Bone",
          "Food_Idle_Chicken", "Food_Eating_Chicken", "Food_Idle_Meet", "Food_Eating_Meet", "Food_Idle_milk",
          "Food_Eating_Milk", "Food_Idle_Food", "Food_Eating_Food", "Teeth_EB", "Cold"}},
        {"PuppyD", wardrobeSlots(), {"Idle_EB", "Happy_EB", "Left", "Right", "Yeah", "Think", "Tap"}},
        {"Loading", {}, {"Loading"}},
        {"Side_puppy_1", {}, {"Idle", "Run", "Jump2", "Boom"}},
        {"Side_puppy_2", {}, {"Idle", "Run", "Jump2", "Boom"}},
    };
    return table;
}

TEST_F(AssetPackTest, SkeletonsHaveTheSlotsAndAnimationsTheScenesName) {
    for (const SkeletonNames& s : skeletonNames()) {
        const std::string file = s.file;
        const auto r = pd::SkeletonDataCache::instance().load(file + ".json", file + ".atlas");
        // Stops at the first skeleton that does not load, since its data is needed below; missing
        // slots and animations are all reported in one run.
        ASSERT_TRUE(r.ok()) << file << ": " << r.error;
        for (const std::string& slot : s.slots)
            EXPECT_GE(r.data->findSlot(slot), 0) << file << " lacks slot '" << slot << "'";
        for (const std::string& animation : s.animations) {
            EXPECT_NE(r.data->findAnimation(animation), nullptr) << file << " lacks animation '" << animation << "'";
        }
    }
}

}  // namespace
