// Player vehicles, enemy templates and the wreck templates, laid out from a vehicle's size.
//
// [SECTION] Body layout
// [SECTION] Player vehicles
// [SECTION] Enemies
#include "content/scenes/gameplay/gameplay_vehicles.h"

#include "content/scenes/gameplay/gameplay_health_gauge.h"
#include "content/scenes/gameplay/gameplay_shapes.h"
#include "content/scenes/gameplay/vehicle_bodies.h"
#include "content/scenes/gameplay/vehicle_damage_looks.h"
#include "gameplay/enemy_damage_giver.h"
#include "gameplay/player_damage_giver.h"
#include "gameplay/show_damage_car.h"
#include "platform/engine.h"
#include "platform/palette.h"
#include "platform/vehicle.h"

#include <algorithm>

namespace wp::content {
namespace {

// [SECTION] Body layout

constexpr Color tyre{0.12f, 0.12f, 0.13f, 1};
constexpr Color charred{0.16f, 0.12f, 0.1f, 1};
using palette::healthy;

// Heights are from the wheel centres (the vehicle object's origin).
struct Layout {
    float w, h, l;
    float wheelRadius;
    float bottom; // underside of the hull
    float hullHeight;
    float cabinHeight;
    [[nodiscard]] float hullY() const { return bottom + hullHeight / 2; }
    [[nodiscard]] float cabinY() const { return bottom + hullHeight + cabinHeight / 2; }
    [[nodiscard]] float top() const { return bottom + hullHeight + cabinHeight; }
    [[nodiscard]] Vec3 hullSize() const { return {w, hullHeight, l}; }
    [[nodiscard]] Vec3 cabinSize() const { return {w * 0.86f, cabinHeight, l * 0.5f}; }
    [[nodiscard]] Vec3 cabinAt() const { return {0, cabinY(), -0.08f * l}; }
    // Wheels 0 and 2 are on the left (-1), 1 and 3 on the right (+1).
    [[nodiscard]] static float side(int i) { return i % 2 ? 1.0f : -1.0f; }
    [[nodiscard]] Vec3 wheelAt(int i) const {
        const bool front = i < 2;
        return {side(i) * (w / 2 - 0.22f), 0, (front ? 1.0f : -1.0f) * (l / 2 - 0.85f)};
    }
};

Layout layoutOf(const Build& b) {
    Layout a{b.size.x, b.size.y, b.size.z, std::clamp(0.18f * b.size.y + 0.16f, 0.3f, 0.6f), 0, 0, 0};
    a.bottom = -a.wheelRadius + 0.28f;
    a.hullHeight = 0.55f * a.h;
    a.cabinHeight = 0.45f * a.h;
    return a;
}

// Rigid body and driving kit on the vehicle's root; its solid colliders are the caller's.
void addChassis(GameObject& root, const Build& build, const Handling& handling) {
    RigidBody& body = root.addComponent<RigidBody>();
    body.mass = build.mass;
    body.centerOfMass = {0, -0.3f, 0}; // low: it stays on its wheels in hard turns
    body.angularDrag = 0.3f;
    VehicleController& drive = root.addComponent<VehicleController>();
    drive.acceleration = handling.acceleration;
    drive.handling = handling.handling;
    drive.grip = handling.grip;
    drive.brake = handling.brake;
    drive.topSpeed = handling.topSpeed;
}

// The style's body and the four wheels under `parent`; returns the parts damage changes.
BodyDamage addLooks(Scene& s, GameObject& parent, const std::string& name, const Build& build, const Layout& a) {
    const BodyFrame frame{a.w, a.l, a.wheelRadius, a.wheelAt(0).z, a.bottom, a.bottom + a.hullHeight, a.top()};
    const BodyDamage damage = addBody(s, parent, bodyStyleOf(name), build.color, frame);
    static constexpr const char* wheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject& w = shape(s, wheelNames[i], &parent, MeshRenderer::Shape::cylinder, a.wheelAt(i),
                              {0.3f, 2 * a.wheelRadius, 0}, tyre);
        w.getComponent<MeshRenderer>()->offset = {Layout::side(i) * 0.2f, 0, 0}; // drawn flush with the body's side
        VehicleWheel& wheel = w.addComponent<VehicleWheel>();
        wheel.radius = a.wheelRadius;
        wheel.steered = i < 2;
        wheel.handbraked = i >= 2;
    }
    damage.dents->setActive(false);
    damage.smoke->setActive(false);
    return damage;
}

// Shows the body's damage as `health` empties.
void showDamage(GameObject& on, const BodyDamage& parts, FilledImage* health) {
    VehicleDamageLooks& looks = on.addComponent<VehicleDamageLooks>();
    looks.health = health;
    looks.dents = parts.dents;
    looks.smoke = parts.smoke;
    looks.panels = parts.panels;
}

// A charred copy of the body's boxes, for the wreck templates and effects.
void addCharredShell(Scene& s, GameObject& parent, const Layout& a, Color color) {
    constexpr auto round = MeshRenderer::Shape::rounded;
    shape(s, "Shell", &parent, round, {0, a.hullY(), 0}, a.hullSize() + Vec3{0.06f, 0.06f, 0.06f}, color);
    shape(s, "CabinShell", &parent, round, a.cabinAt(), a.cabinSize() + Vec3{0.06f, 0.06f, 0.06f}, shade(color, 0.7f));
}

// Fire, smoke or sparks rising from a point of `parent`.
ParticleEmitter& emitter(Scene& s, const char* name, GameObject& parent, Vec3 at, ParticleEmitter::Kind kind,
                         float rate, int burst, float radius, float size) {
    GameObject& o = s.create(name, &parent);
    o.setLocalPosition(at);
    ParticleEmitter& e = o.addComponent<ParticleEmitter>();
    e.kind = kind;
    e.rate = rate;
    e.burst = burst;
    e.radius = radius;
    e.size = size;
    return e;
}

// A burning wreck: flames over the bonnet, smoke above them, now and then a spark.
void addBurning(Scene& s, GameObject& parent, const Layout& a) {
    emitter(s, "Fire", parent, {0, a.top() - 0.2f, a.l * 0.2f}, ParticleEmitter::Kind::fire, 32, 24, 0.5f, 1.1f);
    emitter(s, "Smoke", parent, {0, a.top() + 0.6f, a.l * 0.1f}, ParticleEmitter::Kind::smoke, 9, 6, 0.4f, 1.2f);
    emitter(s, "Sparks", parent, {0, a.top(), 0}, ParticleEmitter::Kind::sparks, 4, 40, 0.4f, 1);
}

GameObject& explosionTemplate(Engine& engine) {
    return engine.prefab("Explosion", [](GameObject& root) {
        // One blast: it bursts when it appears and then only stays as the place it was.
        Scene& s = *root.scene();
        emitter(s, "Fireball", root, {0, 1, 0}, ParticleEmitter::Kind::fire, 0, 45, 1.2f, 1.8f);
        emitter(s, "Smoke", root, {0, 1.8f, 0}, ParticleEmitter::Kind::smoke, 0, 25, 1.2f, 2);
        emitter(s, "Sparks", root, {0, 1, 0}, ParticleEmitter::Kind::sparks, 0, 120, 0.8f, 1.2f);
    });
}

// The wreck that replaces a player vehicle: its parts carry bodies and fly apart.
GameObject& wreckTemplate(Engine& engine, const VehicleDef& def) {
    return engine.prefab("Wreck " + def.name, [&def](GameObject& root) {
        Scene& s = *root.scene();
        const Layout a = layoutOf(def.build);
        const Color burnt = shade(def.build.color, 0.35f);
        auto part = [&](const char* name, MeshRenderer::Shape kind, Vec3 at, Vec3 size, Color color,
                        float mass) -> GameObject& {
            GameObject& o = shape(s, name, &root, kind, at, size, color);
            o.addComponent<RigidBody>().mass = mass;
            if (kind != MeshRenderer::Shape::cylinder)
                o.addComponent<BoxCollider>().size = size;
            else
                o.addComponent<SphereCollider>().radius = size.y / 2;
            return o;
        };
        GameObject& hull =
            part("Hull", MeshRenderer::Shape::rounded, {0, a.hullY(), 0}, a.hullSize(), burnt, def.build.mass * 0.5f);
        part("Cabin", MeshRenderer::Shape::rounded, a.cabinAt() + Vec3{0, 0.1f, 0}, a.cabinSize(), shade(burnt, 0.7f),
             150);
        addBurning(s, hull, Layout{a.w, a.h, a.l, a.wheelRadius, -a.hullHeight / 2, a.hullHeight, 0});
        part("Hood", MeshRenderer::Shape::box, {0, a.top() + 0.2f, a.l * 0.3f}, {a.w * 0.9f, 0.08f, a.l * 0.3f}, burnt,
             40);
        for (int i = 0; i < 4; ++i)
            part("Wheel", MeshRenderer::Shape::cylinder, a.wheelAt(i) + Vec3{0, 0.1f, 0}, {0.3f, 2 * a.wheelRadius, 0},
                 tyre, 25);
    });
}

} // namespace

// [SECTION] Player vehicles

GameObject& buildPlayerVehicle(Scene& s, const VehicleDef& def, int number, FilledImage* health) {
    const Layout a = layoutOf(def.build);
    GameObject& root = s.create("Vehicle" + std::to_string(number));
    root.addComponent<MapMarker>().kind = MapMarker::Kind::player;
    addChassis(root, def.build, def.handling);
    root.getComponent<VehicleController>()->playerControlled = true;
    ShowDamageCar& wreck = root.addComponent<ShowDamageCar>();
    wreck.Explosionfxdummy = &explosionTemplate(s.engine());
    wreck.Deadprefab = &wreckTemplate(s.engine(), def);
    wreck.Damage = AudioClip{"explosion"};

    // Every collider of the intact vehicle sits in its hit part, so that none stays live once
    // the wreck hides the part: no invisible hull, ram or park trigger is left behind.
    GameObject& part = s.create("Body", &root);
    GameObject& damaged = s.create("Damaged", &part);
    addCharredShell(s, damaged, a, charred);
    damaged.setActive(false);
    GameObject& hull = s.create("HullCollider", &part);
    BoxCollider& hullBox = hull.addComponent<BoxCollider>();
    hullBox.size = a.hullSize();
    hullBox.center = {0, a.hullY(), 0};
    // The vehicle is hurt through its doors: an enemy reaches this from the side, never through
    // the bumpers, so meeting an enemy head on costs only the enemy. It stands half a metre out
    // from each side, so that an enemy pushing against a door stays inside it (one ram, one hit).
    triggerBox(s, "PlayerCollider", &part, {0, (a.bottom + a.top()) / 2, -0.05f * a.l},
               {a.w + 1.0f, a.top() - a.bottom, 0.34f * a.l}, "PlayerCollider");
    showDamage(part, addLooks(s, part, def.name, def.build, a), health);
    GameObject& cabin = s.create("CabinCollider", &part);
    cabin.setLocalPosition(a.cabinAt());
    cabin.addComponent<BoxCollider>().size = a.cabinSize();

    triggerBox(s, "parkcollider", &part, {0, a.hullY(), 0}, {0.8f, 0.8f, 0.8f});
    BoxCollider& bumper =
        triggerBox(s, "Bumper", &part, {0, a.hullY(), a.l / 2 + 0.05f}, {a.w + 0.1f, a.hullHeight, 1.1f});
    bumper.gameObject().addComponent<PlayerDamageGiver>();
    return root;
}

GameObject& buildShowroomVehicle(Scene& s, const VehicleDef& def, int number) {
    const Layout a = layoutOf(def.build);
    GameObject& root = s.create("Vehicle" + std::to_string(number));
    addChassis(root, def.build, def.handling);
    BoxCollider& hull = root.addComponent<BoxCollider>();
    hull.size = a.hullSize();
    hull.center = {0, a.hullY(), 0};
    root.getComponent<VehicleController>()->engineRunningAtStart = false;
    addLooks(s, s.create("Body", &root), def.name, def.build, a);
    return root;
}

GameObject& buildVehicleLooks(Scene& s, const VehicleDef& def, GameObject* parent) {
    const Layout a = layoutOf(def.build);
    GameObject& root = s.create(def.name, parent);
    addLooks(s, root, def.name, def.build, a);
    root.forEachInTree([](GameObject& o) {
        if (auto* wheel = o.getComponent<VehicleWheel>())
            wheel->setEnabled(false);
    });
    return root;
}

// [SECTION] Enemies

float fillForHits(int hits) {
    // A little below a whole number of 0.15 steps, so the last ram lands below 0 and clamps to
    // exactly 0 whatever the rounding of the steps before.
    return std::min(1.0f, 0.15f * static_cast<float>(hits) - 0.01f);
}

GameObject& enemyTemplate(Engine& engine, const EnemyKind& kind) {
    return engine.prefab("Enemy " + kind.name, [&kind](GameObject& root) {
        Scene& s = *root.scene();
        const Layout a = layoutOf(kind.build);
        addChassis(root, kind.build, kind.handling);
        root.addComponent<EnemyDriver>();

        GameObject& holder = s.create("HealthBar", &root);
        holder.setLocalPosition({0, a.top() + 0.7f, 0});
        HealthGauge& gauge = holder.addComponent<HealthGauge>();
        GameObject& frame = box(s, "Frame", &holder, {}, {gauge.width + 0.12f, 0.3f, 0.08f}, {0.05f, 0.05f, 0.05f, 1});
        GameObject& fill = box(s, "Fill", &frame, {0, 0, 0}, {gauge.width, 0.2f, 0.14f}, healthy);
        FilledImage& bar = fill.addComponent<FilledImage>();
        bar.color = healthy;
        gauge.bar = &bar;
        gauge.fill = fill.getComponent<MeshRenderer>();

        GameObject& fx = s.create("WreckFx", &root);
        addCharredShell(s, fx, a, charred);
        addBurning(s, fx, a);
        fx.setActive(false);

        // Its body's one solid collider is its hit collider and its ram: it hurts the player
        // wherever it touches the doors, and once it is a wreck (the collider switched off) it
        // neither hurts nor blocks.
        GameObject& rival = s.create("Rival", &root);
        rival.tag = "Rival";
        BoxCollider& body = rival.addComponent<BoxCollider>();
        body.size = {a.w, a.hullHeight + 0.7f * a.cabinHeight, a.l};
        body.center = {0, a.bottom + body.size.y / 2, 0};
        rival.addComponent<EnemyDamageGiver>();
        showDamage(root, addLooks(s, root, kind.name, kind.build, a), &bar);
    });
}

GameObject& buildEnemy(Scene& scene, GameObject& parent, const EnemyKind& kind, const EnemyDef& def, GameObject* viewer,
                       const std::string& name) {
    Engine& engine = scene.engine();
    GameObject& enemy = engine.instantiate(enemyTemplate(engine, kind), {def.place.at.x, standHeight, def.place.at.y},
                                           Quat::euler({0, def.place.heading, 0}));
    enemy.name = name;
    enemy.setParent(&parent, false);
    enemy.addComponent<MapMarker>().kind = MapMarker::Kind::enemy;
    enemy.getComponent<EnemyDriver>()->aggression = def.aggression;
    enemy.child(0)->getComponent<HealthGauge>()->viewer = viewer;
    enemy.child(0)->child(0)->child(0)->getComponent<FilledImage>()->setFillAmount(fillForHits(def.hits));
    enemy.setActive(false);
    return enemy;
}

} // namespace wp::content
