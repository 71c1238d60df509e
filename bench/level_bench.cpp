// Every level of the real game played headless by the autoplay driver, with physics: how many
// times faster than real time it runs, and its cost as a ratio to a fair baseline run in the same
// process.
//
// The fair baseline is Bullet with no game code: the level's own static colliders (solid ones and
// trigger volumes), copies of the level's own vehicles (chassis, wheels, tuning, the trigger
// volumes they carry) as many as were driven on average, each on the game's ground ray, and as
// many resting kinematic copies of their chassis as there were wrecks on average, in a world with
// the game's broadphase, bounds setting, pool sizes and pair filter (as in the level, no trigger
// pairs with a static solid), driving steady circles for as many steps as the level took.
// Both are timed in processor time of the thread, a baseline run after each play, and the ratio
// is the quickest play to the quickest baseline run (as many runs on each side).
// Machines are noisy; the ratio holds where absolute figures do not. Goals: every level at most
// 1.5 times its baseline and at least 1500 times real time (the short run: 2.5 times and 200
// times). A level that does not load or is not won, or a goal missed, fails the run.
#include "app/game_session.h"
#include "app/runner/autoplay.h"
#include "app/runner/scenario_runner.h"
#include "bench/bench_support.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/objectives_handler.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/physics_state.h"
#include "platform/store.h"
#include "platform/vehicle.h"
#include "platform/vehicle/vehicle_raycaster.h"
#include "platform/vehicle/vehicle_state.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wp {
namespace {

const std::filesystem::path assets = std::filesystem::path(WP_SOURCE_DIR) / "content";

using bench::threadSeconds;

double secondsSince(double start) { return threadSeconds() - start; }

// A copy of a convex shape of the game's (boxes and spheres); null for anything else.
std::unique_ptr<btCollisionShape> copyShape(const btCollisionShape& shape) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(shape);
        auto copy =
            std::make_unique<btBoxShape>(box.getHalfExtentsWithoutMargin() + btVector3(1, 1, 1) * box.getMargin());
        copy->setMargin(box.getMargin());
        return copy;
    }
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(shape).getRadius());
    return nullptr;
}

// What the baseline copies from the level: its static colliders and its vehicles as they stood
// at the start.
struct LevelCopy {
    struct Static {
        std::unique_ptr<btCollisionShape> shape;
        btTransform frame;
        bool trigger = false;
    };
    struct Part {
        std::unique_ptr<btCollisionShape> shape;
        btTransform frame; // in the chassis frame
    };
    struct Vehicle {
        Vehicle() = default;
        Vehicle(Vehicle&&) noexcept = default;
        Vehicle& operator=(Vehicle&&) noexcept = default;
        std::vector<Part> parts;
        btTransform frame;
        btScalar mass = 1;
        btVector3 inertia;
        btScalar linearDamping = 0, angularDamping = 0;
        btScalar sleepLinear = 0, sleepAngular = 0;
        std::vector<btWheelInfo> wheels;
        std::vector<Part> triggers; // carried along, in the chassis frame
    };
    std::vector<Static> statics;
    std::vector<Vehicle> vehicles;
};

LevelCopy copyLevel(const Engine& engine, PhysicsWorld& physics) {
    LevelCopy copy;
    const btCollisionObjectArray& objects = physics::bulletWorld(physics).getCollisionObjectArray();
    std::vector<const btCollisionObject*> carried; // triggers that move with a body
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& o = *objects[i];
        const auto* handle = static_cast<const physics::Handle*>(o.getUserPointer());
        if (!o.hasContactResponse() && handle && handle->owner) {
            carried.push_back(&o);
            continue;
        }
        if (!o.isStaticObject())
            continue;
        if (auto shape = copyShape(*o.getCollisionShape()))
            copy.statics.push_back({std::move(shape), o.getWorldTransform(), !o.hasContactResponse()});
    }
    engine.forEachLive<VehicleController>([&](const VehicleController& vc) {
        const VehicleController* c = &vc;
        const btRaycastVehicle* v = vehicle::Access::bulletVehicle(*c);
        if (!v)
            return;
        const btRigidBody& chassis = *v->getRigidBody();
        LevelCopy::Vehicle copied;
        const btCollisionShape& shape = *chassis.getCollisionShape();
        if (shape.isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int p = 0; p < compound.getNumChildShapes(); ++p)
                if (auto part = copyShape(*compound.getChildShape(p)))
                    copied.parts.push_back({std::move(part), compound.getChildTransform(p)});
        } else if (auto part = copyShape(shape)) {
            copied.parts.push_back({std::move(part), btTransform::getIdentity()});
        }
        copied.frame = chassis.getWorldTransform();
        copied.mass = chassis.getMass();
        const btVector3 inverse = chassis.getInvInertiaDiagLocal();
        auto inverted = [](btScalar v) { return v != 0 ? 1 / v : 0; };
        copied.inertia = btVector3(inverted(inverse.x()), inverted(inverse.y()), inverted(inverse.z()));
        copied.linearDamping = chassis.getLinearDamping();
        copied.angularDamping = chassis.getAngularDamping();
        copied.sleepLinear = chassis.getLinearSleepingThreshold();
        copied.sleepAngular = chassis.getAngularSleepingThreshold();
        for (int w = 0; w < v->getNumWheels(); ++w)
            copied.wheels.push_back(v->getWheelInfo(w));
        const RigidBody* body = c->body();
        for (const btCollisionObject* o : carried)
            if (static_cast<const physics::Handle*>(o->getUserPointer())->owner == body)
                if (auto shape = copyShape(*o->getCollisionShape()))
                    copied.triggers.push_back(
                        {std::move(shape), chassis.getWorldTransform().inverse() * o->getWorldTransform()});
        copy.vehicles.push_back(std::move(copied));
    });
    return copy;
}

// Bullet with nothing of ours but the ground ray: the level's statics and `count` of its
// vehicles (taken in turn; a second round stands 5 m higher), each driving a steady circle, and
// `wrecks` resting kinematic copies of their chassis (as the game's wrecks rest), 20 m aside.
class FairBaseline {
public:
    FairBaseline(const LevelCopy& level, int count, int wrecks)
        : collision_(physics::poolSizes()), dispatcher_(&collision_),
          world_(&dispatcher_, &broadphase_, &solver_, &collision_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        for (const LevelCopy::Static& s : level.statics) {
            if (s.trigger) {
                addTrigger(*s.shape, s.frame);
                continue;
            }
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
            info.m_startWorldTransform = s.frame;
            bodies_.push_back(std::make_unique<btRigidBody>(info));
            // As in the level, triggers form no pairs with scenery.
            world_.addRigidBody(bodies_.back().get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^
                                    btBroadphaseProxy::SensorTrigger);
        }
        for (int i = 0; i < count && !level.vehicles.empty(); ++i) {
            const auto round = static_cast<std::size_t>(i) / level.vehicles.size();
            addVehicle(level.vehicles[static_cast<std::size_t>(i) % level.vehicles.size()],
                       5.0f * static_cast<float>(round));
        }
        for (int i = 0; i < wrecks && !level.vehicles.empty(); ++i)
            addWreck(level.vehicles[static_cast<std::size_t>(i) % level.vehicles.size()],
                     20.0f * static_cast<float>(i + 1));
    }
    ~FairBaseline() {
        for (auto& t : triggers_)
            world_.removeCollisionObject(t.get());
        for (auto& v : vehicles_)
            world_.removeAction(v.get());
        for (auto& b : bodies_)
            world_.removeRigidBody(b.get());
    }
    FairBaseline(const FairBaseline&) = delete;
    FairBaseline& operator=(const FairBaseline&) = delete;

    void step() {
        for (Rider& r : riders_) {
            r.trigger->setWorldTransform(r.chassis->getWorldTransform() * r.offset);
            r.trigger->activate(true);
        }
        for (auto& v : vehicles_) {
            const btRigidBody& chassis = *v->getRigidBody();
            const bool slow = chassis.getLinearVelocity().length2() < 11 * 11; // about 40 km/h
            const btScalar push = slow ? 5 * chassis.getMass() / static_cast<btScalar>(v->getNumWheels()) : 0;
            for (int w = 0; w < v->getNumWheels(); ++w) {
                v->applyEngineForce(push, w);
                v->setSteeringValue(v->getWheelInfo(w).m_bIsFrontWheel ? 0.3f : 0.0f, w);
            }
        }
        world_.stepSimulation(ScenarioRunner::frameSeconds, 0, ScenarioRunner::frameSeconds);
    }

private:
    // A trigger volume riding on a vehicle's chassis.
    struct Rider {
        btCollisionObject* trigger;
        const btRigidBody* chassis;
        btTransform offset;
    };

    btCollisionObject& addTrigger(const btCollisionShape& shape, const btTransform& frame) {
        shapes_.push_back(copyShape(shape));
        triggers_.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *triggers_.back();
        o.setCollisionShape(shapes_.back().get());
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setWorldTransform(frame);
        world_.addCollisionObject(&o, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        o.forceActivationState(ISLAND_SLEEPING);
        return o;
    }

    std::unique_ptr<btCompoundShape> chassisShape(const LevelCopy::Vehicle& copied) {
        auto compound = std::make_unique<btCompoundShape>();
        for (const LevelCopy::Part& p : copied.parts) {
            shapes_.push_back(copyShape(*p.shape));
            compound->addChildShape(p.frame, shapes_.back().get());
        }
        return compound;
    }

    void addWreck(const LevelCopy::Vehicle& copied, float aside) {
        std::unique_ptr<btCompoundShape> compound = chassisShape(copied);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, compound.get());
        info.m_startWorldTransform = copied.frame;
        info.m_startWorldTransform.getOrigin() += btVector3(aside, 0, 0);
        shapes_.push_back(std::move(compound));
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& wreck = *bodies_.back();
        wreck.setCollisionFlags(wreck.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        world_.addRigidBody(&wreck, btBroadphaseProxy::StaticFilter,
                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        wreck.forceActivationState(ISLAND_SLEEPING);
    }

    void addVehicle(const LevelCopy::Vehicle& copied, float lift) {
        std::unique_ptr<btCompoundShape> compound = chassisShape(copied);
        btRigidBody::btRigidBodyConstructionInfo info(copied.mass, nullptr, compound.get(), copied.inertia);
        info.m_startWorldTransform = copied.frame;
        info.m_startWorldTransform.getOrigin() += btVector3(0, lift, 0);
        info.m_linearDamping = copied.linearDamping;
        info.m_angularDamping = copied.angularDamping;
        shapes_.push_back(std::move(compound));
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& chassis = *bodies_.back();
        chassis.setSleepingThresholds(copied.sleepLinear, copied.sleepAngular);
        world_.addRigidBody(&chassis, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        raycasters_.push_back(std::make_unique<vehicle::VehicleRaycaster>(world_, chassis));
        btRaycastVehicle::btVehicleTuning tuning;
        auto v = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycasters_.back().get());
        v->setCoordinateSystem(0, 1, 2);
        for (const btWheelInfo& w : copied.wheels) {
            btWheelInfo& added = v->addWheel(w.m_chassisConnectionPointCS, w.m_wheelDirectionCS, w.m_wheelAxleCS,
                                             w.m_suspensionRestLength1, w.m_wheelsRadius, tuning, w.m_bIsFrontWheel);
            added.m_suspensionStiffness = w.m_suspensionStiffness;
            added.m_wheelsDampingCompression = w.m_wheelsDampingCompression;
            added.m_wheelsDampingRelaxation = w.m_wheelsDampingRelaxation;
            added.m_rollInfluence = w.m_rollInfluence;
            added.m_maxSuspensionForce = w.m_maxSuspensionForce;
            added.m_maxSuspensionTravelCm = w.m_maxSuspensionTravelCm;
            added.m_frictionSlip = w.m_frictionSlip;
        }
        v->resetSuspension();
        for (const LevelCopy::Part& t : copied.triggers)
            riders_.push_back({&addTrigger(*t.shape, chassis.getWorldTransform() * t.frame), &chassis, t.frame});
        world_.addAction(v.get());
        vehicles_.push_back(std::move(v));
    }

    btDefaultCollisionConfiguration collision_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btCollisionObject>> triggers_;
    std::vector<Rider> riders_;
    std::vector<std::unique_ptr<vehicle::VehicleRaycaster>> raycasters_;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
};

// Processor seconds of one baseline run of `steps` steps.
double baselineSeconds(const LevelCopy& level, int vehicles, int wrecks, long steps) {
    FairBaseline baseline(level, vehicles, wrecks);
    const double start = threadSeconds();
    for (long i = 0; i < steps; ++i)
        baseline.step();
    return secondsSince(start);
}

bool levelLoaded(int level) {
    const ObjectivesHandler* handler = ObjectivesHandler::instance.get();
    return handler && static_cast<int>(handler->AllMissions.size()) > level &&
           !handler->AllMissions[static_cast<std::size_t>(level)].Objectives.empty();
}

bool levelWon() {
    const GameManager* manager = GameManager::instance.get();
    return manager && manager->Sucesspanel && manager->Sucesspanel->activeInHierarchy();
}

// Each level's judged figures from the run Google Benchmark reports (the last one).
struct LevelFigures {
    double timesRealTime = 0;
    double quickest = 0; // the quickest play's times real time
    double ratio = 0;
};

std::map<int, LevelFigures>& levelFigures() {
    static std::map<int, LevelFigures> figures;
    return figures;
}

constexpr double realTimeGoal = 1500;
constexpr double ratioGoal = 1.5;

// One line a level, then the lowest times real time and the highest ratio.
std::string levelSummary() {
    std::string out = "\nlevel  times real time  (quickest play)  ratio to the fair baseline\n";
    const std::pair<const int, LevelFigures>* lowest = nullptr;
    const std::pair<const int, LevelFigures>* highest = nullptr;
    int under = 0;
    char line[128];
    for (const auto& entry : levelFigures()) {
        const LevelFigures& f = entry.second;
        std::snprintf(line, sizeof line, "%5d  %15.0f  %15.0f  %26.2f\n", entry.first, f.timesRealTime, f.quickest,
                      f.ratio);
        out += line;
        if (!lowest || f.timesRealTime < lowest->second.timesRealTime)
            lowest = &entry;
        if (!highest || f.ratio > highest->second.ratio)
            highest = &entry;
        under += f.timesRealTime < realTimeGoal ? 1 : 0;
    }
    if (!lowest)
        return {};
    std::snprintf(line, sizeof line, "lowest times real time %.0f (level %d), %d of %zu levels under %.0f\n",
                  lowest->second.timesRealTime, lowest->first, under, levelFigures().size(), realTimeGoal);
    out += line;
    std::snprintf(line, sizeof line, "highest ratio to the fair baseline %.2f (level %d)\n", highest->second.ratio,
                  highest->first);
    return out + line;
}

void WholeLevelHeadless(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    log::setEcho(false);
    const bench::ScratchDir data;
    GameOptions options;
    options.headless = true;
    options.dataDir = data.path();
    options.assetsDir = assets;
    options.reachability = Reachability::none;
    auto engine = startGame(options);
    engine->store().setInt("Vehicle", 1);
    PhysicsWorld& physics = engine->extension<PhysicsWorld>();

    double gameSeconds = 0;
    double levelSeconds = 0;
    double vehicleFrames = 0; // driven vehicles a frame, summed
    double wreckFrames = 0;
    long frames = 0;
    long steps = 0;
    LevelCopy copy;
    double copySeconds = 0; // taken out of the level's time
    const auto frame = [&] {
        engine->tick(ScenarioRunner::frameSeconds);
        std::size_t built = 0;
        std::size_t driven = 0; // a wreck's chassis is kinematic: it rests, carried by nothing
        engine->forEachLive<VehicleController>([&](const VehicleController& c) {
            const btRaycastVehicle* v = vehicle::Access::bulletVehicle(c);
            built += v ? 1 : 0;
            driven += v && !v->getRigidBody()->isKinematicObject() ? 1 : 0;
        });
        vehicleFrames += static_cast<double>(driven);
        wreckFrames += static_cast<double>(built - driven);
        ++frames;
        if (built > copy.vehicles.size()) { // the vehicles are built in their first step
            const double copyStart = threadSeconds();
            copy = copyLevel(*engine, physics);
            copySeconds += secondsSince(copyStart);
        }
    };
    // The quickest play against the quickest baseline run, one run after each play, so both
    // sides meet the same load and are judged alike (a busy machine slows some runs of each).
    double bestPlay = 0;
    int playsTimed = 0;
    double bestBaseline = 0;
    int baselineRuns = 0;
    int vehicles = 1;
    int wrecks = 0;
    const auto runBaseline = [&] {
        const double seconds = baselineSeconds(copy, vehicles, wrecks, steps);
        bestBaseline = baselineRuns++ == 0 ? seconds : std::min(bestBaseline, seconds);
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
        copy = {};
        const double startedAt = engine->time().time;
        const std::uint64_t stepsBefore = physics.stepCount();
        const double framesBefore = vehicleFrames;
        const double wreckFramesBefore = wreckFrames;
        const long framesCountBefore = frames;
        const double playStart = threadSeconds();
        autoplay(*engine, -1, frame);
        const double played = secondsSince(playStart) - copySeconds;
        levelSeconds += played;
        copySeconds = 0;
        gameSeconds += engine->time().time - startedAt;
        if (!levelWon()) {
            failure = "level " + std::to_string(level) + " was not won";
            break;
        }
        steps = static_cast<long>(physics.stepCount() - stepsBefore);
        bestPlay = playsTimed++ == 0 ? played : std::min(bestPlay, played);
        if (copy.vehicles.empty())
            continue;
        state.PauseTiming();
        const auto playFrames = static_cast<double>(frames - framesCountBefore);
        vehicles = std::max(1, static_cast<int>(std::lround((vehicleFrames - framesBefore) / playFrames)));
        wrecks = static_cast<int>(std::lround((wreckFrames - wreckFramesBefore) / playFrames));
        runBaseline();
        state.ResumeTiming();
    }
    engine.reset();
    log::setFile({});
    if (!failure.empty()) {
        bench::fail(state, failure);
        return;
    }
    if (copy.vehicles.empty()) {
        bench::fail(state, "level " + std::to_string(level) + " has no vehicle to copy");
        return;
    }

    const double plays = static_cast<double>(state.iterations());
    const double timesRealTime = gameSeconds / levelSeconds; // game-clock seconds per processor second
    const double ratio = bestPlay / bestBaseline;
    state.counters["times_real_time"] = timesRealTime;
    // The quickest play's (not judged): what a machine that is not busy comes nearer to.
    state.counters["times_real_time_quickest"] = gameSeconds / plays / bestPlay;
    state.counters["level_game_seconds"] = gameSeconds / plays;
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["vehicles"] = vehicles;
    state.counters["wrecks"] = wrecks;
    state.counters["statics"] = static_cast<double>(copy.statics.size());
    const bool quick = bench::shortRun();
    state.counters["ratio_to_fair_baseline"] = ratio;
    levelFigures()[level] = {timesRealTime, gameSeconds / plays / bestPlay, ratio};
    bench::addSummary("levels", levelSummary);
    const std::string name = "level " + std::to_string(level) + ": ";
    bench::checkAtMost(state, name + "ratio to the fair baseline", ratio, quick ? 2.5 : ratioGoal);
    bench::checkAtLeast(state, name + "times real time", timesRealTime, quick ? 200 : realTimeGoal);
}
BENCHMARK(WholeLevelHeadless)->DenseRange(0, 29)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wp
