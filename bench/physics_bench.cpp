// The cost of one physics step with many trigger colliders: resting ones, overlapping pairs that
// report a stay every step, and triggers carried by moving kinematic bodies through the rest;
// and the cost of making a physics world (each level and menu makes one).
#include "bench/bench_support.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/physics/world_state.h"

#include <LinearMath/btPoolAllocator.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace wp {
namespace {

class TriggerCounter : public Component {
    WP_COMPONENT(TriggerCounter)
public:
    int calls = 0;
    void onTriggerEnter(Collider&) override { ++calls; }
    void onTriggerStay(Collider&) override { ++calls; }
    void onTriggerExit(Collider&) override { ++calls; }
};
const ClassInfo TriggerCounter::info{"BenchTriggerCounter", {}, {}};

// range(0) trigger boxes on a grid 2 m apart: every fifth one has an overlapping partner
// next to it, and every tenth rides a kinematic body that sweeps along x each step.
void PhysicsStepWithTriggers(benchmark::State& state) {
    log::setEcho(false);
    const int count = static_cast<int>(state.range(0));
    const bench::ScratchDir data;
    Engine engine({.dataDir = data.path()});
    std::vector<GameObject*> movers;
    engine.registerScene("bench", [&](Scene& scene) {
        const int columns = 40;
        int made = 0;
        for (int i = 0; made < count; ++i) {
            GameObject& o = scene.create("trigger");
            const int row = i / columns;
            o.setLocalPosition({2.0f * static_cast<float>(i % columns), 0, 2.0f * static_cast<float>(row)});
            o.addComponent<BoxCollider>().isTrigger = true;
            o.addComponent<TriggerCounter>();
            ++made;
            if (i % 5 == 0 && made < count) {
                GameObject& partner = scene.create("partner");
                partner.setLocalPosition(o.localPosition() + Vec3{0.5f, 0, 0});
                partner.addComponent<BoxCollider>().isTrigger = true;
                ++made;
            }
            if (i % 10 == 3) {
                o.addComponent<RigidBody>().isKinematic = true;
                movers.push_back(&o);
            }
        }
    });
    engine.start();
    engine.tick(1.0f / 60.0f);
    PhysicsWorld& world = engine.extension<PhysicsWorld>();
    // The overlaps of the grid as built; the sweeping triggers make the count vary from step to step.
    world.fixedStep(1.0f / 60.0f);
    const auto restingPairs = static_cast<double>(world.triggerPairCount());
    int step = 0;
    for (auto _ : state) {
        const float sweep = 0.1f * std::sin(0.05f * static_cast<float>(step++));
        for (GameObject* m : movers)
            m->setLocalPosition(m->localPosition() + Vec3{sweep, 0, 0});
        world.fixedStep(1.0f / 60.0f);
    }
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    state.counters["pairs"] = restingPairs;
}
BENCHMARK(PhysicsStepWithTriggers)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A physics world made and let go: Bullet's pools of manifolds and pair algorithms are most of it.
void PhysicsWorldMade(benchmark::State& state) {
    log::setEcho(false);
    const bench::ScratchDir data;
    Engine engine({.dataDir = data.path()});
    double poolBytes = 0;
    for (auto _ : state) {
        physics::WorldState world(engine);
        const btPoolAllocator& manifolds = *world.configuration.getPersistentManifoldPool();
        const btPoolAllocator& algorithms = *world.configuration.getCollisionAlgorithmPool();
        poolBytes = static_cast<double>(manifolds.getMaxCount() * manifolds.getElementSize() +
                                        algorithms.getMaxCount() * algorithms.getElementSize());
        benchmark::DoNotOptimize(&world);
    }
    state.counters["pool_bytes"] = poolBytes;
    bench::checkAtMost(state, "physics world: pool bytes", poolBytes, 256.0 * 1024);
}
BENCHMARK(PhysicsWorldMade)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wp
