// The window benchmark: a level with six enemies, played by the autoplay driver for a while so
// that wrecks burn, then timed frame by frame at each quality level.
#include "app/window_bench.h"

#include "app/game_session.h"
#include "app/runner/autoplay.h"
#include "app/runner/runner_setup.h"
#include "app/runner/scenario_runner.h"
#include "desktop/desktop_loop.h"
#include "desktop/render/gl.h"
#include "desktop/window.h"
#include "platform/log.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

namespace wp {
namespace {

constexpr int busyLevel = 18;             // six enemies in the quarry
constexpr float warmUpSeconds = 45;       // of play before timing: a few wrecks are burning by then
constexpr double lowToMiddleGoal = 0.6;   // quality 0's median frame against quality 1's, at most
constexpr double peakMegabytesGoal = 120; // resident memory of the whole window run, at most
constexpr double middleP99Goal = 12;      // milliseconds, quality 1's 99th percentile on a quiet machine

// Resident memory now and at its peak so far, in megabytes.
struct Resident {
    double now = 0, peak = 0;
};
Resident resident() {
    Resident r;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            long kb = 0;
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
                r.now = static_cast<double>(kb) / 1024;
            else if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
                r.peak = static_cast<double>(kb) / 1024;
        }
        std::fclose(status);
    }
    return r;
}

// Processor time of every thread of the process (the rasteriser's too), in milliseconds.
double processorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Processor time of the calling thread, in milliseconds: with LP_NUM_THREADS=0 the rasteriser
// works in it too, which gives steady A/B figures on a busy machine.
double threadProcessorMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

} // namespace

int benchFrames(const GameOptions& options, std::unique_ptr<Window> window, int frames) {
    auto engine = startGame(options);
    ScenarioRunner runner(*engine, std::cout, std::cerr);
    setUpRunner(runner);
    std::istringstream setup("set LevelManegs.Levelindex " + std::to_string(busyLevel) + "\nscene Gameplay\n");
    if (!runner.run(setup, "--bench-frames"))
        return 1;
    autoplay(*engine, warmUpSeconds, [&] { runner.frame(); });

    const Resident headless = resident();
    DesktopLoop loop(*engine, *window);
    const Resident opened = resident();
    std::printf("bench: resident %.0f MB before the window's renderer, %.0f MB after\n", headless.now, opened.now);
    const Vec2 size = window->drawableSize();
    std::printf("bench: %d frames of level %d at %dx%d, autoplay driving\n", frames, busyLevel + 1,
                static_cast<int>(size.x), static_cast<int>(size.y));
    // --quality N times that level alone (for profiling one level); the goals need all three.
    const int onlyLevel = options.quality ? std::clamp(*options.quality, 0, 2) : -1;
    std::array<double, 3> medians{}, p99s{};
    for (int quality = 0; quality <= 2; ++quality) {
        if (onlyLevel >= 0 && quality != onlyLevel)
            continue;
        engine->app().qualityLevel = quality;
        std::vector<double> times, threadTimes;
        auto timedFrame = [&] {
            const auto start = std::chrono::steady_clock::now();
            const double threadStart = threadProcessorMilliseconds();
            loop.tickAndDraw(ScenarioRunner::frameSeconds);
            glFinish();
            threadTimes.push_back(threadProcessorMilliseconds() - threadStart);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        };
        for (int i = 0; i < 10; ++i)
            loop.tickAndDraw(ScenarioRunner::frameSeconds); // targets and maps for this level
        times.clear();
        threadTimes.clear();
        const double processorBefore = processorMilliseconds();
        autoplay(*engine, static_cast<float>(frames) * ScenarioRunner::frameSeconds, timedFrame);
        while (static_cast<int>(times.size()) < frames) // the level ended first: the scene still draws
            timedFrame();
        const double processorPerFrame =
            (processorMilliseconds() - processorBefore) / static_cast<double>(times.size());
        medians[static_cast<std::size_t>(quality)] = percentile(times, 0.5);
        p99s[static_cast<std::size_t>(quality)] = percentile(times, 0.99);
        const SceneRenderer::Stats& drawn = loop.sceneStats();
        std::printf("quality %d: p50 %.2f ms, p99 %.2f ms, processor %.2f ms a frame, this thread's p10 %.2f ms "
                    "and p50 %.2f ms (%d shapes, %d particles, %d draw calls in the last frame)\n",
                    quality, medians[static_cast<std::size_t>(quality)], p99s[static_cast<std::size_t>(quality)],
                    processorPerFrame, percentile(threadTimes, 0.1), percentile(threadTimes, 0.5), drawn.shapes,
                    drawn.particles, drawn.drawCalls);
        const Resident memory = resident();
        std::printf("quality %d: resident %.0f MB, peak so far %.0f MB\n", quality, memory.now, memory.peak);
    }

    if (onlyLevel >= 0)
        return 0;
    for (int quality = 0; quality <= 2; ++quality)
        std::printf("summary: quality %d p50 %.2f ms, p99 %.2f ms\n", quality,
                    medians[static_cast<std::size_t>(quality)], p99s[static_cast<std::size_t>(quality)]);

    // The goals, as ratios measured in this run and this process.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024; // Linux counts kilobytes
    const double lowToMiddle = medians[0] / medians[1];
    const bool lowCheaper = lowToMiddle <= lowToMiddleGoal, memoryFits = peakMegabytes <= peakMegabytesGoal;
    std::printf("goal: quality 0 p50 / quality 1 p50 = %.2f (at most %.2f): %s\n", lowToMiddle, lowToMiddleGoal,
                lowCheaper ? "met" : "MISSED");
    std::printf("goal on a quiet machine (printed only): quality 1 p99 = %.2f ms (under %.0f ms): %s\n", p99s[1],
                middleP99Goal, p99s[1] < middleP99Goal ? "met" : "missed");
    std::printf("goal: peak resident memory %.0f MB (at most %.0f MB): %s\n", peakMegabytes, peakMegabytesGoal,
                memoryFits ? "met" : "MISSED");
    return lowCheaper && memoryFits ? 0 : 1;
}

} // namespace wp
