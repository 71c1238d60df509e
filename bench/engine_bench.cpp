// The cost of one frame of the engine: per-frame hooks of many live components, grouped by class.
#include "bench/bench_support.h"
#include "platform/game_object.h"
#include "platform/log.h"

#include <benchmark/benchmark.h>

namespace wp {
namespace {

class Spinner : public Component {
    WP_COMPONENT(Spinner)
public:
    float angle = 0;
    void update() { angle += 0.5f; }
};
const ClassInfo Spinner::info{"Spinner", {}, {}};

class Counter : public Component {
    WP_COMPONENT(Counter)
public:
    int frames = 0;
    void update() { ++frames; }
};
const ClassInfo Counter::info{"BenchCounter", {}, {}};

// One frame with `range(0)` active components that each have a per-frame hook (two classes,
// interleaved in creation order). Reports the cost per hook call.
void FrameWithManyUpdateHooks(benchmark::State& state) {
    log::setEcho(false);
    const int count = static_cast<int>(state.range(0));
    const bench::ScratchDir data;
    Engine engine({.dataDir = data.path()});
    engine.registerScene("bench", [count](Scene& scene) {
        for (int i = 0; i < count; ++i) {
            GameObject& o = scene.create("o");
            if (i % 2)
                o.addComponent<Spinner>();
            else
                o.addComponent<Counter>();
        }
    });
    engine.start();
    engine.tick(1.0f / 60.0f); // starts everything
    for (auto _ : state)
        engine.tick(1.0f / 60.0f);
    state.counters["per_hook"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithManyUpdateHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wp
