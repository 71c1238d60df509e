// A whole level of the real game played headless by the autoplay driver, with physics: how many
// times faster than real time it runs (goal: at least 200). One level of each mode.
#include "app/game_session.h"
#include "app/runner/autoplay.h"
#include "app/runner/scenario_runner.h"
#include "gameplay/level_manegs.h"
#include "platform/log.h"
#include "platform/store.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace wp {
namespace {

// The source tree's content folder holds data/*.json as the assets folder does.
const std::filesystem::path assets = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

void WholeLevelHeadless(benchmark::State& state) {
    log::setEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "wreckpark-level-bench";
    std::filesystem::remove_all(data);
    GameOptions options;
    options.headless = true;
    options.dataDir = data;
    options.assetsDir = assets;
    options.reachability = Reachability::none;
    auto engine = startGame(options);
    engine->store().setInt("Vehicle", 1);
    const auto frame = [&] { engine->tick(ScenarioRunner::frameSeconds); };

    double gameSeconds = 0;
    for (auto _ : state) {
        LevelManegs::Levelindex = static_cast<int>(state.range(0));
        engine->loadScene("Gameplay");
        while (engine->loadPending() || engine->activeSceneName() != "Gameplay")
            frame();
        const double startedAt = engine->time().time;
        autoplay(*engine, -1, frame);
        gameSeconds += engine->time().time - startedAt;
    }
    // Game-clock seconds per second of wall time: the factor over real time.
    state.counters["times_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["level_game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
    engine.reset();
    log::setFile({});
    std::filesystem::remove_all(data);
}
BENCHMARK(WholeLevelHeadless)->Arg(3)->Arg(14)->Arg(25)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wp
