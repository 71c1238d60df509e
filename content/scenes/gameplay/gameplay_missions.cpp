// Missions from the level data: enemies, bays and props named after their level ("L07 Enemy 2",
// "L07 Bay 1"), and the spawn points.
#include "content/scenes/gameplay/gameplay_missions.h"

#include "content/scenes/gameplay/gameplay_shapes.h"
#include "content/scenes/gameplay/gameplay_vehicles.h"
#include "gameplay/level_modes.h"
#include "gameplay/parks_detector.h"
#include "platform/physics.h"

#include <algorithm>
#include <string>

namespace wp::content {
namespace {

constexpr Color bayFloor{0.15f, 0.9f, 0.35f, 0.35f};
constexpr Color bayLine{0.92f, 0.95f, 0.9f, 1};
constexpr Color beacon{0.3f, 1, 0.5f, 0.25f};
constexpr float bayHeight = 2;

// Pads only below 10: 7 gives "07", 12 gives "12" and 100 stays "100".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Level indices start at 0 but names at 1, so index 6 gives "L07".
std::string levelTag(int level) { return "L" + twoDigits(level + 1); }

GameObject& buildBay(Scene& s, GameObject& parent, const BayDef& def, const BayRefs& refs, const std::string& name) {
    GameObject& bay = s.create(name, &parent);
    bay.setLocalPosition({def.place.at.x, 0, def.place.at.y});
    bay.setLocalRotation(Quat::euler({0, def.place.heading, 0}));
    BoxCollider& zone = bay.addComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {def.size.x, bayHeight, def.size.y};
    // Lifts the trigger to span y 0.1 to 2.1, clear of the floor box, whose top is at 0.04.
    zone.center = {0, 0.1f + bayHeight / 2, 0};
    ParksDetector& detector = bay.addComponent<ParksDetector>();
    bay.addComponent<MapMarker>().kind = MapMarker::Kind::bay;
    detector.Background = refs.barFrame;
    detector.Foreground = refs.barFill;
    detector.audioSource = refs.sound;
    detector.carParkedAudio = AudioClip{"car_parked"};

    box(s, "Floor", &bay, {0, 0.02f, 0}, {def.size.x, 0.04f, def.size.y}, bayFloor);
    const float hx = def.size.x / 2;
    const float hz = def.size.y / 2;
    // Three sides are marked; the one at -hz stays without a line, as the bay's open end.
    for (GameObject* line : {&box(s, "LineLeft", &bay, {-hx, 0.03f, 0}, {0.15f, 0.05f, def.size.y}, bayLine),
                             &box(s, "LineRight", &bay, {hx, 0.03f, 0}, {0.15f, 0.05f, def.size.y}, bayLine),
                             &box(s, "LineBack", &bay, {0, 0.03f, hz}, {def.size.x, 0.05f, 0.15f}, bayLine)})
        line->getComponent<MeshRenderer>()->surface = MeshRenderer::Surface::paint;
    // Centred at 4 with a height of 8, so it stands on the ground.
    box(s, "Beacon", &bay, {0, 4, 0}, {0.6f, 8, 0.6f}, beacon);
    bay.setActive(false);
    return bay;
}

GameObject& buildProp(Scene& s, GameObject& parent, const PropDef& def, const std::string& name) {
    GameObject& prop = solidBox(s, name, &parent, def.block.center, def.block.size, def.block.color, def.block.yaw);
    prop.setActive(false);
    return prop;
}

// The index is used as it is, without the 1 that level names add: "Spawn06" goes with "L07".
GameObject& buildSpawn(Scene& s, GameObject& parent, const Placement& p, int index) {
    GameObject& spawn = s.create("Spawn" + twoDigits(index), &parent);
    spawn.setLocalPosition({p.at.x, standHeight, p.at.y});
    spawn.setLocalRotation(Quat::euler({0, p.heading, 0}));
    return spawn;
}

} // namespace

// Gives null both for a level in no mode and for a mode number past the end of the list. The
// environments must therefore stand in order of mode number.
GameObject* arenaOfLevel(const GameData& data, int level, const std::vector<GameObject*>& environments) {
    const LevelMode* mode = data.modes.modeOfLevel(level);
    return mode && static_cast<std::size_t>(mode->number) < environments.size()
               ? environments[static_cast<std::size_t>(mode->number)]
               : nullptr;
}

// The level must be a valid index into data.levels, as it is not checked here.
LevelMission buildMission(Scene& s, const GameData& data, int level, GameObject* arena, const BayRefs& refs) {
    LevelMission out;
    const LevelDef& def = data.levels[static_cast<std::size_t>(level)];
    GameObject& parent = s.create(levelTag(level), arena);
    // Counted over the whole level, not per objective: after a first objective with two enemies,
    // the next one's first is "Enemy 3". This keeps the names within a level distinct.
    int enemies = 0, bays = 0, props = 0;
    for (const ObjectiveDef& o : def.objectives) {
        Objective objective{o.kind, {}};
        for (const EnemyDef& e : o.enemies) {
            GameObject& enemy = buildEnemy(s, parent, *data.enemyKind(e.kind), e, refs.viewer,
                                           levelTag(level) + " Enemy " + std::to_string(++enemies));
            objective.AssociatedObjects.push_back({false, &enemy}); // wrecks stay where they stopped
            out.enemies.push_back(&enemy);
        }
        // The flag is the one props fill from hideAfter; for bays it is fixed to true.
        for (const BayDef& b : o.bays)
            objective.AssociatedObjects.push_back(
                {true, &buildBay(s, parent, b, refs, levelTag(level) + " Bay " + std::to_string(++bays))});
        for (const PropDef& p : o.props)
            objective.AssociatedObjects.push_back(
                {p.hideAfter, &buildProp(s, parent, p, levelTag(level) + " Prop " + std::to_string(++props))});
        out.mission.Objectives.push_back(std::move(objective));
    }
    return out;
}

// Works in two passes: the first notes which spawn point each level starts on and the highest one
// used, the second creates the points up to that one.
SpawnObjects buildSpawns(Scene& s, const GameData& data) {
    SpawnObjects out;
    // Spawn point k is level k's; one that no level starts on (9, which starts on 8's) repeats the
    // one its level starts on, to keep the numbering. Those after the last one a level starts on
    // (29) are left out.
    int last = -1;
    for (int level = 0; level < static_cast<int>(data.levels.size()); ++level) {
        // A level without spawnOf starts on the point with its own index; with spawnOf 8, level 9
        // records 8.
        out.spawnPoints.push_back(data.levels[static_cast<std::size_t>(level)].spawnOf.value_or(level));
        last = std::max(last, out.spawnPoints.back());
    }
    GameObject& points = s.create("SpawnPoints");
    // With no levels, last is still -1 and no point is created. Otherwise last has to be below the
    // number of levels, since k indexes spawnPoints.
    for (int k = 0; k <= last; ++k) {
        // For k = 9 the entry is 8, so Spawn09 gets level 8's placement. Only one step is
        // followed: the level named by spawnOf needs a spawn of its own, or the point falls back
        // to a default Placement.
        const LevelDef& owner = data.levels[static_cast<std::size_t>(out.spawnPoints[static_cast<std::size_t>(k)])];
        out.spawns.push_back({&buildSpawn(s, points, owner.spawn.value_or(Placement{}), k)});
    }
    return out;
}

} // namespace wp::content
