// Fuzz target: a picture file through the texture cache (chunk check, size limits, the fast
// decoding path and the general one), as a sprite would load it. A mutation almost always
// breaks a chunk's checksum, which the cache refuses before decoding, so inputs of even length
// have their checksums made right first: the decoders behind the check are fuzzed too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/Crc32.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Ref.h"
#include "tests/fuzz/FuzzFiles.h"

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void repairChecksums(std::vector<uint8_t>& png) {
    for (size_t pos = 8; png.size() >= 12 && pos <= png.size() - 12;) {
        const uint32_t length = bigEndian32(&png[pos]);
        if (length > png.size() - pos - 12) return;
        const uint32_t crc = pd::crc32(&png[pos + 4], 4 + size_t{length});
        for (int k = 0; k < 4; ++k) png[pos + 8 + length + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
        pos += 12 + size_t{length};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pdfuzz::silenceLog();
    pdfuzz::FuzzFiles& files = pdfuzz::FuzzFiles::installed();
    std::vector<uint8_t> picture(data, data + size);
    if (size % 2 == 0) repairChecksums(picture);
    files.assets["fuzz.png"] = std::move(picture);
    pd::TextureCache& cache = pd::TextureCache::instance();
    const pd::Texture* texture = cache.getTexture("fuzz.png");
    // Never null, never larger than the limits, and its pixels match its size.
    if (!texture || texture->getPixelsWide() > pd::TextureCache::kMaxPictureSide ||
        texture->getPixelsHigh() > pd::TextureCache::kMaxPictureSide ||
        texture->getPixels().size() != static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4u) {
        std::abort();
    }
    cache.removeTexture("fuzz.png");
    pd::AutoreleasePool::instance().drain();
    files.assets.clear();
    return 0;
}
