#include "engine/render/PixelBuffers.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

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

// Asks the system to back the whole pages of [data, data + bytes) with large pages where it
// can: a picture's first writes into new memory then cost a few faults of 2 MB instead of one
// for every 4 KB, which is most of decoding a page into memory no picture had before. Only a
// hint: without large pages (or off Linux) the memory is the same, faulted in as usual.
void adviseLargePages(uint8_t* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return;
    const uintptr_t page = static_cast<uintptr_t>(pageSize);
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) / page * page;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace

void PixelBuffers::reserve(std::vector<uint8_t>& buffer, size_t bytes) {
    if (buffer.capacity() >= bytes) return;
    std::vector<uint8_t>().swap(buffer);  // nothing copied into the new memory
    buffer.reserve(bytes);
    if (bytes >= kMinBytes) adviseLargePages(buffer.data(), buffer.capacity());
}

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
