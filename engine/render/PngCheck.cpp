/*
 * Walks a PNG's chunks once from just after the signature, stopping with a message at the first
 * fault or at the end chunk. While walking it notes whether picture data was seen and whether any
 * such chunk was empty. Only an empty one leads to a second walk, which copies the other chunks
 * and relies on the lengths the first walk has proved.
 */
#include "engine/render/PngCheck.h"

#include <cstring>

#include "engine/base/Crc32.h"
#include "engine/base/Log.h"

namespace pd {
namespace {

constexpr uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr size_t kChunkFrame = 12;                 // length, type and checksum around the data
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;  // the format's own limit
constexpr uint32_t kHeaderLength = 13;

uint32_t bigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

bool isType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// The chunk's type as the message shows it: the file's own bytes, so escaped.
std::string typeName(const uint8_t* type) {
    return "\"" + escapeForLog(std::string(reinterpret_cast<const char*>(type), 4)) + "\"";
}

}  // namespace

bool PngCheck::check(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& cleaned, std::string& problem) {
    // Emptied before `bytes` is read, so the two must be different vectors.
    cleaned.clear();
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        problem = "not a PNG file";
        return false;
    }
    bool sawEnd = false, sawData = false, emptyData = false;
    size_t pos = sizeof kSignature;
    while (pos < bytes.size() && !sawEnd) {
        const std::string where = " at byte " + std::to_string(pos);
        if (bytes.size() - pos < kChunkFrame) {
            problem = "PNG chunk cut short" + where;
            return false;
        }
        const uint32_t length = bigEndian32(&bytes[pos]);
        const uint8_t* type = &bytes[pos + 4];
        // Subtracting cannot wrap, since at least 12 bytes remain here; adding `length` to `pos`
        // could where size_t has 32 bits. With 20 bytes left, the largest length accepted is 8.
        if (length > kMaxChunkLength || length > bytes.size() - pos - kChunkFrame) {
            problem = "PNG chunk " + typeName(type) + where + " declares " + std::to_string(length) +
                      " bytes and runs past the end of the file";
            return false;
        }
        const uint32_t stored = bigEndian32(type + 4 + length);
        // The checksum covers the type and the data but not the length field, hence 4 + length
        // bytes.
        if (crc32(type, 4 + static_cast<size_t>(length)) != stored) {
            problem = "PNG chunk " + typeName(type) + where + " fails its checksum";
            return false;
        }
        const bool first = pos == sizeof kSignature;
        // One comparison refuses both a first chunk that is not IHDR and a later one that is.
        if (first != isType(type, "IHDR") || (first && length != kHeaderLength)) {
            problem =
                first ? "PNG does not start with its 13-byte header chunk" : "PNG has a second header chunk" + where;
            return false;
        }
        if (isType(type, "IDAT")) {
            sawData = true;
            emptyData = emptyData || length == 0;
        }
        sawEnd = isType(type, "IEND");
        pos += kChunkFrame + length;
    }
    // A file of the signature alone never enters the loop and is reported here, not as lacking its
    // end chunk.
    if (!sawData) {
        problem = "PNG has no picture data";
        return false;
    }
    if (!sawEnd) {
        problem = "PNG has no end chunk (cut short at byte " + std::to_string(bytes.size()) + ")";
        return false;
    }
    if (!emptyData) return true;
    cleaned.assign(bytes.begin(), bytes.begin() + sizeof kSignature);
    // `pos` now lies just past the end chunk, so trailing bytes are not copied.
    for (size_t at = sizeof kSignature; at < pos;) {
        const size_t chunk = kChunkFrame + static_cast<size_t>(bigEndian32(&bytes[at]));
        if (!(chunk == kChunkFrame && isType(&bytes[at + 4], "IDAT"))) {
            cleaned.insert(cleaned.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + chunk));
        }
        at += chunk;
    }
    return true;
}

}  // namespace pd
