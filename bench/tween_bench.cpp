// The cost of the tween extension in one frame: many objects, each with an endless tween.
#include "bench/bench_support.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/tween.h"

#include <benchmark/benchmark.h>

namespace wp {
namespace {

// One frame with `range(0)` objects, each swinging one coordinate back and forth (the ambient
// movers of a scene). Reports the cost per tween.
void FrameWithManyPingPongTweens(benchmark::State& state) {
    log::setEcho(false);
    const int count = static_cast<int>(state.range(0));
    const bench::ScratchDir data;
    Engine engine({.dataDir = data.path()});
    engine.registerScene("bench", [](Scene&) {});
    engine.start();
    Tweens& tweens = engine.extension<Tweens>();
    for (int i = 0; i < count; ++i) {
        GameObject& o = engine.createObject("o");
        if (i % 2)
            tweens.moveTo(o, {.y = 2, .duration = 1.5f, .ease = Ease::inOutSine, .loop = Loop::pingPong});
        else
            tweens.rotateTo(o, {.z = 45, .duration = 2, .ease = Ease::inOutQuad, .loop = Loop::pingPong});
    }
    engine.tick(1.0f / 60.0f);
    for (auto _ : state)
        engine.tick(1.0f / 60.0f);
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithManyPingPongTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wp
