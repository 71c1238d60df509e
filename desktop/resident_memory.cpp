// Reads /proc/self/smaps mapping by mapping; hands free heap pages back with malloc_trim.
#include "desktop/resident_memory.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#ifdef __linux__
#include <malloc.h>
#include <unistd.h>
#endif

namespace wp {
namespace {

// One mapping of /proc/self/smaps, with the fields this file reads (kilobytes).
struct Mapping {
    std::string path; // "" for anonymous memory, "[heap]", "[stack]", a file's path
    long rssKb = 0;
};

// Calls `visit` for every mapping of this process.
void forEachMapping(const std::function<void(const Mapping&)>& visit) {
    // A mapping is a header line followed by its fields, so it is complete only when the next
    // header comes; the last one is passed on after the loop. When the file cannot be opened,
    // nothing is visited.
    std::FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps)
        return;
    Mapping m;
    bool open = false;
    char line[4096];
    while (std::fgets(line, sizeof line, smaps)) {
        int pathAt = 0;
        // Suppressed conversions are not counted, so a header also returns 0, and pathAt tells the
        // cases apart: a field line such as "Rss:" fails before %n and leaves it at 0.
        if (std::sscanf(line, "%*x-%*x %*s %*s %*s %*s %n", &pathAt) == 0 && pathAt > 0) {
            if (open)
                visit(m);
            m = Mapping{};
            std::string_view path(line + pathAt);
            while (!path.empty() && (path.back() == '\n' || path.back() == ' '))
                path.remove_suffix(1);
            m.path = path;
            open = true;
            continue;
        }
        long kb = 0;
        if (std::sscanf(line, "Rss: %ld kB", &kb) == 1)
            m.rssKb = kb;
    }
    if (open)
        visit(m);
    std::fclose(smaps);
}

std::string ownPath() {
#ifdef __linux__
    char buffer[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        return {buffer, static_cast<std::size_t>(n)};
#endif
    return {};
}

// VmHWM is the kernel's high-water mark of resident memory; the result stays 0 if it cannot be
// read.
double peakMegabytes() {
    double peak = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
                peak = static_cast<double>(kb) / 1024;
        std::fclose(status);
    }
    return peak;
}

} // namespace

ResidentMemory residentMemory() {
    ResidentMemory r;
    const std::string self = ownPath();
    forEachMapping([&](const Mapping& m) {
        const double mb = static_cast<double>(m.rssKb) / 1024;
        r.total += mb;
        // The order matters: "[heap]" also begins with a bracket and would otherwise land in
        // anonymous.
        if (m.path == "[heap]")
            r.heap += mb;
        else if (m.path.empty() || m.path.front() == '[')
            r.anonymous += mb;
        else if (m.path.find("libLLVM") != std::string::npos)
            r.compiler += mb;
        else if (m.path.find("_dri.so") != std::string::npos)
            r.driver += mb;
        else if (!self.empty() && m.path == self)
            r.game += mb;
        else
            r.files += mb;
    });
    r.peak = peakMegabytes();
#ifdef __linux__
    // mallinfo2 has size_t fields, which do not wrap at 2 GB as the int fields of mallinfo do.
    const struct mallinfo2 heap = mallinfo2();
    r.allocated = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024 * 1024);
#endif
    return r;
}

std::uint64_t residentBytes() {
    std::uint64_t bytes = 0;
#ifdef __linux__
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, pages = 0;
        if (std::fscanf(statm, "%lu %lu", &size, &pages) == 2)
            bytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
        std::fclose(statm);
    }
#endif
    return bytes;
}

std::uint64_t releaseIdleMemory() {
    const std::uint64_t before = residentBytes();
#ifdef __linux__
    malloc_trim(0);
#endif
    const std::uint64_t after = residentBytes();
    // Other threads may allocate in between; the test keeps the unsigned difference from wrapping.
    return before > after ? before - after : 0;
}

// worker_ is declared last, so the mutex, the condition and the flags exist before the thread
// starts using them.
IdleMemoryRelease::IdleMemoryRelease() : worker_([this] { work(); }) {}

IdleMemoryRelease::~IdleMemoryRelease() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // A release under way is finished first; one still waiting to start is dropped, since work()
    // checks stopping_ first.
    worker_.join();
}

// frames_ has no lock, so this and releaseNow belong on the same thread.
void IdleMemoryRelease::afterFrame() {
    if (++frames_ < framesBetweenLooks)
        return;
    frames_ = 0;
    // The mark starts at 0, so the first look, at frame 30, asks for a release once 4 MB are
    // resident.
    if (residentBytes() < residentAfterRelease_ + growthBytes)
        return;
    {
        const std::lock_guard lock(mutex_);
        wanted_ = true;
    }
    changed_.notify_all();
}

void IdleMemoryRelease::releaseNow() {
    releaseIdleMemory();
    residentAfterRelease_ = residentBytes();
    frames_ = 0;
}

void IdleMemoryRelease::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    // wanted_ stays true while the release runs, so this waits for its end and not just its start.
    changed_.wait(lock, [this] { return !wanted_; });
}

void IdleMemoryRelease::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return wanted_ || stopping_; });
        if (stopping_)
            return;
        // Released without the lock, so that afterFrame can set its flag without waiting for
        // malloc_trim.
        lock.unlock();
        releaseIdleMemory();
        residentAfterRelease_ = residentBytes();
        lock.lock();
        // A request made during the run is covered by it and starts no second one.
        wanted_ = false;
        changed_.notify_all();
    }
}

} // namespace wp
