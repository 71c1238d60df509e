// The UI pass's display list built from the live canvases, every frame of a window run: the main
// menu and a level being played (goal well under 0.3 ms).
#include "app/game_session.h"
#include "app/runner/scenario_runner.h"
#include "bench/bench_support.h"
#include "desktop/ui/ui_display_list.h"
#include "gameplay/game_manager.h"
#include "platform/log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace wp {
namespace {

// Starts the game headless, brings the requested scene to a steady state, then builds its display
// list repeatedly without ticking the engine in between, so the builds follow one another on an
// engine no frame has advanced. The run fails if the scene is not the active one, if the list is
// nearly empty, or if the mean build time exceeds the limit.
constexpr double goalSeconds = 0.3e-3;

void UiDisplayListBuild(benchmark::State& state, const char* scene) {
    const bench::ScratchDir data;
    log::setEcho(false);
    GameOptions options;
    options.headless = true;
    options.dataDir = data.path();
    options.reachability = Reachability::none;
    auto engine = startGame(options);
    engine->loadScene(scene);
    for (int i = 0; i < 10; ++i)
        engine->tick(ScenarioRunner::frameSeconds);
    // Only a scene that has a GameManager gets its mission started; the 60 frames after it let the
    // started state settle before measuring.
    if (auto* manager = engine->findFirst<GameManager>())
        manager->OnMissionStart();
    for (int i = 0; i < 60; ++i)
        engine->tick(ScenarioRunner::frameSeconds);
    if (engine->activeSceneName() != scene) {
        bench::fail(state, std::string("did not open ") + scene);
        return;
    }
    const Vec2 screen{1280, 720};
    std::size_t items = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const UiDisplayList list = buildUiDisplayList(*engine, screen);
        // The clock is read before the list is destroyed at the end of the iteration, so this sum
        // leaves out the destruction that the benchmark's own time includes.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        items = list.items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
    // A list with hardly anything in it would meet the time goal without measuring real work.
    if (items < 10) {
        bench::fail(state, std::string(scene) + ": the display list holds " + std::to_string(items) + " items");
        return;
    }
    const double perBuild = seconds / static_cast<double>(state.iterations());
    // The limit applies to the mean, 0.3 ms normally and 0.9 ms in a short run.
    bench::checkAtMost(state, std::string(scene) + ": display list build in seconds", perBuild,
                       bench::shortRun() ? 3 * goalSeconds : goalSeconds);
}
BENCHMARK_CAPTURE(UiDisplayListBuild, MainMenu, "Main Menu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UiDisplayListBuild, Gameplay, "Gameplay")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wp
