// PixelBuffers: the few large pixel buffers that pictures let go (uploaded to the GPU, or
// released with their scene), kept and handed to the next picture decoded, so a scene change
// decodes into memory that is already mapped instead of faulting in fresh pages. At most
// kMaxKeptBytes are kept, in buffers of at least kMinBytes (smaller ones are cheap to the
// allocator). When none fits, reserve() maps fresh memory in large pages where the system
// offers them, so a new picture faults in a few pages instead of thousands. Process-wide; any
// thread (the decoding threads take, the game thread gives).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pd {

class PixelBuffers {
public:
    static constexpr size_t kMinBytes = 1u << 20;
    static constexpr size_t kMaxKeptBytes = 12u << 20;  // a page and a background

    /// An empty buffer with room for `bytes`: the smallest kept one that fits without wasting
    /// more than its size again, else a new empty one.
    static std::vector<uint8_t> take(size_t bytes);
    /// Keeps `buffer`'s memory for a later picture (or lets it go when it is small, or when
    /// the kept ones would pass the limit); `buffer` is left empty.
    static void give(std::vector<uint8_t>& buffer);
    /// Gives `buffer` room for `bytes` (nothing when it has it already): fresh memory, which
    /// the system is asked to back with large pages when it is at least kMinBytes. What
    /// `buffer` held is dropped when it has to grow.
    static void reserve(std::vector<uint8_t>& buffer, size_t bytes);
    /// Lets every kept buffer go.
    static void clear();
    /// Bytes kept now.
    static size_t keptBytes();
};

}  // namespace pd
