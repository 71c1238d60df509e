// Resident memory: the figures follow what the process touched, and a release hands back free
// heap pages and clean code pages while every private copy of a page stays as it was written.
#include "desktop/resident_memory.h"

#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

constexpr std::size_t megabyte = 1u << 20;

// Resident kilobytes of the mapping that starts at `start`, from /proc/self/smaps (-1: none).
long residentKbAt(const void* start) {
    std::FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps)
        return -1;
    char line[4096];
    bool inside = false;
    long kb = -1;
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line, "%lx-%lx ", &from, &to) == 2) { // a mapping's first line
            inside = from == reinterpret_cast<unsigned long>(start);
            continue;
        }
        if (inside && std::sscanf(line, "Rss: %ld kB", &kb) == 1)
            break;
    }
    std::fclose(smaps);
    return kb;
}

// A file of `bytes` bytes, each page filled with its own number.
std::filesystem::path writePattern(const test::TempDir& dir, std::size_t bytes) {
    const auto path = dir / "code.bin";
    std::vector<unsigned char> data(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<unsigned char>(i / 4096 + 1);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return path;
}

// The file mapped as a library's code is: private, readable and executable.
unsigned char* mapAsCode(const std::filesystem::path& path, std::size_t bytes, bool writableFirst) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return nullptr;
    void* at = mmap(nullptr, bytes, writableFirst ? PROT_READ | PROT_WRITE : PROT_READ | PROT_EXEC, MAP_PRIVATE, fd, 0);
    close(fd);
    return at == MAP_FAILED ? nullptr : static_cast<unsigned char*>(at);
}

TEST(ResidentMemory, FiguresFollowWhatIsTouched) {
    const ResidentMemory before = residentMemory();
    EXPECT_GT(before.game, 0) << "the test program's own pages";
    EXPECT_GE(before.peak, before.total - 1);
    EXPECT_NEAR(before.total,
                before.heap + before.anonymous + before.compiler + before.driver + before.game + before.files, 0.01);
    std::vector<unsigned char> block(32 * megabyte, 1); // written: every page resident
    const ResidentMemory after = residentMemory();
    EXPECT_GE(after.heap + after.anonymous - before.heap - before.anonymous, 31) << "32 MB touched";
    EXPECT_GE(after.peak, after.total - 1);
    EXPECT_EQ(block[block.size() - 1], 1);
}

TEST(ResidentMemory, ReleaseDropsCleanCodeAndKeepsPrivateCopies) {
    test::TempDir dir;
    constexpr std::size_t bytes = 4 * megabyte;
    const auto path = writePattern(dir, bytes);
    unsigned char* clean = mapAsCode(path, bytes, false);
    if (!clean)
        GTEST_SKIP() << "the temporary folder does not allow executable mappings";
    // The same file again, one page changed before it turned executable, as a debugger's
    // breakpoint or a relocation does: that copy exists nowhere else.
    unsigned char* changed = mapAsCode(path, bytes, true);
    ASSERT_NE(changed, nullptr);
    changed[5 * 4096] = 0xEE;
    ASSERT_EQ(mprotect(changed, bytes, PROT_READ | PROT_EXEC), 0);

    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes; i += 4096)
        sum += clean[i] + changed[i];
    ASSERT_GE(residentKbAt(clean), 4000) << "every page read";

    releaseCleanCode(clean, bytes);
    releaseCleanCode(changed, bytes);
    EXPECT_LT(residentKbAt(clean), 400) << "the clean code's pages are dropped";
    EXPECT_GE(residentKbAt(changed), 4000) << "a mapping with a private page is left whole";
    EXPECT_EQ(changed[5 * 4096], 0xEE) << "the private copy survives";
    unsigned again = 0;
    for (std::size_t i = 0; i < bytes; i += 4096)
        again += clean[i] + changed[i];
    EXPECT_EQ(again, sum) << "dropped pages read back as the file";
    munmap(clean, bytes);
    munmap(changed, bytes);
}

// The whole-process release reaches the program's own code (its segments, from the loader's list).
TEST(ResidentMemory, ReleaseDropsTheProgramsOwnCodePages) {
    const auto own = reinterpret_cast<std::uintptr_t>(&residentKbAt);
    std::uintptr_t start = 0, end = 0;
    if (std::FILE* smaps = std::fopen("/proc/self/smaps", "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, smaps)) {
            unsigned long from = 0, to = 0;
            if (std::sscanf(line, "%lx-%lx ", &from, &to) == 2 && own >= from && own < to) {
                start = from;
                end = to;
            }
        }
        std::fclose(smaps);
    }
    ASSERT_NE(start, 0u);
    unsigned sum = 0; // every page of the code read, so all of it is resident
    for (std::uintptr_t at = start; at < end; at += 4096)
        sum += *reinterpret_cast<const volatile unsigned char*>(at);
    const long before = residentKbAt(reinterpret_cast<const void*>(start));
    ASSERT_GE(before, static_cast<long>((end - start) / 1024) - 64) << sum;
    EXPECT_GT(releaseIdleMemory(), 0u);
    EXPECT_LT(residentKbAt(reinterpret_cast<const void*>(start)), before / 2) << "its pages went, but those run since";
}

TEST(ResidentMemory, FreeHeapGoesBackOnceItHasGrown) {
#ifdef WP_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in quarantine";
#endif
    IdleMemoryRelease release;
    release.releaseNow();
    // 16 MB of small blocks below one that stays: freed, they stay resident inside the heap.
    std::vector<void*> blocks;
    for (int i = 0; i < 257; ++i) {
        auto* b = static_cast<unsigned char*>(std::malloc(64 * 1024));
        std::memset(b, 1, 64 * 1024);
        blocks.push_back(b);
    }
    void* fence = blocks.back();
    blocks.pop_back();
    for (void* b : blocks)
        std::free(b);
    const std::uint64_t held = residentBytes();
    for (int i = 1; i < IdleMemoryRelease::framesBetweenLooks; ++i)
        release.afterFrame();
    EXPECT_GE(residentBytes() + megabyte, held) << "nothing released between looks";
    release.afterFrame();
    EXPECT_LT(residentBytes() + 12 * megabyte, held) << "the free heap pages went back at the look";
    std::free(fence);
}

} // namespace
} // namespace wp
