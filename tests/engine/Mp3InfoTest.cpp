/*
 * Builds small MPEG streams in memory, runs them through Mp3Info::parse and compares the frame
 * count, format and length it reports. The helpers make byte vectors of frames, tags and text, and
 * the + operator joins them into whole files, so a case reads like the layout of its file. Files
 * from a real encoder then cover what the synthetic streams leave out: the delay and padding
 * stored in the encoder's tag, and cuts at arbitrary places. Those tests read from the test data
 * folder and stop at once if a file comes back empty.
 */
#include "engine/audio/Mp3Info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string dataFile(const std::string& name) { return std::string(PUPPYDAY_TEST_DATA_DIR) + "/engine/data/" + name; }

// The first four bytes of a frame, and the frame's length in bytes.
struct FrameKind {
    // The length has to agree with what the header encodes, since a parser steps from one header
    // to the next by it.
    uint8_t header[4];
    size_t length;
};
// 144 * 128000 / 44100 = 417.9, cut to 417; the padding bit is clear, so no byte is added.
constexpr FrameKind kMpeg1Layer3 = {{0xFF, 0xFB, 0x90, 0x00}, 417};  // 128 kbit/s, 44100 Hz, stereo
// A layer III frame of MPEG 2 holds half the samples, so the factor is 72: 72 * 32000 / 22050 =
// 104.4, cut to 104. The last header byte selects mono.
constexpr FrameKind kMpeg2Layer3 = {{0xFF, 0xF3, 0x40, 0xC0}, 104};  // 32 kbit/s, 22050 Hz, mono
// 144 * 160000 / 44100 = 522.4, cut to 522.
constexpr FrameKind kMpeg1Layer2 = {{0xFF, 0xFD, 0x90, 0x00}, 522};  // 160 kbit/s, 44100 Hz
constexpr FrameKind kMpeg1Layer1 = {{0xFF, 0xFF, 0x90, 0x00}, 312};  // 288 kbit/s, 44100 Hz

// Repeats the header and fills the rest of each frame with 0x55, a value that cannot be mistaken
// for the 0xFF that starts a header.
Bytes frames(const FrameKind& kind, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), kind.header, kind.header + 4);
        out.resize(out.size() + kind.length - 4, 0x55);
    }
    return out;
}

// The size is stored in four bytes of seven bits each, so 300 becomes 0, 0, 2, 44 (2 * 128 + 44).
// It counts neither the ten header bytes nor the ten of a footer, which the flag 0x10 announces.
Bytes id3v2(size_t bodySize, bool footer = false) {
    // clang-format off
    Bytes tag = {'I', 'D', '3', 4, 0, static_cast<uint8_t>(footer ? 0x10 : 0),
                 static_cast<uint8_t>((bodySize >> 21) & 0x7F), static_cast<uint8_t>((bodySize >> 14) & 0x7F),
                 static_cast<uint8_t>((bodySize >> 7) & 0x7F), static_cast<uint8_t>(bodySize & 0x7F)};
    // clang-format on
    tag.resize(tag.size() + bodySize + (footer ? 10 : 0), 0x41);
    return tag;
}

// Takes the left side by value and appends to that copy, so the operands stay unchanged and
// several parts can be chained.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An MPEG 1 layer III frame carrying an "Info" tag (as encoders write before a CBR stream).
Bytes infoFrame() {
    Bytes frame = frames(kMpeg1Layer3, 1);
    // The tag sits behind the 4 header bytes and the 32 bytes of side information that an MPEG 1
    // stereo frame has.
    std::memcpy(frame.data() + 4 + 32, "Info", 4);
    // Left at 0x55, these flag bytes would announce optional fields, and filler would be read as
    // their values.
    std::memset(frame.data() + 4 + 32 + 4, 0, 4);  // no optional fields
    return frame;
}

// One file image and what parsing must report; without a frame count the remaining numbers are not
// looked at.
struct ParseCase {
    const char* label;
    Bytes bytes;
    std::optional<uint32_t> frames;  // no value: not an MP3
    uint32_t samplesPerFrame;
    int sampleRate;
    int channels;
};

TEST(Mp3InfoTest, CountsTheFramesOfAStream) {
    // Each rejected input fails for one reason. The reserved version, for example, repeats its
    // header after 4 + 413 = 417 bytes, so a following header is in place and only the version
    // bits speak against it.
    const ParseCase cases[] = {
        {"MPEG 1 layer III", frames(kMpeg1Layer3, 10), 10, 1152, 44100, 2},
        {"MPEG 2 layer III mono", frames(kMpeg2Layer3, 7), 7, 576, 22050, 1},
        {"MPEG 1 layer II", frames(kMpeg1Layer2, 4), 4, 1152, 44100, 2},
        {"MPEG 1 layer I", frames(kMpeg1Layer1, 5), 5, 384, 44100, 2},
        {"a single frame", frames(kMpeg1Layer3, 1), 1, 1152, 44100, 2},
        {"after an ID3v2 tag", id3v2(300) + frames(kMpeg1Layer3, 10), 10, 1152, 44100, 2},
        {"after two ID3v2 tags, one with a footer", id3v2(20, true) + id3v2(5) + frames(kMpeg1Layer3, 3), 3, 1152,
         44100, 2},
        {"after zero padding", id3v2(8) + Bytes(64, 0) + frames(kMpeg1Layer3, 3), 3, 1152, 44100, 2},
        {"before an ID3v1 tag", frames(kMpeg1Layer3, 6) + text("TAG") + Bytes(125, 0x20), 6, 1152, 44100, 2},
        {"with a cut last frame",
         [] {
             Bytes b = frames(kMpeg1Layer3, 10);
             // The tenth frame keeps 317 of its 417 bytes and must not be counted.
             b.resize(b.size() - 100);
             return b;
         }(),
         9, 1152, 44100, 2},
        {"with garbage after the stream", frames(kMpeg1Layer3, 8) + text("garbage after"), 8, 1152, 44100, 2},
        {"another stream after this one", frames(kMpeg1Layer3, 4) + frames(kMpeg2Layer3, 4), 4, 1152, 44100, 2},
        {"an Info frame is not audio", infoFrame() + frames(kMpeg1Layer3, 10), 10, 1152, 44100, 2},
        {"empty", Bytes{}, std::nullopt, 0, 0, 0},
        {"text", text("This is a text file named like a sound.\n"), std::nullopt, 0, 0, 0},
        {"a picture", text("\x89PNG\r\n\x1a\n") + Bytes(600, 0xFF), std::nullopt, 0, 0, 0},
        {"only an ID3v2 tag", id3v2(100), std::nullopt, 0, 0, 0},
        {"an ID3v2 tag larger than the file",
         [] {
             Bytes b = id3v2(500) + frames(kMpeg1Layer3, 2);
             // The tag alone takes 10 + 500 bytes, so a cut at 300 falls inside it and both frames
             // are gone.
             b.resize(300);
             return b;
         }(),
         std::nullopt, 0, 0, 0},
        {"a frame not confirmed by the next header", frames(kMpeg1Layer3, 1) + text("no frame here"), std::nullopt, 0,
         0, 0},
        {"free format bit rate", Bytes{0xFF, 0xFB, 0x00, 0x00} + Bytes(400, 0), std::nullopt, 0, 0, 0},
        {"reserved version", Bytes{0xFF, 0xEB, 0x90, 0x00} + Bytes(413, 0) + Bytes{0xFF, 0xEB, 0x90, 0x00},
         std::nullopt, 0, 0, 0},
        {"reserved sample rate", Bytes{0xFF, 0xFB, 0x9C, 0x00} + Bytes(600, 0), std::nullopt, 0, 0, 0},
        {"a frame longer than the file", Bytes{0xFF, 0xFB, 0x90, 0x00} + Bytes(100, 0), std::nullopt, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        const std::optional<pd::Mp3Info> info = pd::Mp3Info::parse(c.bytes.data(), c.bytes.size());
        // An ASSERT leaves the whole test, so a wrong verdict also ends the cases after it; it
        // keeps the reads below from touching an empty optional.
        ASSERT_EQ(info.has_value(), c.frames.has_value()) << c.label;
        if (!info) continue;
        EXPECT_EQ(info->frameCount, *c.frames) << c.label;
        EXPECT_EQ(info->samplesPerFrame, c.samplesPerFrame) << c.label;
        EXPECT_EQ(info->sampleRate, c.sampleRate) << c.label;
        EXPECT_EQ(info->channels, c.channels) << c.label;
        // With no encoder delay to take off, the length is plain frames times samples: 10 * 1152 =
        // 11520, or about 0.26 s at 44100 Hz.
        EXPECT_EQ(info->sampleCount, static_cast<int64_t>(*c.frames) * c.samplesPerFrame) << c.label;
        EXPECT_DOUBLE_EQ(info->durationSeconds, static_cast<double>(info->sampleCount) / c.sampleRate) << c.label;
    }
}

// Files made by an encoder: the encoder's tag gives the delay and padding it added, so the
// length is that of the sound that went in (0.5 s and 0.25 s of tone).
TEST(Mp3InfoTest, EncoderFilesHaveTheLengthOfTheirSource) {
    struct FileCase {
        const char* file;
        int sampleRate;
        int channels;
        // Half a second at 44100 Hz is 22050 samples; a quarter at 22050 Hz is 5512.5, held as
        // 5512.
        int64_t samples;
    };
    const FileCase cases[] = {
        {"tone_44k_mono_cbr.mp3", 44100, 1, 22050},
        {"tone_22k_stereo_vbr.mp3", 22050, 2, 5512},
    };
    for (const FileCase& c : cases) {
        const Bytes bytes = pdtest::readFileBytes(dataFile(c.file));
        ASSERT_FALSE(bytes.empty()) << c.file;
        const std::optional<pd::Mp3Info> info = pd::Mp3Info::parse(bytes.data(), bytes.size());
        ASSERT_TRUE(info) << c.file;
        EXPECT_EQ(info->sampleRate, c.sampleRate) << c.file;
        EXPECT_EQ(info->channels, c.channels) << c.file;
        // 22050 is no multiple of the samples in a frame, so this can match only once delay and
        // padding are taken off.
        EXPECT_EQ(info->sampleCount, c.samples) << c.file;
    }
}

TEST(Mp3InfoTest, AFileCutInsideAFrameIsToldFromAWholeOne) {
    const Bytes bytes = pdtest::readFileBytes(dataFile("tone_44k_mono_cbr.mp3"));
    ASSERT_FALSE(bytes.empty());
    const std::optional<pd::Mp3Info> whole = pd::Mp3Info::parse(bytes.data(), bytes.size());
    ASSERT_TRUE(whole);
    EXPECT_FALSE(whole->cutShort);
    const Bytes cut(bytes.begin(), bytes.end() - 100);
    const std::optional<pd::Mp3Info> info = pd::Mp3Info::parse(cut.data(), cut.size());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->cutShort);
    // The audio ends behind the last whole frame, which leaves the partial one outside.
    EXPECT_LT(info->audioEnd, cut.size());
    EXPECT_LT(info->frameCount, whole->frameCount);
    // Stray bytes after a complete stream raise the same flag as a cut does.
    const Bytes garbage = bytes + text("no frame here");
    EXPECT_TRUE(pd::Mp3Info::parse(garbage.data(), garbage.size())->cutShort);
    // These 3 + 125 bytes form an ID3v1 tag, a regular ending that must not count as a cut.
    const Bytes tagged = bytes + text("TAG") + Bytes(125, 0);
    EXPECT_FALSE(pd::Mp3Info::parse(tagged.data(), tagged.size())->cutShort);
}

// Every prefix of a real file parses safely, and a longer prefix never has fewer frames.
TEST(Mp3InfoTest, CutFilesParseSafely) {
    const Bytes bytes = pdtest::readFileBytes(dataFile("tone_44k_mono_cbr.mp3"));
    ASSERT_FALSE(bytes.empty());
    uint32_t lastFrames = 0;
    for (size_t size = 0; size <= bytes.size(); ++size) {
        // A fresh vector for each length puts the end of the memory where the file ends, so a read
        // past it leaves the allocation.
        const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        const std::optional<pd::Mp3Info> info = pd::Mp3Info::parse(prefix.data(), prefix.size());
        // A prefix too short to be recognised counts as zero frames, which keeps the comparison
        // going from the empty file on.
        const uint32_t n = info ? info->frameCount : 0;
        EXPECT_GE(n, lastFrames) << size;
        lastFrames = n;
    }
    // Without this the loop would also pass if no prefix were ever recognised.
    EXPECT_GT(lastFrames, 10u);
}

}  // namespace
