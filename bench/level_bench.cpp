// Every level of the real game played headless by the autoplay driver, with physics: how many
// times faster than real time it runs, and its cost as a ratio to a bare Bullet world.
//
// The baseline is Bullet alone (no engine, no game code): as many ray-cast vehicles as the level
// had bodies on average, driving circles on a flat box floor for as many steps as the level took.
// Machines are noisy; the ratio holds where absolute figures do not. Goals: every level at least
// 600 times real time and at most 1.5 times its baseline. A level that does not load or is not
// won fails its benchmark.
#include "app/game_session.h"
#include "app/runner/autoplay.h"
#include "app/runner/scenario_runner.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/objectives_handler.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/store.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wp {
namespace {

// The source tree's content folder holds data/*.json as the assets folder does.
const std::filesystem::path assets = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

using Clock = std::chrono::steady_clock;

// Bullet with nothing of ours: a floor and ray-cast vehicles like the game's (a 1.8 x 1.1 x 4 m
// body of 1150 kg on four wheels), each held on a steady circle.
class BareBulletWorld {
public:
    explicit BareBulletWorld(int vehicles)
        : dispatcher_(&collision_), world_(&dispatcher_, &broadphase_, &solver_, &collision_), raycaster_(&world_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        addStatic(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)), btVector3(0, -0.5f, 0));
        chassisShape_ = std::make_unique<btBoxShape>(btVector3(0.9f, 0.55f, 2.0f));
        for (int i = 0; i < vehicles; ++i)
            addVehicle(btVector3(static_cast<float>(i % 8) * 20 - 70, 1.2f, static_cast<float>(i / 8) * 20 - 70));
    }
    ~BareBulletWorld() {
        for (auto& v : vehicles_)
            world_.removeAction(v.get());
        for (auto& b : bodies_)
            world_.removeRigidBody(b.get());
    }

    void step() {
        for (auto& v : vehicles_) {
            for (int w = 0; w < 4; ++w) {
                v->applyEngineForce(w >= 2 ? 1500.0f : 0.0f, w);
                if (w < 2)
                    v->setSteeringValue(0.3f, w);
            }
        }
        world_.stepSimulation(ScenarioRunner::frameSeconds, 0, ScenarioRunner::frameSeconds);
    }

private:
    btRigidBody& addStatic(std::unique_ptr<btCollisionShape> shape, const btVector3& at) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        info.m_startWorldTransform.setOrigin(at);
        shapes_.push_back(std::move(shape));
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_.addRigidBody(bodies_.back().get());
        return *bodies_.back();
    }

    void addVehicle(const btVector3& at) {
        const float mass = 1150;
        btVector3 inertia;
        chassisShape_->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, chassisShape_.get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& chassis = *bodies_.back();
        chassis.setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(&chassis);
        btRaycastVehicle::btVehicleTuning tuning;
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, &raycaster_);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            const btVector3 mount((w % 2 ? 0.8f : -0.8f), -0.2f, (w < 2 ? 1.3f : -1.3f));
            btWheelInfo& wheel = vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.35f, 0.38f, tuning, w < 2);
            wheel.m_suspensionStiffness = 30;
            wheel.m_wheelsDampingCompression = 2.3f;
            wheel.m_wheelsDampingRelaxation = 4.4f;
            wheel.m_frictionSlip = 1.8f;
        }
        world_.addAction(vehicle.get());
        vehicles_.push_back(std::move(vehicle));
    }

    btDefaultCollisionConfiguration collision_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btDefaultVehicleRaycaster raycaster_;
    std::unique_ptr<btCollisionShape> chassisShape_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
};

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool levelLoaded(int level) {
    const ObjectivesHandler* handler = ObjectivesHandler::instance.get();
    return handler && static_cast<int>(handler->AllMissions.size()) > level &&
           !handler->AllMissions[static_cast<std::size_t>(level)].Objectives.empty();
}

bool levelWon() {
    const GameManager* manager = GameManager::instance.get();
    return manager && manager->Sucesspanel && manager->Sucesspanel->activeInHierarchy();
}

void WholeLevelHeadless(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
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
    PhysicsWorld& physics = engine->extension<PhysicsWorld>();

    double gameSeconds = 0;
    double levelSeconds = 0;
    double bodyFrames = 0;
    long frames = 0;
    const auto frame = [&] {
        engine->tick(ScenarioRunner::frameSeconds);
        bodyFrames += static_cast<double>(physics.bodyCount());
        ++frames;
    };
    std::string failure;
    for (auto _ : state) {
        LevelManegs::Levelindex = level;
        engine->loadScene("Gameplay");
        while (engine->loadPending() || engine->activeSceneName() != "Gameplay")
            engine->tick(ScenarioRunner::frameSeconds);
        if (!levelLoaded(level)) {
            failure = "level " + std::to_string(level) + " did not load";
            break;
        }
        const double startedAt = engine->time().time;
        const std::uint64_t stepsBefore = physics.stepCount();
        const Clock::time_point wallStart = Clock::now();
        autoplay(*engine, -1, frame);
        levelSeconds += secondsSince(wallStart);
        gameSeconds += engine->time().time - startedAt;
        if (!levelWon()) {
            failure = "level " + std::to_string(level) + " was not won";
            break;
        }
        state.counters["steps"] = static_cast<double>(physics.stepCount() - stepsBefore);
    }
    engine.reset();
    log::setFile({});
    std::filesystem::remove_all(data);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }

    // The bare world, as many vehicles for as many steps as one play of the level.
    const int vehicles = std::max(1, static_cast<int>(std::lround(bodyFrames / static_cast<double>(frames))));
    const auto steps = static_cast<long>(state.counters["steps"]);
    BareBulletWorld bare(vehicles);
    const Clock::time_point bareStart = Clock::now();
    for (long i = 0; i < steps; ++i)
        bare.step();
    const double bareSeconds = secondsSince(bareStart);

    const double plays = static_cast<double>(state.iterations());
    // Game-clock seconds per second of wall time: the factor over real time.
    state.counters["times_real_time"] = gameSeconds / levelSeconds;
    state.counters["level_game_seconds"] = gameSeconds / plays;
    state.counters["vehicles"] = vehicles;
    state.counters["ratio_to_bare_bullet"] = (levelSeconds / plays) / bareSeconds;
}
BENCHMARK(WholeLevelHeadless)->DenseRange(0, 29)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wp
