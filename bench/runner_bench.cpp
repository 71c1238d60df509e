// Headless frames of the real game on a menu scene, as the scenario runner runs them.
#include "app/game_session.h"
#include "app/runner/scenario_runner.h"
#include "bench/bench_support.h"
#include "platform/log.h"

#include <benchmark/benchmark.h>

namespace wp {
namespace {

void HeadlessMenuFrame(benchmark::State& state) {
    log::setEcho(false);
    const bench::ScratchDir data;
    GameOptions options;
    options.headless = true;
    options.dataDir = data.path();
    options.reachability = Reachability::none;
    auto engine = startGame(options);
    engine->loadScene("Main Menu");
    for (int i = 0; i < 10; ++i)
        engine->tick(ScenarioRunner::frameSeconds);
    for (auto _ : state)
        engine->tick(ScenarioRunner::frameSeconds);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine.reset();
}
BENCHMARK(HeadlessMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wp
