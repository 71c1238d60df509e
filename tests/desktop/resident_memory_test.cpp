// Resident memory: the figures follow what the process touched, and a release hands back the
// heap's free pages once resident memory has grown.
#include "desktop/resident_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define WP_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WP_ADDRESS_SANITIZER
#endif
#endif

namespace wp {
namespace {

// Measures the process before and after it takes or frees memory and compares the differences,
// since the absolute figures depend on the test program. ResidentMemory's figures are in
// megabytes, while residentBytes() counts bytes. The release test drives IdleMemoryRelease frame
// by frame and waits for it to go idle before each reading.
constexpr std::size_t megabyte = 1u << 20;

TEST(ResidentMemory, FiguresFollowWhatIsTouched) {
    const ResidentMemory before = residentMemory();
    EXPECT_GT(before.game, 0) << "the test program's own pages";
    EXPECT_GE(before.peak, before.total - 1);
    EXPECT_NEAR(before.total,
                before.heap + before.anonymous + before.compiler + before.driver + before.game + before.files, 0.01);
    std::vector<unsigned char> block(32 * megabyte, 1); // written: every page resident
    const ResidentMemory after = residentMemory();
    // The allocator may serve a large block from its heap or from a mapping of its own, so the two
    // figures are summed.
    EXPECT_GE(after.heap + after.anonymous - before.heap - before.anonymous, 31) << "32 MB touched";
    EXPECT_GE(after.peak, after.total - 1);
    EXPECT_EQ(block[block.size() - 1], 1);
}

TEST(ResidentMemory, AllocatedFollowsWhatMallocHandsOutNotWhatStaysResident) {
#ifdef WP_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator is not malloc's";
#endif
    const double before = residentMemory().allocated;
    auto* block = static_cast<unsigned char*>(std::malloc(32 * megabyte)); // untouched: not resident
    ASSERT_NE(block, nullptr);
    const ResidentMemory held = residentMemory();
    EXPECT_GE(held.allocated - before, 31.9);
    std::free(block);
    EXPECT_LT(residentMemory().allocated, held.allocated - 31.9);
}

TEST(ResidentMemory, FreeHeapGoesBackOnceItHasGrown) {
#ifdef WP_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in quarantine";
#endif
    IdleMemoryRelease release;
    release.releaseNow();
    // 16 MB of small blocks below one that stays: freed, they stay resident inside the heap.
    std::vector<void*> blocks;
    // The 257th block is the fence: it stays allocated after the other 256, 16 MB in all, are
    // freed.
    for (int i = 0; i < 257; ++i) {
        auto* b = static_cast<unsigned char*>(std::malloc(std::size_t{64} * 1024));
        std::memset(b, 1, std::size_t{64} * 1024);
        blocks.push_back(b);
    }
    void* fence = blocks.back();
    blocks.pop_back();
    for (void* b : blocks)
        std::free(b);
    const std::uint64_t held = residentBytes();
    // Starting at 1 stops one frame short of the look.
    for (int i = 1; i < IdleMemoryRelease::framesBetweenLooks; ++i)
        release.afterFrame();
    release.waitUntilIdle();
    // The slack is added on the left because subtracting unsigned byte counts could wrap.
    EXPECT_GE(residentBytes() + megabyte, held) << "nothing released between looks";
    release.afterFrame();
    release.waitUntilIdle();
    // At least 12 of the 16 MB must go, which leaves room for unrelated growth.
    EXPECT_LT(residentBytes() + 12 * megabyte, held) << "the free heap pages went back at the look";
    std::free(fence);
}

} // namespace
} // namespace wp
