// SoakProbe: the figures a soak compares from one loop of the whole game to the next: live
// nodes, cached textures and their bytes, sounds playing or paused, the process's resident
// memory and the heap in use, and the wall-clock time the loop took. A plain value; take() reads the engine's
// process-wide services, so call it on the game thread between frames.
#pragma once

#include <cstddef>
#include <string>

namespace pd {

struct SoakProbe {
    size_t liveNodes = 0;
    size_t textures = 0;
    size_t textureBytes = 0;
    size_t sounds = 0;
    size_t heapKb =
        0;  // bytes the allocator has handed out and not had back, less the kept pixel buffers; 0 where unknown
    size_t keptPixelKb = 0;     // pixel buffers kept for the next pictures (PixelBuffers, a cache of fixed size)
    size_t preloadedKb = 0;     // pictures decoded ahead that no scene has taken yet
    size_t residentKb = 0;      // after freed memory went back to the system; 0 where the system does not tell
    size_t residentHeldKb = 0;  // before that: what the process holds as it plays
    double seconds = 0.0;       // wall-clock seconds of the loop, filled in by the caller

    /// Lets the texture cache finish what it decodes ahead, then reads the figures.
    static SoakProbe take();
    /// How far `later` lies above `first` in the worst of the memory figures, as a fraction
    /// (0.03 is 3 % more); never below 0.
    static double growth(const SoakProbe& first, const SoakProbe& later);
    /// One line of the figures, for logs and reports.
    std::string describe() const;
};

}  // namespace pd
