// The process's resident memory: what each kind of mapping holds (from /proc/self/smaps), and
// handing the heap's free pages back. Linux only; elsewhere it reads zero and releases nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace wp {

// Megabytes of resident memory, by where they are.
struct ResidentMemory {
    double total = 0;
    double peak = 0;      // the most resident so far in this process
    double heap = 0;      // the main heap ([heap])
    double anonymous = 0; // other anonymous mappings: large allocations, GL buffers, thread stacks
    double compiler = 0;  // the shader compiler's library (libLLVM)
    double driver = 0;    // the OpenGL driver (*_dri.so)
    double game = 0;      // this program's own file
    double files = 0;     // every other mapped file: libraries, shared memory
    // What malloc has handed out and not had back (every arena and large block, resident or
    // not): beside heap and anonymous, how much of them is free space kept.
    double allocated = 0;
};

[[nodiscard]] ResidentMemory residentMemory();

// Resident bytes now (one read of /proc/self/statm; 0 when it cannot be read).
[[nodiscard]] std::uint64_t residentBytes();

// Gives the heap's free pages back to the system (malloc_trim). Returns the resident bytes it
// released.
std::uint64_t releaseIdleMemory();

// Releases idle memory when resident memory has grown by `growthBytes` since the last release:
// call once a frame; it looks every `framesBetweenLooks` frames, and the release (a millisecond
// or more) runs on a thread of its own, off the frame's path.
class IdleMemoryRelease {
public:
    static constexpr std::uint64_t growthBytes = 4u << 20;
    static constexpr int framesBetweenLooks = 30;

    IdleMemoryRelease();
    ~IdleMemoryRelease();
    IdleMemoryRelease(const IdleMemoryRelease&) = delete;
    IdleMemoryRelease& operator=(const IdleMemoryRelease&) = delete;

    void afterFrame();
    void releaseNow();    // on the calling thread
    void waitUntilIdle(); // until a release asked for has run

private:
    void work();

    std::atomic<std::uint64_t> residentAfterRelease_{0};
    int frames_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool wanted_ = false, stopping_ = false;
    std::thread worker_;
};

} // namespace wp
