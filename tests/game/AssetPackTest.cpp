// The asset pack: every file the game loads is in assets/, loads through the engine's own
// readers, and the skeletons carry the slots and animations the scenes name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Mp3Info.h"
#include "engine/particles/ParticleConfigCache.h"
#include "engine/platform/DiskFileSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonDataCache.h"

namespace {

const std::string kAssets = PUPPYDAY_DEFAULT_ASSET_DIR;
const std::string kManifest = std::string(PUPPYDAY_TEST_DATA_DIR) + "/../tools/assets/manifest.txt";

std::vector<std::string> manifest() {
    std::vector<std::string> names;
    std::ifstream in(kManifest);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

std::string extension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::string stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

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
    static bool pictureLoads(const std::string& name) {
        pd::Texture* t = pd::TextureCache::instance().getTexture(name);
        return t && !t->isPlaceholder() && t->getPixelsWide() > 0;
    }
    struct TempDir {
        TempDir() {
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
    std::unique_ptr<pd::FileSystem> previous;
};

TEST_F(AssetPackTest, EveryFileOfTheManifestLoadsThroughTheEngine) {
    const std::vector<std::string> names = manifest();
    ASSERT_EQ(names.size(), 332u) << "cannot read " << kManifest;
    for (const std::string& name : names) {
        ASSERT_TRUE(pd::FileSystem::instance().assetExists(name)) << name << " is missing from assets/";
        const std::string kind = extension(name);
        if (kind == "png") {
            EXPECT_TRUE(pictureLoads(name)) << name << " does not decode";
        } else if (kind == "json") {
            const pd::SkeletonDataResult r = pd::SkeletonDataCache::instance().load(name, stem(name) + ".atlas");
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
            const auto info = bytes ? pd::Mp3Info::parse(bytes->data(), bytes->size()) : std::nullopt;
            ASSERT_TRUE(info.has_value()) << name << " is not an MP3 the engine can read";
            EXPECT_GT(info->durationSeconds, 0.01) << name;
            EXPECT_LT(info->durationSeconds, 30.0) << name << " is too long for a small sound";
        } else if (kind == "ttf") {
            const auto bytes = pd::FileSystem::instance().readAsset(name);
            ASSERT_TRUE(bytes && bytes->size() > 4) << name;
            const uint8_t trueType[4] = {0, 1, 0, 0};
            EXPECT_EQ(std::memcmp(bytes->data(), trueType, 4), 0) << name << " is not a TrueType font";
        } else if (kind != "atlas") {
            ADD_FAILURE() << name << ": no loader for ." << kind;
        }
    }
}

TEST_F(AssetPackTest, AssetsHoldOnlyWhatTheGameLoads) {
    std::set<std::string> wanted;
    for (const std::string& name : manifest()) {
        wanted.insert(name);
        if (extension(name) == "json") {
            const auto r = pd::SkeletonDataCache::instance().load(name, stem(name) + ".atlas");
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
    for (const auto& entry : std::filesystem::directory_iterator(kAssets)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(wanted.count(name)) << name << " is in assets/ but nothing loads it";
    }
}

// Every picture the page table serves shows what its own file shows: the same size, the same
// alpha everywhere and the same colour wherever a pixel is seen (transparent pixels carry the
// bled colour of their neighbours instead). A flat picture's file is that one colour.
TEST_F(AssetPackTest, EveryPictureOnAPageShowsItsOwnFile) {
    const pd::PictureTable& table = pd::TextureCache::instance().pictureTable();
    ASSERT_FALSE(table.entries().empty()) << pd::PictureTable::kFileName << " is missing or empty";
    std::set<std::string> names;
    for (const std::string& name : manifest()) {
        if (extension(name) == "png") names.insert(name);
    }
    std::map<std::string, std::vector<uint8_t>> pages;
    auto decodeAsset = [&](const std::string& name, int& w, int& h) {
        std::ifstream in(kAssets + "/" + name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto pixels = pd::TextureCache::decode(bytes, w, h, error);
        return pixels ? *pixels : std::vector<uint8_t>{};
    };
    for (const auto& [name, entry] : table.entries()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.count(name) || name.find('.') != std::string::npos) << "not a picture of the manifest";
        int w = 0, h = 0;
        const std::vector<uint8_t> own = decodeAsset(name, w, h);
        ASSERT_FALSE(own.empty());
        ASSERT_EQ(w, entry.width);
        ASSERT_EQ(h, entry.height);
        if (entry.flat) {
            for (size_t i = 0; i < own.size(); i += 4) {
                ASSERT_EQ(0, std::memcmp(&own[i], entry.rgba, 4)) << "pixel " << i / 4 << " is not the flat colour";
            }
            continue;
        }
        // The picture's rectangle on a page, at home or in a copy, holds its file's pixels.
        auto mismatchesOn = [&](const std::string& file, int px, int py) {
            const pd::PictureTable::Page* page = table.findPage(file);
            if (!page) return -1;
            int pw = 0, ph = 0;
            if (!pages.count(file)) pages[file] = decodeAsset(file, pw, ph);
            const std::vector<uint8_t>& pixels = pages[file];
            if (pixels.size() != static_cast<size_t>(page->width) * page->height * 4u) return -1;
            int mismatches = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const uint8_t* a = &own[(static_cast<size_t>(y) * w + x) * 4u];
                    const uint8_t* b = &pixels[(static_cast<size_t>(py + y) * page->width + px + x) * 4u];
                    const bool same = a[3] == b[3] && (a[3] == 0 || std::memcmp(a, b, 3) == 0);
                    if (!same) ++mismatches;
                }
            }
            return mismatches;
        };
        EXPECT_EQ(mismatchesOn(entry.page, entry.x, entry.y), 0);
        for (const pd::PictureTable::Copy& copy : entry.copies) {
            EXPECT_EQ(mismatchesOn(copy.page, copy.x, copy.y), 0) << "its copy on " << copy.page;
        }
        // The picture served by name is a view of that rectangle of the page.
        pd::Texture* texture = pd::TextureCache::instance().getTexture(name);
        ASSERT_TRUE(texture->isView());
        EXPECT_EQ(texture->getPixelsWide(), w);
        EXPECT_EQ(texture->getPage()->getName(), entry.page);
    }
    // Every page's white block, which plain colour samples, is opaque white.
    for (const auto& [file, page] : table.pages()) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(page.hasWhite());
        int pw = 0, ph = 0;
        if (!pages.count(file)) pages[file] = decodeAsset(file, pw, ph);
        const std::vector<uint8_t>& pixels = pages[file];
        ASSERT_EQ(pixels.size(), static_cast<size_t>(page.width) * page.height * 4u);
        for (int y = page.whiteY; y < page.whiteY + page.whiteHeight; ++y) {
            for (int x = page.whiteX; x < page.whiteX + page.whiteWidth; ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * page.width + x) * 4u];
                ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255) << "at " << x << ", " << y;
            }
        }
    }
    // Every picture of the manifest is on a page, flat, or too large and named with its group.
    for (const std::string& name : names) {
        if (table.find(name)) continue;
        int w = 0, h = 0;
        decodeAsset(name, w, h);
        const bool skeletonPage = std::filesystem::exists(kAssets + "/" + stem(name) + ".atlas");
        EXPECT_TRUE(skeletonPage || w > 1016 || h > 1016) << name << " (" << w << " x " << h << ") is on no page";
    }
}

struct SkeletonNames {
    const char* file;
    std::vector<std::string> slots;
    std::vector<std::string> animations;
};

std::vector<std::string> wardrobeSlots() {
    std::vector<std::string> slots;
    for (const char* category : {"dress", "belt", "cap", "gogle", "ribbon", "shoes"}) {
        for (int item = 1; item <= 8; ++item) slots.push_back(category + std::to_string(item));
    }
    return slots;
}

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
        ASSERT_TRUE(r.ok()) << file << ": " << r.error;
        for (const std::string& slot : s.slots) EXPECT_GE(r.data->findSlot(slot), 0) << file << " lacks slot '" << slot << "'";
        for (const std::string& animation : s.animations) {
            EXPECT_NE(r.data->findAnimation(animation), nullptr) << file << " lacks animation '" << animation << "'";
        }
    }
}

}  // namespace
