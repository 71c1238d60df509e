// Reads /proc/self/smaps mapping by mapping; releases with malloc_trim and madvise.
#include "desktop/resident_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#ifdef __linux__
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace wp {
namespace {

// One mapping of /proc/self/smaps, with the fields this file reads (kilobytes).
struct Mapping {
    std::uintptr_t start = 0, end = 0;
    char perms[5] = {};
    std::string path;                // "" for anonymous memory, "[heap]", "[stack]", a file's path
    long rssKb = 0, anonymousKb = 0; // anonymous pages of a file mapping are private copies
};

// Calls `visit` for every mapping of this process.
void forEachMapping(const std::function<void(const Mapping&)>& visit) {
    std::FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps)
        return;
    Mapping m;
    bool open = false;
    char line[4096];
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long start = 0, end = 0;
        char perms[8] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &start, &end, perms, &pathAt) == 3 && pathAt > 0) {
            if (open)
                visit(m);
            m = Mapping{};
            m.start = start;
            m.end = end;
            std::memcpy(m.perms, perms, 4);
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
        else if (std::sscanf(line, "Anonymous: %ld kB", &kb) == 1)
            m.anonymousKb = kb;
    }
    if (open)
        visit(m);
    std::fclose(smaps);
}

std::string ownPath() {
#ifdef __linux__
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        return {buffer, static_cast<std::size_t>(n)};
#endif
    return {};
}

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

// Code that can be dropped and read again: executable, not writable, backed by a file, with no
// private copy of any of its pages (a debugger's breakpoint makes one), so that every page is
// the file's own.
bool cleanCode(const Mapping& m) {
    return m.perms[0] == 'r' && m.perms[1] == '-' && m.perms[2] == 'x' && m.perms[3] == 'p' && !m.path.empty() &&
           m.path.front() == '/' && m.rssKb > 0 && m.anonymousKb == 0;
}

} // namespace

ResidentMemory residentMemory() {
    ResidentMemory r;
    const std::string self = ownPath();
    forEachMapping([&](const Mapping& m) {
        const double mb = static_cast<double>(m.rssKb) / 1024;
        r.total += mb;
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

namespace {

struct Range {
    std::uintptr_t start = 0, end = 0;
};

// The mappings whose pages may be dropped now.
std::vector<Range> cleanCodeMappings() {
    std::vector<Range> clean;
    forEachMapping([&](const Mapping& m) {
        if (cleanCode(m))
            clean.push_back({m.start, m.end});
    });
    return clean;
}

// Drops the pages of `within` that lie in a clean code mapping.
void dropCleanPages(const std::vector<Range>& clean, Range within) {
#ifdef __linux__
    for (const Range& m : clean) {
        const std::uintptr_t from = std::max(m.start, within.start), to = std::min(m.end, within.end);
        if (from < to)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
#else
    (void)clean;
    (void)within;
#endif
}

#ifdef __linux__
// Each loaded object's executable segments. The loader's list is locked while this runs, so an
// object being loaded meanwhile (whose mappings are still being laid out and relocated) is not
// among them, and none of them is unloaded under it.
int dropLoadedCode(dl_phdr_info* info, std::size_t, void* clean) {
    const long page = sysconf(_SC_PAGESIZE);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X) || (segment.p_flags & PF_W))
            continue;
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        const auto first = start & ~static_cast<std::uintptr_t>(page - 1);
        dropCleanPages(*static_cast<const std::vector<Range>*>(clean), {first, start + segment.p_memsz});
    }
    return 0;
}
#endif

} // namespace

void releaseCleanCode(const void* start, std::size_t bytes) {
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    dropCleanPages(cleanCodeMappings(), {from, from + bytes});
}

std::uint64_t releaseIdleMemory() {
    const std::uint64_t before = residentBytes();
#ifdef __linux__
    malloc_trim(0);
    std::vector<Range> clean = cleanCodeMappings();
    dl_iterate_phdr(dropLoadedCode, &clean);
#endif
    const std::uint64_t after = residentBytes();
    return before > after ? before - after : 0;
}

void IdleMemoryRelease::afterFrame() {
    if (++frames_ < framesBetweenLooks)
        return;
    frames_ = 0;
    if (residentBytes() >= residentAfterRelease_ + growthBytes)
        releaseNow();
}

void IdleMemoryRelease::releaseNow() {
    releaseIdleMemory();
    residentAfterRelease_ = residentBytes();
    frames_ = 0;
}

} // namespace wp
