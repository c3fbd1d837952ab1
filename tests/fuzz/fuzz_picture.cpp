// Fuzz target: a picture file through the texture cache (chunk check, size limits, the fast
// decoding path and the general one), as a sprite would load it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/scene/Ref.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pdfuzz::silenceLog();
    pdfuzz::FuzzFiles& files = pdfuzz::FuzzFiles::installed();
    files.assets["fuzz.png"] = std::vector<uint8_t>(data, data + size);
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
