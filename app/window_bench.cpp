// The window benchmark: a player's run at one quality level per process (menus, the garage, the
// level selection, then a level with six enemies played by the autoplay driver until wrecks
// burn), timed frame by frame, its resident memory read at each step. Without --quality it runs
// the three levels one after another, each in a process of its own, and judges the goals.
#include "app/window_bench.h"

#include "app/game_session.h"
#include "app/runner/autoplay.h"
#include "app/runner/runner_setup.h"
#include "app/runner/scenario_runner.h"
#include "desktop/desktop_loop.h"
#include "desktop/render/gl.h"
#include "desktop/resident_memory.h"
#include "desktop/window.h"
#include "platform/store.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace wp {
namespace {

constexpr int busyLevel = 18;             // six enemies in the quarry
constexpr float warmUpSeconds = 45;       // of play before timing: a few wrecks are burning by then
constexpr float shortWarmUpSeconds = 2;   // the short run's
constexpr int warmUpFramesPerDrawn = 10;  // the warm-up draws one frame in ten, as quick as it can
constexpr double lowToMiddleGoal = 0.6;   // quality 0's median frame against quality 1's, at most
constexpr double middleP99Goal = 12;      // milliseconds, quality 1's 99th percentile on a quiet machine
constexpr double peakMegabytesGoal = 120; // a player's run at quality 0 or 1 (the default), at most
constexpr int qualityLevels = 3;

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
    const auto at = static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[std::min(at, values.size() - 1)];
}

void printResident(const char* step) {
    const ResidentMemory m = residentMemory();
    std::printf("step %s: resident %.1f MB (heap %.1f, anonymous %.1f, shader compiler %.1f, driver %.1f, "
                "game %.1f, other files %.1f), peak so far %.1f MB, allocated %.1f MB\n",
                step, m.total, m.heap, m.anonymous, m.compiler, m.driver, m.game, m.files, m.peak, m.allocated);
    std::fflush(stdout);
}

// What a process of one quality level measured: the line it ends with, read back by the parent.
struct QualityResult {
    int quality = 0;
    double p50 = 0, p99 = 0, processor = 0, peak = 0;
};

constexpr const char* resultFormat = "result: quality %d p50 %lf ms p99 %lf ms processor %lf ms peak %lf MB";

std::optional<QualityResult> parseResult(const std::string& line) {
    QualityResult r;
    if (std::sscanf(line.c_str(), resultFormat, &r.quality, &r.p50, &r.p99, &r.processor, &r.peak) != 5 ||
        r.quality < 0 || r.quality >= qualityLevels)
        return std::nullopt;
    return r;
}

// Runs this program again for one quality level, echoes what it prints and returns its result
// (nothing when it failed or said no result).
std::optional<QualityResult> runQualityProcess(const GameOptions& options, int quality) {
    std::vector<std::string> args = {"wreckpark", "--bench-frames", std::to_string(options.benchFrames), "--quality",
                                     std::to_string(quality)};
    if (options.benchShort)
        args.emplace_back("--bench-short");
    if (options.verbose)
        args.emplace_back("--verbose");
    if (!options.dataDir.empty())
        args.insert(args.end(), {"--data-dir", options.dataDir.string()});
    if (!options.assetsDir.empty())
        args.insert(args.end(), {"--assets", options.assetsDir.string()});
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        std::perror("wreckpark: bench: pipe");
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "wreckpark: bench: cannot start the quality %d run\n", quality);
        return std::nullopt;
    }
    std::optional<QualityResult> result;
    std::string line;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < n; ++i) {
            line += buffer[i];
            if (buffer[i] != '\n')
                continue;
            std::fputs(line.c_str(), stdout);
            if (auto r = parseResult(line); r && r->quality == quality)
                result = r;
            line.clear();
        }
        std::fflush(stdout);
    }
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "wreckpark: bench: the quality %d run failed (status %d)\n", quality, status);
        return std::nullopt;
    }
    if (!result)
        std::fprintf(stderr, "wreckpark: bench: the quality %d run printed no result\n", quality);
    return result;
}

// One timed frame: the loop's parts, the wait for the finished picture, the whole.
struct TimedFrame {
    FrameParts parts;
    double finish = 0;
    double total = 0;
    int shapes = 0, particles = 0;
};

void printFrame(const char* label, const TimedFrame& f) {
    const FrameParts& p = f.parts;
    std::printf("  %s %.2f ms: events %.2f, game %.2f (%d physics steps), sound %.2f, UI lists %.2f, 3D %.2f, "
                "UI and HUD %.2f, present %.2f, housekeeping %.2f, finish %.2f (%d shapes, %d particles)\n",
                label, f.total, p.events, p.tick, p.fixedSteps, p.sound, p.uiBuild, p.scene, p.ui, p.present,
                p.housekeeping, f.finish, f.shapes, f.particles);
}

// The slowest few frames with their parts, and the parts of a median frame beside them.
void printSlowestFrames(std::vector<TimedFrame> frames, std::size_t count) {
    std::sort(frames.begin(), frames.end(), [](const TimedFrame& a, const TimedFrame& b) { return a.total > b.total; });
    count = std::min(count, frames.size());
    std::printf("slowest %zu frames and the median one:\n", count);
    for (std::size_t i = 0; i < count; ++i)
        printFrame(("#" + std::to_string(i + 1)).c_str(), frames[i]);
    if (!frames.empty())
        printFrame("median", frames[frames.size() / 2]);
}

// Draws `frames` frames of the current scene.
void drawFrames(DesktopLoop& loop, int frames) {
    for (int i = 0; i < frames; ++i)
        loop.tickAndDraw(ScenarioRunner::frameSeconds);
}

} // namespace

int benchOneQuality(const GameOptions& options, std::unique_ptr<Window> window, int frames, int quality) {
    printResident("window");
    auto engine = startGame(options);
    engine->store().setInt("Graphics", quality); // as a player who chose it in the settings
    engine->app().qualityLevel = quality;
    printResident("game started");
    ScenarioRunner runner(*engine, std::cout, std::cerr);
    setUpRunner(runner);
    DesktopLoop loop(*engine, *window);
    const Vec2 size = window->drawableSize();
    std::printf("bench: quality %d at %dx%d: the menus, the garage, then %d frames of level %d, autoplay driving\n",
                quality, static_cast<int>(size.x), static_cast<int>(size.y), frames, busyLevel + 1);
    printResident("window and renderer");
    const bool quick = options.benchShort;
    const std::array<std::pair<const char*, int>, 3> screens = {
        {{"Main Menu", quick ? 5 : 60}, {"Vehicle Selection", quick ? 10 : 120}, {"Levelselection", quick ? 5 : 60}}};
    for (const auto& [scene, drawn] : screens) {
        std::istringstream open("scene " + std::string(scene) + "\n");
        if (!runner.run(open, "--bench-frames"))
            return 1;
        drawFrames(loop, drawn);
        printResident(scene);
    }

    std::istringstream level("set LevelManegs.Levelindex " + std::to_string(busyLevel) + "\nscene Gameplay\n");
    if (!runner.run(level, "--bench-frames"))
        return 1;
    int warmUpFrames = 0;
    autoplay(*engine, quick ? shortWarmUpSeconds : warmUpSeconds, [&] {
        if (++warmUpFrames % warmUpFramesPerDrawn == 0)
            loop.tickAndDraw(ScenarioRunner::frameSeconds);
        else
            runner.frame();
    });
    printResident("level played");

    std::vector<double> times, threadTimes;
    std::vector<TimedFrame> parts;
    parts.reserve(static_cast<std::size_t>(frames));
    auto timedFrame = [&] {
        const auto start = std::chrono::steady_clock::now();
        const double threadStart = threadProcessorMilliseconds();
        loop.tickAndDraw(ScenarioRunner::frameSeconds);
        const auto drawn = std::chrono::steady_clock::now();
        glFinish();
        threadTimes.push_back(threadProcessorMilliseconds() - threadStart);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        parts.push_back({loop.lastParts(), std::chrono::duration<double, std::milli>(end - drawn).count(), times.back(),
                         loop.sceneStats().shapes, loop.sceneStats().particles});
    };
    drawFrames(loop, 10); // the level's targets and maps are made
    const double processorBefore = processorMilliseconds();
    autoplay(*engine, static_cast<float>(frames) * ScenarioRunner::frameSeconds, timedFrame);
    while (static_cast<int>(times.size()) < frames) // the level ended first: the scene still draws
        timedFrame();
    const double processorPerFrame = (processorMilliseconds() - processorBefore) / static_cast<double>(times.size());
    const SceneRenderer::Stats& drawn = loop.sceneStats();
    std::printf("quality %d: p50 %.2f ms, p99 %.2f ms, processor %.2f ms a frame, this thread's p10 %.2f ms "
                "and p50 %.2f ms (%d shapes, %d particles, %d draw calls, %d shape vertices in the last frame)\n",
                quality, percentile(times, 0.5), percentile(times, 0.99), processorPerFrame,
                percentile(threadTimes, 0.1), percentile(threadTimes, 0.5), drawn.shapes, drawn.particles,
                drawn.drawCalls, drawn.vertices);
    printSlowestFrames(parts, 5);
    printResident("timed frames");
    std::printf(resultFormat, quality, percentile(times, 0.5), percentile(times, 0.99), processorPerFrame,
                residentMemory().peak);
    std::printf("\n");
    return 0;
}

int benchEachQuality(const GameOptions& options) {
    std::array<std::optional<QualityResult>, qualityLevels> results;
    bool allRan = true;
    for (int quality = 0; quality < qualityLevels; ++quality) {
        results[static_cast<std::size_t>(quality)] = runQualityProcess(options, quality);
        allRan = allRan && results[static_cast<std::size_t>(quality)].has_value();
    }
    if (!allRan)
        return 1;
    for (const auto& r : results)
        std::printf("summary: quality %d p50 %.2f ms, p99 %.2f ms, processor %.2f ms a frame, peak resident %.1f MB\n",
                    r->quality, r->p50, r->p99, r->processor, r->peak);

    // The goals, each measured in this run; the short run prints them and judges none.
    const char* missed = options.benchShort ? "missed (short run: not judged)" : "MISSED";
    bool met = true;
    const double lowToMiddle = results[0]->p50 / results[1]->p50;
    const bool lowCheaper = lowToMiddle <= lowToMiddleGoal;
    met = met && lowCheaper;
    std::printf("goal: quality 0 p50 / quality 1 p50 = %.2f (at most %.2f): %s\n", lowToMiddle, lowToMiddleGoal,
                lowCheaper ? "met" : missed);
    std::printf("goal on a quiet machine (printed only): quality 1 p99 = %.2f ms (under %.0f ms): %s\n",
                results[1]->p99, middleP99Goal, results[1]->p99 < middleP99Goal ? "met" : "missed");
    for (int quality = 0; quality < 2; ++quality) {
        const double peak = results[static_cast<std::size_t>(quality)]->peak;
        const bool fits = peak <= peakMegabytesGoal;
        met = met && fits;
        std::printf("goal: quality %d peak resident memory %.1f MB (at most %.0f MB): %s\n", quality, peak,
                    peakMegabytesGoal, fits ? "met" : missed);
    }
    std::printf("quality 2 peak resident memory %.1f MB (printed only: its 4x multisampled picture and 2048x2048 "
                "shadow map come on top)\n",
                results[2]->peak);
    return met || options.benchShort ? 0 : 1;
}

} // namespace wp
