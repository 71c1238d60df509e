// The menu screens headless: one frame of each (goal well under 0.1 ms), and a run from process
// start to the first frame of the main menu in simulated time, the splash's wait left out (goal
// under 300 ms).
#include "app/game_session.h"
#include "app/runner/scenario_runner.h"
#include "menus/splash.h"
#include "platform/log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace wp {
namespace {

std::filesystem::path freshDataDir() {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "wreckpark-menu-bench";
    std::filesystem::remove_all(data);
    return data;
}

std::unique_ptr<Engine> startHeadless(const std::filesystem::path& data) {
    log::setEcho(false);
    GameOptions options;
    options.headless = true;
    options.dataDir = data;
    options.reachability = Reachability::none;
    return startGame(options);
}

void MenuSceneFrame(benchmark::State& state, const char* scene) {
    const std::filesystem::path data = freshDataDir();
    auto engine = startHeadless(data);
    engine->loadScene(scene);
    for (int i = 0; i < 10; ++i)
        engine->tick(ScenarioRunner::frameSeconds);
    if (engine->activeSceneName() != scene)
        state.SkipWithError((std::string("did not open ") + scene).c_str());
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
    std::filesystem::remove_all(data);
}
BENCHMARK_CAPTURE(MenuSceneFrame, Splash, "Splash")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, MainMenu, "Main Menu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, VehicleSelection, "Vehicle Selection")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, Missions, "Missions")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, Levelselection, "Levelselection")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, Levelselection1, "Levelselection 1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MenuSceneFrame, Levelselection2, "Levelselection 2")->Unit(benchmark::kMicrosecond);

// Process start (engine, store, first scene) to the end of the main menu's first frame. The
// splash's two seconds are simulated frames the game spends waiting: run, but not timed, up to
// the frame that loads the main menu.
void StartToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        const std::filesystem::path data = freshDataDir();
        auto engine = startHeadless(data);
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
        std::filesystem::remove_all(data);
        state.ResumeTiming();
    }
}
BENCHMARK(StartToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace wp
