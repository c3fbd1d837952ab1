#include "platform/autoplay/SoakProbe.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/audio/AudioEngine.h"
#include "engine/render/PixelBuffers.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace pd {

namespace {

size_t residentKilobytes() {
    // Linux: the second number of statm is the resident set in pages.
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    if (!(statm >> total >> resident)) return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<size_t>(page) / 1024 : 0;
}

size_t heapKilobytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = ::mallinfo2();
    return (info.uordblks + info.hblkhd) / 1024;
#else
    return 0;
#endif
}

void returnFreedMemory() {
#ifdef __GLIBC__
    // Freed blocks the allocator keeps would hide a leak or fake one: resident memory is read
    // with them handed back.
    ::malloc_trim(0);
#endif
}

double above(size_t first, size_t later) {
    if (later <= first) return 0.0;
    return first == 0 ? 1.0 : static_cast<double>(later - first) / static_cast<double>(first);
}

}  // namespace

SoakProbe SoakProbe::take() {
    // Pictures still being decoded ahead on the worker would count one loop and not the next:
    // the figures are read once it is done.
    TextureCache::instance().finishPreloads();
    SoakProbe probe;
    probe.liveNodes = Node::getLiveCount();
    probe.textures = TextureCache::instance().getTextureCount();
    probe.textureBytes = TextureCache::instance().getTotalBytes();
    probe.sounds = AudioEngine::instance().activeSounds().size();
    // Pixel buffers kept for the next pictures are a cache of fixed size, filled over the first
    // scene changes: counted apart, as the textures are, so the heap shows what else grows.
    probe.keptPixelKb = PixelBuffers::keptBytes() / 1024;
    // Pictures decoded ahead and not yet taken depend on how far the worker got before the
    // game thread asked for them (a busy machine changes that): counted apart too.
    probe.preloadedKb = TextureCache::instance().getPreloadedBytes() / 1024;
    const size_t heap = heapKilobytes(), apart = probe.keptPixelKb + probe.preloadedKb;
    probe.heapKb = heap > apart ? heap - apart : 0;
    probe.residentHeldKb = residentKilobytes();
    returnFreedMemory();
    probe.residentKb = residentKilobytes();
    return probe;
}

double SoakProbe::growth(const SoakProbe& first, const SoakProbe& later) {
    // Sounds are few: one more is a leak, whatever the fraction.
    return std::max({above(first.liveNodes, later.liveNodes), above(first.textures, later.textures),
                     above(first.textureBytes, later.textureBytes), above(first.sounds, later.sounds),
                     above(first.heapKb, later.heapKb), above(first.residentKb, later.residentKb)});
}

std::string SoakProbe::describe() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%zu nodes, %zu textures (%zu KB), %zu sounds, %zu KB heap (and %zu KB of pixel buffers kept, %zu KB "
                  "decoded ahead), %zu KB "
                  "resident (%zu KB held), %.3f s",
                  liveNodes, textures, textureBytes / 1024, sounds, heapKb, keptPixelKb, preloadedKb, residentKb,
                  residentHeldKb, seconds);
    return line;
}

}  // namespace pd
