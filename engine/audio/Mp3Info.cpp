/*
 * Measures an MP3 by walking its frame headers, without decoding any sound. parse skips leading
 * tags, reads the first header and accepts it only if a matching header or the end of the stream
 * follows. It then sets aside a frame that carries only totals and jumps from header to header by
 * each frame's computed length, counting as it goes. Duration comes from that count, less the
 * encoder's delay and padding, not from the totals stored in the file.
 */
#include "engine/audio/Mp3Info.h"

#include <cstring>

namespace pd {
namespace {

// Bit rates in kbit/s by [MPEG 1 ? 0 : 1][layer - 1][index]; index 0 (free format) and 15
// (invalid) are refused before the lookup.
constexpr int kBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};

// Sample rates in Hz by [version bits][index]: 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1.
constexpr int kSampleRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

struct FrameHeader {
    int versionBits = 0;
    int layer = 0;
    int sampleRateIndex = 0;
    int sampleRate = 0;
    int channels = 0;
    uint32_t length = 0;   // bytes, header included
    uint32_t samples = 0;  // per channel

    bool isMpeg1() const { return versionBits == 3; }
    // Bit rate and channel count are left out on purpose: frames of a variable bit rate stream
    // differ in bit rate, and so in length, yet belong together.
    bool sameStream(const FrameHeader& other) const {
        return versionBits == other.versionBits && layer == other.layer && sampleRateIndex == other.sampleRateIndex;
    }
};

std::optional<FrameHeader> readHeader(const uint8_t* data, size_t size, size_t pos) {
    // pos is compared first because size - pos is unsigned and would wrap to a huge value if pos
    // were past the end.
    if (pos > size || size - pos < 4) return std::nullopt;
    const uint8_t* p = data + pos;
    // A frame begins with eleven set bits.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    FrameHeader h;
    h.versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    h.sampleRateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    const int mode = p[3] >> 6;
    const int emphasis = p[3] & 3;
    // Besides rejecting reserved values, this keeps the table lookups below in range and the
    // sample rate nonzero, so the divisions are defined.
    if (h.versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || h.sampleRateIndex == 3 ||
        emphasis == 2) {
        return std::nullopt;
    }
    h.layer = 4 - layerBits;
    h.sampleRate = kSampleRates[h.versionBits][h.sampleRateIndex];
    h.channels = mode == 3 ? 1 : 2;
    const uint32_t bitrate = static_cast<uint32_t>(kBitrates[h.isMpeg1() ? 0 : 1][h.layer - 1][bitrateIndex]) * 1000u;
    const auto rate = static_cast<uint32_t>(h.sampleRate);
    const auto pad = static_cast<uint32_t>(padding);
    if (h.layer == 1) {
        h.length = (12u * bitrate / rate + pad) * 4u;
        h.samples = 384;
    } else if (h.layer == 2) {
        h.length = 144u * bitrate / rate + pad;
        h.samples = 1152;
    } else {
        // MPEG 1 at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with
        // padding. The lower versions carry half the samples per frame, hence 72.
        h.length = (h.isMpeg1() ? 144u : 72u) * bitrate / rate + pad;
        h.samples = h.isMpeg1() ? 1152 : 576;
    }
    return h;
}

bool startsWith(const uint8_t* data, size_t size, size_t pos, const char* text) {
    const size_t n = std::strlen(text);
    return pos <= size && size - pos >= n && std::memcmp(data + pos, text, n) == 0;
}

// What may follow the last frame: the end of the data or a trailing tag.
bool isEndOfStream(const uint8_t* data, size_t size, size_t pos) {
    return pos == size || startsWith(data, size, pos, "TAG") || startsWith(data, size, pos, "APETAGEX") ||
           startsWith(data, size, pos, "LYRICSBEGIN");
}

uint32_t bigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Skips ID3v2 tags (there may be more than one) and the zero padding some writers leave after
// them. Returns where the audio should begin.
size_t skipLeadingTags(const uint8_t* data, size_t size) {
    size_t pos = 0;
    while (size - pos >= 10 && startsWith(data, size, pos, "ID3")) {
        const uint8_t* p = data + pos;
        if ((p[6] | p[7] | p[8] | p[9]) & 0x80) break;  // not a sync-safe size: not a tag
        // Each size byte carries 7 bits: 0, 0, 2, 1 means 2 * 128 + 1 = 257, not counting the
        // 10-byte tag header.
        const size_t tagSize = (static_cast<size_t>(p[6]) << 21) | (static_cast<size_t>(p[7]) << 14) |
                               (static_cast<size_t>(p[8]) << 7) | static_cast<size_t>(p[9]);
        const size_t total = 10 + tagSize + ((p[5] & 0x10) ? 10 : 0);  // footer flag
        // A tag that claims more than the data holds leaves no audio; returning size makes the
        // header read in parse fail.
        if (total > size - pos) return size;
        pos += total;
    }
    while (pos < size && data[pos] == 0) ++pos;
    return pos;
}

struct InfoFrame {
    bool present = false;
    uint32_t encoderDelay = 0;
    uint32_t encoderPadding = 0;
};

// A Xing/Info (or VBRI) frame is a silent frame that carries the stream's totals; it is not
// audio. An encoder tag after it gives the samples the encoder added at the start and end.
InfoFrame readInfoFrame(const uint8_t* data, size_t size, size_t pos, const FrameHeader& h) {
    InfoFrame info;
    if (h.layer != 3) return info;
    // parse has already checked that the whole first frame lies within the data, so reads that
    // stay below frameEnd are in bounds.
    const size_t frameEnd = pos + h.length;
    if (startsWith(data, size, pos + 36, "VBRI") && pos + 40 <= frameEnd) {
        info.present = true;
        return info;
    }
    // The Xing/Info mark sits just after the side information, whose size depends on version and
    // channels: for MPEG 1 stereo that is 4 + 32 = 36 bytes into the frame.
    const size_t sideInfo = h.isMpeg1() ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    size_t x = pos + 4 + sideInfo;
    if (!(startsWith(data, size, x, "Xing") || startsWith(data, size, x, "Info")) || x + 8 > frameEnd) return info;
    info.present = true;
    const uint32_t flags = bigEndian32(data + x + 4);
    // Optional fields are present only if their flag is set, so the encoder tag has no fixed
    // place. With all four flags it starts 8 + 112 = 120 bytes after the mark.
    x += 8;
    if (flags & 1u) x += 4;    // frame count
    if (flags & 2u) x += 4;    // byte count
    if (flags & 4u) x += 100;  // seek table
    if (flags & 8u) x += 4;    // quality
    const bool encoderTag =
        startsWith(data, size, x, "LAME") || startsWith(data, size, x, "Lavc") || startsWith(data, size, x, "Lavf");
    if (encoderTag && x + 24 <= frameEnd) {
        const uint8_t* d = data + x + 21;
        // Two 12-bit numbers share three bytes: 0x24 0x04 0x50 gives a delay of 0x240 = 576 and a
        // padding of 0x450 = 1104.
        info.encoderDelay = (static_cast<uint32_t>(d[0]) << 4) | (d[1] >> 4);
        info.encoderPadding = ((static_cast<uint32_t>(d[1]) & 0x0Fu) << 8) | d[2];
    }
    return info;
}

}  // namespace

std::optional<Mp3Info> Mp3Info::parse(const uint8_t* data, size_t size) {
    if (!data || size == 0) return std::nullopt;
    const size_t start = skipLeadingTags(data, size);
    const std::optional<FrameHeader> first = readHeader(data, size, start);
    if (!first || first->length > size - start) return std::nullopt;
    const size_t second = start + first->length;
    const std::optional<FrameHeader> next = readHeader(data, size, second);
    // One header alone could be a chance match in other data, so a second sign is required.
    const bool confirmed = (next && next->sameStream(*first)) || isEndOfStream(data, size, second);
    if (!confirmed) return std::nullopt;

    const InfoFrame infoFrame = readInfoFrame(data, size, start, *first);
    // The first frame counts as audio unless it was an info frame; either way the walk resumes at
    // the second.
    uint32_t frames = infoFrame.present ? 0 : 1;
    size_t pos = second;
    for (;;) {
        const std::optional<FrameHeader> h = readHeader(data, size, pos);
        if (!h || !h->sameStream(*first) || h->length > size - pos) break;  // end, garbage or a cut frame
        ++frames;
        pos += h->length;
    }
    // Reached when an info frame is followed by no audio frame.
    if (frames == 0) return std::nullopt;

    Mp3Info info;
    info.audioEnd = pos;
    info.cutShort = !isEndOfStream(data, size, pos);
    info.sampleRate = first->sampleRate;
    info.channels = first->channels;
    info.frameCount = frames;
    info.samplesPerFrame = first->samples;
    // Widened to 64 bits before multiplying. 100 frames of 1152 make 115200 samples; less 576 and
    // 1104 that is 113520, about 2.57 s at 44100 Hz.
    const int64_t total = static_cast<int64_t>(frames) * first->samples;
    const int64_t trimmed = total - infoFrame.encoderDelay - infoFrame.encoderPadding;
    // If trimming would leave nothing, the delay and padding are ignored, so the duration stays
    // above zero.
    info.sampleCount = trimmed > 0 ? trimmed : total;
    info.durationSeconds = static_cast<double>(info.sampleCount) / info.sampleRate;
    return info;
}

}  // namespace pd
