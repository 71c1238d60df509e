// The menu screens headless: one frame of each (goal well under 0.1 ms), the garage's frame as a
// ratio to the main menu's in the same run, and a run from process start to the first frame of
// the main menu in simulated time, the splash's wait left out (goal under 300 ms).
#include "app/game_session.h"
#include "app/runner/scenario_runner.h"
#include "bench/bench_support.h"
#include "menus/splash.h"
#include "platform/log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace wp {
namespace {

std::unique_ptr<Engine> startHeadless(const std::filesystem::path& data) {
    log::setEcho(false);
    GameOptions options;
    options.headless = true;
    options.dataDir = data;
    options.reachability = Reachability::none;
    return startGame(options);
}

void MenuSceneFrame(benchmark::State& state, const char* scene) {
    const bench::ScratchDir data;
    auto engine = startHeadless(data.path());
    engine->loadScene(scene);
    for (int i = 0; i < 10; ++i)
        engine->tick(ScenarioRunner::frameSeconds);
    if (engine->activeSceneName() != scene) {
        bench::fail(state, std::string("did not open ") + scene);
        return;
    }
    for (auto _ : state) {
        engine->tick(ScenarioRunner::frameSeconds);
        if (engine->activeSceneName() != scene) { // the splash has handed over: open it again
            state.PauseTiming();
            engine->loadScene(scene);
            engine->tick(ScenarioRunner::frameSeconds);
            state.ResumeTiming();
        }
    }
    engine.reset();
}
BENCHMARK_CAPTURE(MenuSceneFrame, Splash, "Splash")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, MainMenu, "Main Menu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, VehicleSelection, "Vehicle Selection")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, Missions, "Missions")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, Levelselection, "Levelselection")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, Levelselection1, "Levelselection 1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, Levelselection2, "Levelselection 2")->Unit(benchmark::kMicrosecond);

// Processor seconds per frame of the scene open in the engine, the quickest of a few runs of
// `frames`.
double secondsPerFrame(Engine& engine, int frames) {
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        const double start = bench::threadSeconds();
        for (int i = 0; i < frames; ++i)
            engine.tick(ScenarioRunner::frameSeconds);
        const double seconds = (bench::threadSeconds() - start) / frames;
        best = run == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// The garage (its showroom car carried on the turning stand once it has settled) against the
// main menu, in turn in one engine. Goal: at most 3 times the main menu's frame (the short run: 4
// times, which a car that goes on stepping on the physics world misses).
void GarageFrameToMainMenu(benchmark::State& state) {
    const bench::ScratchDir data;
    auto engine = startHeadless(data.path());
    const auto open = [&](const char* scene) {
        engine->loadScene(scene);
        for (int i = 0; i < 10; ++i)
            engine->tick(ScenarioRunner::frameSeconds);
        return engine->activeSceneName() == scene;
    };
    double garage = 0;
    double menu = 0;
    for (auto _ : state) {
        if (!open("Vehicle Selection")) {
            bench::fail(state, "did not open Vehicle Selection");
            return;
        }
        garage = secondsPerFrame(*engine, 2000);
        if (!open("Main Menu")) {
            bench::fail(state, "did not open Main Menu");
            return;
        }
        menu = secondsPerFrame(*engine, 2000);
    }
    engine.reset();
    const double ratio = garage / menu;
    state.counters["garage_us"] = garage * 1e6;
    state.counters["main_menu_us"] = menu * 1e6;
    state.counters["ratio"] = ratio;
    bench::checkAtMost(state,
                       "garage frame to the main menu's (" + std::to_string(garage * 1e6) + " us, " +
                           std::to_string(menu * 1e6) + " us)",
                       ratio, bench::shortRun() ? 4 : 3);
}
BENCHMARK(GarageFrameToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(1);

// Process start (engine, store, first scene) to the end of the main menu's first frame. The
// splash's two seconds are simulated frames the game spends waiting: run, but not timed, up to
// the frame that loads the main menu.
void StartToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        const bench::ScratchDir data;
        auto engine = startHeadless(data.path());
        state.PauseTiming();
        // Up to the frame before the splash hands over.
        while (engine->time().time < Splash::wait - 1.5 * ScenarioRunner::frameSeconds)
            engine->tick(ScenarioRunner::frameSeconds);
        state.ResumeTiming();
        while (engine->activeSceneName() != "Main Menu" || engine->loadPending())
            engine->tick(ScenarioRunner::frameSeconds);
        engine->tick(ScenarioRunner::frameSeconds);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace wp
