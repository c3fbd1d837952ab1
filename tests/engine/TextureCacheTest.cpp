// TextureCache: decoding, sharing, placeholders for bad pictures, byte counts and release.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

#include "AssetTestSupport.h"
#include "engine/base/Crc32.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/TextureCache.h"

namespace pd {
namespace {

using pdtest::MemoryFileSystem;

std::vector<uint8_t> encodePng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return pdtest::solidPng(width, height, r, g, b, a);
}

// Runs each test against the process-wide TextureCache, with files held in memory and log lines
// collected in `lines`. A test puts bytes into `files->assets` or `files->writable`, asks the
// cache for the texture by name, then checks the pixels, the byte count or the log. SetUp replaces
// the global file system and log sink, and TearDown puts both back.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fs = std::make_unique<MemoryFileSystem>();
        // Taken before the move: setInstance receives the ownership, and this plain pointer is
        // good only while that instance stays installed.
        files = fs.get();
        previous = FileSystem::setInstance(std::move(fs));
        // Several tests expect exactly one line for a name, so what earlier tests have already
        // logged must not count as logged here.
        resetLogOnce();
        oldSink = setLogSink([this](LogLevel, const std::string& tag, const std::string& message) {
            lines.push_back(tag + ": " + message);
        });
        // The cache outlives a test. A texture left under the same name would be returned without
        // its file being read.
        TextureCache::instance().releaseAll();
    }
    void TearDown() override {
        TextureCache::instance().releaseAll();
        AutoreleasePool::instance().drain();
        // The sink's lambda holds `this`, so it has to be replaced before the fixture and its
        // `lines` are destroyed.
        setLogSink(oldSink);
        FileSystem::setInstance(std::move(previous));
    }
    // Counts lines, not occurrences: a line that holds the word twice adds 1.
    size_t linesMentioning(const std::string& word) const {
        size_t n = 0;
        for (const auto& line : lines) n += line.find(word) != std::string::npos ? 1 : 0;
        return n;
    }
    MemoryFileSystem* files = nullptr;
    std::unique_ptr<FileSystem> previous;
    LogSink oldSink;
    std::vector<std::string> lines;
};

TEST_F(TextureCacheTest, DecodesAPictureOnceAndSharesIt) {
    files->assets["dog.png"] = encodePng(3, 2, 10, 20, 30, 128);
    TextureCache& cache = TextureCache::instance();
    Texture* first = cache.getTexture("dog.png");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_EQ(first->getPixelsWide(), 3);
    EXPECT_EQ(first->getPixelsHigh(), 2);
    EXPECT_EQ(first->getContentSize(), (Size{3.0f, 2.0f}));
    // 3 × 2 pixels of 4 bytes each.
    ASSERT_EQ(first->getPixels().size(), 24u);
    // Straight alpha: the colour is kept as stored, not multiplied by alpha.
    EXPECT_EQ(first->getPixels()[0], 10);
    EXPECT_EQ(first->getPixels()[3], 128);
    // With the file gone a second read could only give a placeholder, so getting the same pointer
    // back proves the cache answered.
    files->assets.erase("dog.png");
    EXPECT_EQ(cache.getTexture("dog.png"), first);
    EXPECT_EQ(cache.getTotalBytes(), 24u);
}

// One unusable picture and the size its placeholder must have. The size follows from the name,
// since there is no usable picture to take it from.
struct BadPicture {
    const char* name;
    std::vector<uint8_t> bytes;  // empty with `present` false: the file is missing
    bool present;
    int expectedWidth, expectedHeight;
};

TEST_F(TextureCacheTest, BadPicturesBecomeSizedPlaceholdersLoggedOnce) {
    const BadPicture cases[] = {
        {"missing.png", {}, false, 64, 64},
        {"V3BG.png", {}, false, 1024, 768},  // a background: screen-sized
        {"backbglandscape.png", {}, false, 1024, 768},
        {"V5BGBtn_1.png", {}, false, 64, 64},  // a button on a background
        {"garbage.png", {1, 2, 3, 4, 5, 6, 7, 8}, true, 64, 64},
        {"empty.png", {}, true, 64, 64},
        {"../escape.png", {}, false, 64, 64},  // never leaves the asset root
    };
    TextureCache& cache = TextureCache::instance();
    for (const BadPicture& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.present) files->assets[c.name] = c.bytes;
        Texture* texture = cache.getTexture(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(texture->getPixelsWide(), c.expectedWidth);
        EXPECT_EQ(texture->getPixelsHigh(), c.expectedHeight);
        // Opaque magenta in the first check, white in the next: visible on any background.
        const auto& px = texture->getPixels();
        EXPECT_EQ(px[0], 255);
        EXPECT_EQ(px[1], 0);
        EXPECT_EQ(px[3], 255);
        EXPECT_EQ(px[16 * 4 + 1], 255);
        cache.removeTexture(c.name);
        cache.getTexture(c.name);
        EXPECT_EQ(linesMentioning(std::string("\"") + c.name + "\""), 1u);
    }
}

TEST_F(TextureCacheTest, PicturesLoadAsStoredTransparentColoursIncluded) {
    // 3 × 1: opaque red, transparent black, transparent green. The asset tools spread colour
    // into transparent pixels; loading keeps what the file says, invisible colours too.
    const std::vector<uint8_t> pixels = {200, 10, 10, 255, 0, 0, 0, 0, 0, 90, 0, 0};
    files->assets["edge.png"] = pdtest::encodePngPixels(3, 1, pixels);
    EXPECT_EQ(TextureCache::instance().getTexture("edge.png")->getPixels(), pixels);
}

TEST_F(TextureCacheTest, OversizedPictureIsRefused) {
    // Wider than any device draws: refused before decoding.
    files->assets["huge.png"] = encodePng(TextureCache::kMaxPictureSide + 1, 1, 0, 0, 0, 255);
    Texture* texture = TextureCache::instance().getTexture("huge.png");
    EXPECT_TRUE(texture->isPlaceholder());
    EXPECT_EQ(linesMentioning("too large"), 1u);
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void putBigEndian32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// The offset of the first chunk of `type` (its length field), or 0 when there is none.
size_t chunkAt(const std::vector<uint8_t>& png, const char* type) {
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + bigEndian32(&png[at])) {
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
    }
    return 0;
}

// Every chunk's checksum made right again after an edit.
std::vector<uint8_t> resealed(std::vector<uint8_t> png) {
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + bigEndian32(&png[at])) {
        const uint32_t length = bigEndian32(&png[at]);
        putBigEndian32(&png[at + 8 + length], crc32(&png[at + 4], 4 + size_t{length}));
    }
    return png;
}

// One bit of a chunk's data flipped (of its checksum for IEND, which has no data), the
// checksum left as it was: what a flipped bit on a disk or in a download looks like.
std::vector<uint8_t> withStaleChecksum(std::vector<uint8_t> png, const char* type) {
    const size_t at = chunkAt(png, type);
    png[at + 8] ^= 0x01;
    return png;
}

// A PNG with its header's size rewritten (and resealed): the decoder is asked for it before
// decoding.
std::vector<uint8_t> withHeaderSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    putBigEndian32(&png[16], width);
    putBigEndian32(&png[20], height);
    return resealed(png);
}

// The PNG with a data chunk of length zero put before its first one.
std::vector<uint8_t> withEmptyFirstDataChunk(std::vector<uint8_t> png) {
    const uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    const size_t at = chunkAt(png, "IDAT");
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), std::begin(empty), std::end(empty));
    return png;
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    const size_t at = png.size();
    png.resize(at + 12 + data.size());
    putBigEndian32(&png[at], static_cast<uint32_t>(data.size()));
    std::memcpy(&png[at + 4], type, 4);
    std::copy(data.begin(), data.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    putBigEndian32(&png[at + 8 + data.size()], crc32(&png[at + 4], 4 + data.size()));
}

// 2 x 1 with a palette of red then green: a changed palette byte shows as a wrong colour.
std::vector<uint8_t> redGreenPalettePng() {
    std::vector<uint8_t> png = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    appendChunk(png, "IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, 3, 0, 0, 0});  // 8-bit indices
    appendChunk(png, "PLTE", {255, 0, 0, 0, 255, 0});
    // zlib, one stored block: the row's filter byte and the indices 0 and 1.
    const std::vector<uint8_t> row = {0, 0, 1};
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : row) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendChunk(png, "IDAT",
                {0x78, 0x01, 0x01, 3, 0, 0xFC, 0xFF, row[0], row[1], row[2], static_cast<uint8_t>(b >> 8),
                 static_cast<uint8_t>(b), static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a)});
    appendChunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> textBytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

struct HostilePicture {
    const char* name;
    std::vector<uint8_t> (*bytes)();
    const char* why;  // in the log line; null: the picture decodes
};
void PrintTo(const HostilePicture& c, std::ostream* os) { *os << c.name; }

const HostilePicture kHostilePictures[] = {
    {"flat_8192.png", [] { return withHeaderSize(pdtest::solidPng(1, 1, 0, 0, 0, 255), 8192, 8192); }, "too large"},
    {"long_4096x2049.png", [] { return withHeaderSize(pdtest::solidPng(1, 1, 0, 0, 0, 255), 4096, 2049); },
     "too large"},
    {"empty_first_data.png", [] { return withEmptyFirstDataChunk(pdtest::solidPng(3, 2, 9, 8, 7, 255)); }, nullptr},
    {"cut_short.png",
     [] {
         auto png = pdtest::solidPng(3, 2, 9, 8, 7, 255);
         png.resize(png.size() - 20);
         return png;
     },
     "runs past the end"},
    {"cut_before_end.png",
     [] {
         auto png = pdtest::solidPng(3, 2, 9, 8, 7, 255);
         png.resize(chunkAt(png, "IEND"));
         return png;
     },
     "no end chunk"},
    {"huge_chunk.png",
     [] {
         auto png = pdtest::solidPng(3, 2, 9, 8, 7, 255);
         putBigEndian32(&png[chunkAt(png, "IDAT")], 0xFFFFFFF0u);
         return png;
     },
     "\"IDAT\" at byte 33 declares 4294967280 bytes"},
    {"no_header.png",
     [] {
         auto png = pdtest::solidPng(3, 2, 9, 8, 7, 255);
         png.erase(png.begin() + 8, png.begin() + 33);  // the header chunk
         return png;
     },
     "header chunk"},
    {"header_stale.png", [] { return withStaleChecksum(pdtest::solidPng(3, 2, 9, 8, 7, 255), "IHDR"); },
     "\"IHDR\" at byte 8 fails its checksum"},
    {"palette_stale.png", [] { return withStaleChecksum(redGreenPalettePng(), "PLTE"); },
     "\"PLTE\" at byte 33 fails its checksum"},
    {"data_stale.png", [] { return withStaleChecksum(pdtest::solidPng(3, 2, 9, 8, 7, 255), "IDAT"); },
     "\"IDAT\" at byte 33 fails its checksum"},
    {"end_stale.png", [] { return withStaleChecksum(pdtest::solidPng(3, 2, 9, 8, 7, 255), "IEND"); },
     "\"IEND\" at byte 64 fails its checksum"},
    {"type_garbled.png",
     [] {
         auto png = pdtest::solidPng(3, 2, 9, 8, 7, 255);
         png[chunkAt(png, "IDAT") + 4] = 0x07;  // a control byte where a letter belongs
         return png;
     },
     "\"\\x07DAT\""},
    // Other formats never reach a decoder: a number reader overflowing on a short header was
    // how a 31-byte file once got past.
    {"portable_map.png", [] { return textBytes("P6\n99999999999 99999999999\n255\n\x01"); }, "not a PNG file"},
    {"text.png", [] { return textBytes("GIF89a\x01\x00\x01\x00"); }, "not a PNG file"},
    {"signature_only.png", [] { return textBytes("\x89PNG\r\n\x1a\n"); }, "no picture data"},
};

class HostilePictureTest : public TextureCacheTest, public ::testing::WithParamInterface<HostilePicture> {};

TEST_P(HostilePictureTest, RefusedWithItsNameOrDecodedRight) {
    const HostilePicture& c = GetParam();
    files->assets[c.name] = c.bytes();
    Texture* texture = TextureCache::instance().getTexture(c.name);
    ASSERT_NE(texture, nullptr);
    if (!c.why) {
        ASSERT_FALSE(texture->isPlaceholder());
        EXPECT_EQ(texture->getPixelsWide(), 3);
        EXPECT_EQ(texture->getPixels()[0], 9);
        // The empty chunk is not worth a log line: the picture must decode without a word.
        EXPECT_EQ(lines.size(), 0u);
        return;
    }
    EXPECT_TRUE(texture->isPlaceholder());
    // Exactly one line, so a refusal is neither silent nor reported twice.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string("\"") + c.name + "\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(TextureCache, HostilePictureTest, ::testing::ValuesIn(kHostilePictures),
                         [](const ::testing::TestParamInfo<HostilePicture>& p) {
                             std::string name = p.param.name;
                             // Test names may hold only letters, digits and underscores:
                             // "cut_short.png" becomes "cut_short_png". The cast matters because
                             // isalnum is undefined for negative values.
                             for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST_F(TextureCacheTest, APaletteDecodesToItsOwnColoursAndAChangedOneWithARightChecksumToThat) {
    // The same file, decoded: red then green. A palette byte changed on purpose (and resealed)
    // is a different picture, not damage: it decodes as it says.
    files->assets["palette.png"] = redGreenPalettePng();
    std::vector<uint8_t> greenGreen = redGreenPalettePng();
    greenGreen[chunkAt(greenGreen, "PLTE") + 8] = 0;
    greenGreen[chunkAt(greenGreen, "PLTE") + 9] = 255;
    files->assets["green.png"] = resealed(greenGreen);
    const auto& px = TextureCache::instance().getTexture("palette.png")->getPixels();
    EXPECT_EQ((std::vector<uint8_t>(px.begin(), px.end())), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
    const auto& changed = TextureCache::instance().getTexture("green.png")->getPixels();
    EXPECT_EQ(changed[0], 0);
    EXPECT_EQ(changed[1], 255);
    EXPECT_TRUE(lines.empty());
}

// Guards the size limit from the other side: lowering it below 4096 × 768 would turn this
// background into a placeholder.
TEST_F(TextureCacheTest, TheGamesLargestPictureStillLoads) {
    files->assets["V6BG.png"] = encodePng(4096, 768, 1, 2, 3, 255);
    EXPECT_FALSE(TextureCache::instance().getTexture("V6BG.png")->isPlaceholder());
}

TEST_F(TextureCacheTest, ReadsSavedPicturesFromTheWritableDirectory) {
    // Stored under the bare name but asked for with the writable directory in front, which the
    // cache has to strip.
    files->writable["screenshot1.png"] = encodePng(5, 4, 1, 2, 3, 255);
    Texture* texture = TextureCache::instance().getTexture("/data/screenshot1.png");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getPixelsWide(), 5);
    // A path elsewhere is not read.
    EXPECT_TRUE(TextureCache::instance().getTexture("/etc/screenshot1.png")->isPlaceholder());
    // Starting with the writable directory is not enough: a path that climbs out of it again is
    // refused.
    EXPECT_TRUE(TextureCache::instance().getTexture("/data/../screenshot1.png")->isPlaceholder());
}

TEST_F(TextureCacheTest, ReleaseUnusedKeepsOnlyTexturesStillHeld) {
    files->assets["a.png"] = encodePng(2, 2, 0, 0, 0, 255);
    files->assets["b.png"] = encodePng(4, 4, 0, 0, 0, 255);
    TextureCache& cache = TextureCache::instance();
    RefPtr<Texture> held(cache.getTexture("a.png"));
    cache.getTexture("b.png");
    // Drops the references still waiting in the pool, so that `held` is the only one outside the
    // cache. Without this "b.png" could still count as used.
    AutoreleasePool::instance().drain();
    // 2 × 2 × 4 and 4 × 4 × 4 bytes.
    EXPECT_EQ(cache.getTotalBytes(), 16u + 64u);
    cache.releaseUnused();
    EXPECT_TRUE(cache.contains("a.png"));
    EXPECT_FALSE(cache.contains("b.png"));
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.getTotalBytes(), 16u);
}

// A file system that counts reads and, when `waitsForAnother` is set, makes each wait (up to a
// few seconds) until a second read is under way: reads that never meet were one after another.
class MeetingFileSystem : public MemoryFileSystem {
public:
    bool waitsForAnother = false;

    std::optional<std::vector<uint8_t>> readAsset(const std::string& name) override {
        std::unique_lock<std::mutex> lock(mutex_);
        ++reads_[name];
        ++inFlight_;
        mostAtOnce_ = std::max(mostAtOnce_, inFlight_);
        met_.notify_all();
        if (waitsForAnother) met_.wait_for(lock, std::chrono::seconds(3), [&] { return mostAtOnce_ >= 2; });
        --inFlight_;
        lock.unlock();
        return MemoryFileSystem::readAsset(name);
    }
    int reads(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return reads_[name];
    }
    int mostAtOnce() {
        std::lock_guard<std::mutex> lock(mutex_);
        return mostAtOnce_;
    }

private:
    std::mutex mutex_;
    std::condition_variable met_;
    std::map<std::string, int> reads_;
    int inFlight_ = 0;
    int mostAtOnce_ = 0;
};

class DecodeTogetherTest : public TextureCacheTest {
protected:
    void SetUp() override {
        TextureCacheTest::SetUp();
        auto fs = std::make_unique<MeetingFileSystem>();
        meeting = fs.get();
        files = fs.get();
        FileSystem::setInstance(std::move(fs));  // the fixture's own goes; the one before comes back
        TextureCache::instance().releaseAll();
    }
    MeetingFileSystem* meeting = nullptr;
};

TEST_F(DecodeTogetherTest, AScreensPicturesDecodeSideBySideAndOnceEach) {
    const std::vector<std::string> names = {"sky.png", "page.png", "puppy.png"};
    for (size_t i = 0; i < names.size(); ++i) {
        files->assets[names[i]] = encodePng(64, 32 + static_cast<int>(i), 10, 20, 30, 255);
    }
    meeting->waitsForAnother = true;
    TextureCache& cache = TextureCache::instance();
    cache.decodeTogether(names);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        Texture* texture = cache.getTexture(names[i]);
        EXPECT_FALSE(texture->isPlaceholder());
        EXPECT_EQ(texture->getPixelsHigh(), 32 + static_cast<int>(i));
        EXPECT_EQ(meeting->reads(names[i]), 1) << "decoded once: the scene that asks takes the decoded picture";
    }
    EXPECT_GE(meeting->mostAtOnce(), 2) << "two pictures decoded at once (the game thread helps on two cores)";
    EXPECT_TRUE(lines.empty());
}

TEST_F(DecodeTogetherTest, CachedNamesAreLeftAsTheyAreAndAMissingOneIsLoggedWhenAskedFor) {
    files->assets["sky.png"] = encodePng(8, 8, 1, 2, 3, 255);
    TextureCache& cache = TextureCache::instance();
    Texture* sky = cache.getTexture("sky.png");
    cache.decodeTogether({"sky.png", "/etc/sky.png", "gone.png"});
    cache.finishPreloads();
    EXPECT_EQ(meeting->reads("sky.png"), 1) << "cached already";
    EXPECT_EQ(cache.getTexture("sky.png"), sky);
    EXPECT_EQ(cache.getPreloadedBytes(), 0u);
    EXPECT_TRUE(cache.getTexture("gone.png")->isPlaceholder());
    EXPECT_EQ(linesMentioning("gone.png"), 1u);
    EXPECT_EQ(linesMentioning("/etc/sky.png"), 0u) << "not an asset name: never read";
    // A cached picture handed over again is not kept past the scene change, as one asked for
    // ahead is: once no node shows it, it goes.
    AutoreleasePool::instance().drain();
    cache.releaseUnused();
    EXPECT_FALSE(cache.contains("sky.png"));
}

TEST(TextureTest, RejectsPixelsThatDisagreeWithTheSize) {
    // 2 × 2 pixels need 16 bytes, so 15 is one short.
    EXPECT_EQ(Texture::createWithPixels("x", 2, 2, std::vector<uint8_t>(15)), nullptr);
    // No pixels would agree with 0 × 2, so a zero side has to be refused for itself.
    EXPECT_EQ(Texture::createWithPixels("x", 0, 2, {}), nullptr);
    Texture* ok = Texture::createWithPixels("x", 2, 2, std::vector<uint8_t>(16));
    ASSERT_NE(ok, nullptr);
    // 3 × 3 needs 36 bytes.
    EXPECT_FALSE(ok->updatePixels(3, 3, std::vector<uint8_t>(16)));
    const uint32_t generation = ok->getGeneration();
    EXPECT_TRUE(ok->updatePixels(1, 1, std::vector<uint8_t>(4)));
    // An accepted update changes the generation, which lets a holder of the texture notice new
    // pixels behind the same pointer.
    EXPECT_NE(ok->getGeneration(), generation);
    EXPECT_EQ(ok->getPixelsWide(), 1);
    // This test has no fixture, so it empties the pool itself.
    AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace pd
