#include "engine/render/PixelBuffers.h"

#include <algorithm>
#include <mutex>

namespace pd {
namespace {

struct Kept {
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> buffers;
    size_t bytes = 0;
};

Kept& kept() {
    static Kept k;
    return k;
}

}  // namespace

std::vector<uint8_t> PixelBuffers::take(size_t bytes) {
    std::vector<uint8_t> buffer;
    if (bytes < kMinBytes) return buffer;
    Kept& k = kept();
    std::lock_guard<std::mutex> lock(k.mutex);
    auto best = k.buffers.end();
    for (auto it = k.buffers.begin(); it != k.buffers.end(); ++it) {
        const size_t room = it->capacity();
        if (room >= bytes && room / 2 <= bytes && (best == k.buffers.end() || room < best->capacity())) best = it;
    }
    if (best == k.buffers.end()) return buffer;
    buffer.swap(*best);
    k.bytes -= buffer.capacity();
    k.buffers.erase(best);
    return buffer;
}

void PixelBuffers::give(std::vector<uint8_t>& buffer) {
    std::vector<uint8_t> taken;
    taken.swap(buffer);
    const size_t room = taken.capacity();
    if (room < kMinBytes) return;
    Kept& k = kept();
    std::lock_guard<std::mutex> lock(k.mutex);
    // The newest buffers stay: the oldest go first when the limit would be passed.
    while (!k.buffers.empty() && k.bytes + room > kMaxKeptBytes) {
        k.bytes -= k.buffers.front().capacity();
        k.buffers.erase(k.buffers.begin());
    }
    if (room > kMaxKeptBytes) return;
    taken.clear();
    k.bytes += room;
    k.buffers.push_back(std::move(taken));
}

void PixelBuffers::clear() {
    Kept& k = kept();
    std::lock_guard<std::mutex> lock(k.mutex);
    k.buffers.clear();
    k.bytes = 0;
}

size_t PixelBuffers::keptBytes() {
    Kept& k = kept();
    std::lock_guard<std::mutex> lock(k.mutex);
    return k.bytes;
}

}  // namespace pd
