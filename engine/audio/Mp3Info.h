// Mp3Info: what the MPEG audio frame headers of an MP3 say about it (sample rate, channels,
// frames, duration), without decoding. A plain value made by Mp3Info::parse from the file's
// bytes, which need not outlive it. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pd {

struct Mp3Info {
    int sampleRate = 0;            // Hz
    int channels = 0;              // 1 or 2
    uint32_t frameCount = 0;       // audio frames, not counting a Xing/Info/VBRI header frame
    uint32_t samplesPerFrame = 0;  // per channel
    int64_t sampleCount = 0;       // per channel, after the encoder's delay and padding
    double durationSeconds = 0.0;
    /// The frames stop before the data does: the last frame is cut short, or bytes that are
    /// neither a frame nor a closing tag follow. The frames before play; the rest is lost.
    bool cutShort = false;
    size_t audioEnd = 0;  // offset just past the last whole frame

    /// Reads the frames of an MP3 (MPEG 1, 2 or 2.5, layer I, II or III) after any ID3v2
    /// tags. Returns no value when the bytes do not start with at least one complete frame
    /// that the next header (or the end of the data, or an ID3v1/APE tag) confirms. Stops at
    /// the first bytes that are not a frame of the same stream.
    static std::optional<Mp3Info> parse(const uint8_t* data, size_t size);
};

}  // namespace pd
