// PixelBuffers: buffers pictures let go come back to the next picture that fits them, within
// the limits on what is kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/PixelBuffers.h"

namespace pd {
namespace {

// Exercises the shared pool of pixel buffers through its give, take and reserve calls, checking
// results by buffer address, capacity and the pool's byte count. The pool outlives a single test,
// so the fixture clears it before and after each one. For large pages the last test reads the
// flags the kernel reports for the buffer's mapping.
constexpr size_t kMiB = 1u << 20;

// The "VmFlags" line of the mapping that holds `address` in /proc/self/smaps ("" when none
// is found).
std::string mappingFlags(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t begin = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        // A mapping's header has a space before its first colon ("begin-end perms ..."), while a
        // field such as "VmFlags: rd" has the colon first.
        if (line.find(':') > line.find(' ') && range >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return "";
}

class PixelBuffersTest : public ::testing::Test {
protected:
    void SetUp() override { PixelBuffers::clear(); }
    void TearDown() override { PixelBuffers::clear(); }
    static const uint8_t* give(size_t bytes) {
        std::vector<uint8_t> buffer(bytes, 7);
        // Noted before the buffer is given away, since it comes back empty. Callers only compare
        // this address and must not read through it.
        const uint8_t* memory = buffer.data();
        PixelBuffers::give(buffer);
        EXPECT_TRUE(buffer.empty());
        return memory;
    }
};

TEST_F(PixelBuffersTest, ABufferLetGoServesTheNextPictureThatFitsIt) {
    const uint8_t* page = give(8 * kMiB);
    const uint8_t* background = give(3 * kMiB);
    EXPECT_EQ(PixelBuffers::keptBytes(), 11 * kMiB);
    std::vector<uint8_t> taken = PixelBuffers::take(3 * kMiB);
    EXPECT_EQ(taken.data(), background) << "the smallest that fits";
    EXPECT_TRUE(taken.empty());
    EXPECT_GE(taken.capacity(), 3 * kMiB);
    EXPECT_TRUE(PixelBuffers::take(3 * kMiB).capacity() == 0) << "the page would waste more than its need";
    // For 5 MiB the 8 MiB page wastes 3 MiB, less than the need, so it is handed out; for 3 MiB it
    // would have wasted 5.
    EXPECT_EQ(PixelBuffers::take(5 * kMiB).data(), page);
    EXPECT_EQ(PixelBuffers::keptBytes(), 0u);
}

TEST_F(PixelBuffersTest, SmallBuffersGoAndTheKeptOnesStayWithinTheLimit) {
    give(PixelBuffers::kMinBytes - 1);
    EXPECT_EQ(PixelBuffers::keptBytes(), 0u) << "small ones are the allocator's";
    EXPECT_EQ(PixelBuffers::take(PixelBuffers::kMinBytes / 2).capacity(), 0u);
    give(PixelBuffers::kMaxKeptBytes + 1);
    EXPECT_EQ(PixelBuffers::keptBytes(), 0u) << "larger than everything kept";
    for (int i = 0; i < 5; ++i) give(6 * kMiB);
    EXPECT_LE(PixelBuffers::keptBytes(), PixelBuffers::kMaxKeptBytes);
    EXPECT_EQ(PixelBuffers::keptBytes(), 12 * kMiB) << "the newest two";
}

TEST_F(PixelBuffersTest, ReservingKeepsABufferWithRoomAndGivesANewOneLargePages) {
    std::vector<uint8_t> buffer(16, 3);
    PixelBuffers::reserve(buffer, 8);
    EXPECT_EQ(buffer, std::vector<uint8_t>(16, 3)) << "room enough: kept as it was";
    PixelBuffers::reserve(buffer, 8 * kMiB);
    // Unlike std::vector::reserve, growing here drops the old contents.
    EXPECT_TRUE(buffer.empty());
    EXPECT_GE(buffer.capacity(), 8 * kMiB);
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "no large pages on this system";
    // "hg": the mapping was marked for large pages, which only a whole-page range inside it gets.
    EXPECT_NE(mappingFlags(buffer.data() + 4 * kMiB).find(" hg"), std::string::npos) << mappingFlags(buffer.data());
}

}  // namespace
}  // namespace pd
