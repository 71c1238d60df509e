// The autoplay loop: finds the level's manager and objectives, reads the current objective's
// live targets every frame, and hands the driver's decisions to the player's input.
#include "app/runner/autoplay.h"

#include "app/runner/autoplay_driver.h"
#include "app/runner/scenario_runner.h"
#include "gameplay/game_manager.h"
#include "gameplay/objectives_handler.h"
#include "gameplay/parks_detector.h"
#include "gameplay/time_controller.h"
#include "platform/physics.h"

#include <cmath>

namespace wp {
namespace {

constexpr int planEvery = 30; // frames between readings of the ground plan (wrecks appear)

// An empty reference counts as not shown, so a panel the scene leaves unset neither ends the run
// nor gets pressed.
bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

bool outcomeShown(const GameManager& m) { return shown(m.Sucesspanel) || shown(m.Failedpanel) || shown(m.Timeuppanel); }

// An enemy still to be rammed: active, with its "Rival" collider still taking hits.
bool liveEnemy(const GameObject& o, const Collider*& rival) {
    // The first child tagged "Rival" settles the answer, even if a later one would still take
    // hits. With no such child the object is not an enemy.
    for (const GameObject* child : o.children())
        if (child->tag == "Rival") {
            rival = child->getComponent<Collider>();
            return rival && rival->isActiveAndEnabled();
        }
    return false;
}

// Leaves `car` null when the player is missing or inactive, which makes the driver return default
// input. With an objective but no live targets the list stays empty, and the driver brakes and
// waits.
autodrive::View look(const ObjectivesHandler& handler) {
    autodrive::View view;
    if (const GameObject* car = handler.Player.get(); car && car->activeInHierarchy()) {
        view.car = car;
        view.drive = car->getComponent<VehicleController>();
        const GameObject::Frame pose = car->worldFrame();
        const Vec3 f = pose.rotation * Vec3{0, 0, 1};
        view.at = autodrive::flat(pose.position);
        // Arguments are x then z, so 0 points along +z and +x gives pi/2, the convention the
        // driver's `unit` and `headingOf` share.
        view.heading = std::atan2(f.x, f.z);
        view.speed = view.drive ? view.drive->speed() : 0;
    }
    const int mission = handler.missionIndex();
    const int objective = handler.objectiveIndex();
    // Checked while still signed: a negative index cast to size_t would become huge.
    if (mission < 0 || mission >= static_cast<int>(handler.AllMissions.size()))
        return view;
    const Mission& m = handler.AllMissions[static_cast<std::size_t>(mission)];
    if (objective < 0 || objective >= static_cast<int>(m.Objectives.size()))
        return view;
    for (const AssociateObject& a : m.Objectives[static_cast<std::size_t>(objective)].AssociatedObjects) {
        const GameObject* o = a.AssociatedObject.get();
        if (!o || !o->activeInHierarchy())
            continue;
        autodrive::Target t;
        t.object = o;
        const GameObject::Frame pose = o->worldFrame();
        const Vec3 f = pose.rotation * Vec3{0, 0, 1};
        t.at = autodrive::flat(pose.position);
        const Collider* rival = nullptr;
        // The enemy test comes first, so an object that also has a ParksDetector is rammed while
        // its "Rival" collider is on. An object that is neither is left out.
        if (liveEnemy(*o, rival)) {
            t.kind = autodrive::Target::Kind::enemy;
            // The health bar sits three first-children down. If a link is missing, `bar` stays
            // null and `ram` reads a constant fill of 1, so it notices no hits and regroups after
            // its 12 seconds.
            const GameObject* bar = o->child(0) ? o->child(0)->child(0) : nullptr;
            bar = bar ? bar->child(0) : nullptr;
            t.bar = bar ? bar->getComponent<FilledImage>() : nullptr;
            if (const RigidBody* body = o->getComponent<RigidBody>())
                t.velocity = autodrive::flat(body->velocity());
            // Height is dropped before normalizing, so a tilted enemy still gives a unit vector;
            // `ram` compares its dot product with 0.3 of the gap to tell a fleeing enemy.
            t.forward = autodrive::flat(normalized(Vec3{f.x, 0, f.z}));
            view.targets.push_back(t);
        } else if (o->getComponent<ParksDetector>()) {
            t.kind = autodrive::Target::Kind::bay;
            if (const auto* zone = o->getComponent<BoxCollider>()) {
                t.area.center = t.at;
                // Half extents, x across the axis and y along it, as `Footprint::holds` expects: a
                // 4 by 8 zone gives 2 and 4.
                t.area.half = {zone->size.x / 2, zone->size.z / 2};
                t.area.axis = autodrive::flat(normalized(Vec3{f.x, 0, f.z}));
            }
            view.targets.push_back(t);
        }
    }
    return view;
}

} // namespace

void autoplay(Engine& engine, float maxSeconds, const std::function<void()>& frame) {
    // A load asked for just before (Next, Restart) takes effect at the end of a frame.
    for (int i = 0; i < 10 && engine.loadPending(); ++i)
        frame();
    if (!GameManager::instance || !ObjectivesHandler::instance)
        throw ScenarioRunner::CommandError("autoplay: no level is loaded");

    Input& input = engine.input();
    const PhysicsWorld& physics = engine.extension<PhysicsWorld>();
    // Lives outside the loop because its mode, timers and current target carry over from frame to
    // frame.
    autodrive::Driver driver;
    autodrive::GroundPlan plan;
    const double startedAt = engine.time().time;
    float budget = maxSeconds;
    // Real frames, in case the game clock stands still for good (a frozen clock with no panel).
    long framesLeft = -1;
    for (int n = 0;; ++n) {
        // Fetched anew each pass, since a frame may change the scene; a null one ends the run.
        GameManager* manager = GameManager::instance.get();
        ObjectivesHandler* handler = ObjectivesHandler::instance.get();
        if (!manager || !handler || outcomeShown(*manager))
            break;
        if (shown(manager->Missionpanel))
            manager->OnMissionStart();
        else if (shown(manager->Pausedpanel))
            manager->OnResume();
        // Settled on the first pass: a timer at 60 gives 61 seconds, and a level without a
        // TimeController gets 300.
        if (budget < 0) {
            const TimeController* timer = manager->gameObject().getComponent<TimeController>();
            budget = timer ? timer->timeToCompleteLevel + 1 : 300;
        }
        if (framesLeft < 0)
            framesLeft = std::lround(budget / ScenarioRunner::frameSeconds) * 2 + 600;
        if (engine.time().time - startedAt >= budget || framesLeft-- == 0)
            break;
        // The first pass has n at 0, so a plan is read before the driver's first step.
        if (n % planEvery == 0)
            plan = autodrive::readGroundPlan(physics);
        // Scaled by timeScale so the driver's timers follow the game clock and stand still when it
        // is frozen.
        const DriveInput in = driver.step(look(*handler), plan, ScenarioRunner::frameSeconds * engine.time().timeScale);
        input.throttle = in.throttle;
        input.steering = in.steering;
        input.brake = in.brake;
        input.handbrake = in.handbrake;
        frame();
    }
    // Lets go of the controls after the loop, or the last input would stay held.
    input.throttle = input.steering = input.brake = input.handbrake = 0;
}

} // namespace wp
