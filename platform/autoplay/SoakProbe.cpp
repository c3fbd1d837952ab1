#include "platform/autoplay/SoakProbe.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "engine/audio/AudioEngine.h"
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

double above(size_t first, size_t later) {
    if (later <= first) return 0.0;
    return first == 0 ? 1.0 : static_cast<double>(later - first) / static_cast<double>(first);
}

}  // namespace

SoakProbe SoakProbe::take() {
    SoakProbe probe;
    probe.liveNodes = Node::getLiveCount();
    probe.textures = TextureCache::instance().getTextureCount();
    probe.textureBytes = TextureCache::instance().getTotalBytes();
    probe.sounds = AudioEngine::instance().activeSounds().size();
    probe.residentKb = residentKilobytes();
    return probe;
}

double SoakProbe::growth(const SoakProbe& first, const SoakProbe& later) {
    // Sounds are few: one more is a leak, whatever the fraction.
    return std::max({above(first.liveNodes, later.liveNodes), above(first.textures, later.textures),
                     above(first.textureBytes, later.textureBytes), above(first.sounds, later.sounds),
                     above(first.residentKb, later.residentKb)});
}

std::string SoakProbe::describe() const {
    char line[160];
    std::snprintf(line, sizeof line, "%zu nodes, %zu textures (%zu KB), %zu sounds, %zu KB resident, %.3f s", liveNodes,
                  textures, textureBytes / 1024, sounds, residentKb, seconds);
    return line;
}

}  // namespace pd
