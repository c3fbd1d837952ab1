// PixelBuffers: buffers pictures let go come back to the next picture that fits them, within
// the limits on what is kept.
#include <gtest/gtest.h>

#include "engine/render/PixelBuffers.h"

namespace pd {
namespace {

constexpr size_t kMiB = 1u << 20;

class PixelBuffersTest : public ::testing::Test {
protected:
    void SetUp() override { PixelBuffers::clear(); }
    void TearDown() override { PixelBuffers::clear(); }
    static const uint8_t* give(size_t bytes) {
        std::vector<uint8_t> buffer(bytes, 7);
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

}  // namespace
}  // namespace pd
