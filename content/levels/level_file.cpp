// data/levels.json: the thirty levels in level-index order, each with its spawn point, enemy
// total and objectives.
#include "content/levels/arena_props.h"
#include "content/levels/data_files.h"
#include "gameplay/objectives_handler.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace wp::content {
namespace {

constexpr float worldLimit = 1000;
constexpr float clearance = 1.5f; // metres kept between a placed vehicle and an obstacle or a hole

// Levels that start on another level's spawn point have none of their own.
bool sharesSpawn(int level) { return ObjectivesHandler::spawnPointOf(level) != level; }

ObjectiveTypes readKind(const DataNode& n) {
    const std::string kind = n.text();
    if (kind == "kill")
        return ObjectiveTypes::kill;
    if (kind == "rescue")
        return ObjectiveTypes::rescue;
    if (kind == "secure")
        return ObjectiveTypes::secure;
    n.fail("unknown objective kind \"" + kind + "\" (known: kill, rescue, secure)");
}

Placement readPlacement(const DataNode& n) {
    return {n.at("at").vec2(-worldLimit, worldLimit), n.real("heading", -360, 360, 0)};
}

std::string where(Vec2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

// A vehicle or bay placed at `p` must stand on the environment's ground, clear of its holes,
// walls, props and ramps.
void checkFooting(const DataNode& at, Vec2 p, const EnvironmentDef& env) {
    const bool onGround = std::any_of(env.ground.begin(), env.ground.end(),
                                      [&](const Block& g) { return footprintHolds(g, p, 0); });
    if (!onGround)
        at.fail(where(p) + " is not on the ground of " + env.name);
    for (const DeathZone& z : env.deathZones)
        if (footprintHolds({{z.center.x, 0, z.center.y}, {z.size.x, 1, z.size.y}}, p, clearance))
            at.fail(where(p) + " is in or next to a death zone of " + env.name);
    auto blocked = [&](const Block& b) {
        if (footprintHolds(b, p, clearance))
            at.fail(where(p) + " is inside or next to a wall or obstacle of " + env.name);
    };
    for (const Block& b : env.walls)
        blocked(b);
    for (const ArenaProp& prop : env.props)
        for (const Block& b : arenaPropColliders(prop))
            blocked(b);
    for (const Ramp& r : env.ramps)
        if (footprintHolds({{r.at.x, 0, r.at.y}, {r.width, r.height, r.length}, r.yaw}, p, clearance))
            at.fail(where(p) + " is on or next to a ramp of " + env.name);
}

EnemyDef readEnemy(const DataNode& n, const std::vector<EnemyKind>& kinds) {
    n.allowOnly({"kind", "at", "heading", "aggression", "hits"});
    EnemyDef e{.kind = n.at("kind").text(), .place = readPlacement(n), .aggression = n.at("aggression").real(0, 1),
                .hits = n.at("hits").integer(1, 7)};
    if (!kinds.empty() && std::none_of(kinds.begin(), kinds.end(), [&](const EnemyKind& k) { return k.name == e.kind; }))
        n.at("kind").fail("no enemy kind \"" + e.kind + "\" in enemies.json");
    return e;
}

BayDef readBay(const DataNode& n) {
    n.allowOnly({"at", "heading", "size"});
    return {readPlacement(n), n.at("size").vec2(2.5f, 30)};
}

PropDef readProp(const DataNode& n) {
    n.allowOnly({"center", "size", "yaw", "color", "hideAfter"});
    const Vec2 c = n.at("center").vec2(-worldLimit, worldLimit);
    const Vec3 s = n.at("size").vec3(0.05f, 50);
    return {{{c.x, s.y / 2, c.y}, s, n.real("yaw", -360, 360, 0), n.at("color").color()}, n.boolean("hideAfter", false)};
}

ObjectiveDef readObjective(const DataNode& n, const std::vector<EnemyKind>& kinds, const EnvironmentDef* env) {
    n.allowOnly({"kind", "enemies", "bays", "props"});
    ObjectiveDef o;
    o.kind = readKind(n.at("kind"));
    if (const std::optional<DataNode> enemies = n.find("enemies"))
        for (const DataNode& e : enemies->items()) {
            o.enemies.push_back(readEnemy(e, kinds));
            if (env)
                checkFooting(e.at("at"), o.enemies.back().place.at, *env);
        }
    if (const std::optional<DataNode> bays = n.find("bays"))
        for (const DataNode& b : bays->items()) {
            o.bays.push_back(readBay(b));
            if (env)
                checkFooting(b.at("at"), o.bays.back().place.at, *env);
        }
    if (const std::optional<DataNode> props = n.find("props"))
        for (const DataNode& p : props->items())
            o.props.push_back(readProp(p));

    // A bay completes whatever objective is running, and so does a wreck outside a kill
    // objective: mixing them would end an objective half done.
    if (o.kind == ObjectiveTypes::kill) {
        if (o.enemies.empty())
            n.fail("a kill objective needs enemies");
        if (!o.bays.empty())
            n.at("bays").fail("a kill objective has no bays (parking would complete it)");
        if (!o.props.empty())
            n.at("props").fail("a kill objective has no props (it counts every object it holds as an enemy)");
    } else {
        if (o.bays.empty())
            n.fail("a rescue or secure objective needs a bay");
        if (!o.enemies.empty())
            n.at("enemies").fail("only kill objectives have enemies (a wreck would complete this one)");
    }
    return o;
}

LevelDef readLevel(const DataNode& n, int index, const std::vector<EnemyKind>& kinds, const EnvironmentDef* env) {
    n.allowOnly({"note", "spawn", "totalenemies", "objectives"});
    LevelDef level;
    if (const std::optional<DataNode> spawn = n.find("spawn")) {
        if (sharesSpawn(index))
            spawn->fail("level " + std::to_string(index) + " starts on the spawn point of level " +
                        std::to_string(ObjectivesHandler::spawnPointOf(index)) +
                        " and has none of its own");
        spawn->allowOnly({"at", "heading"});
        level.spawn = readPlacement(*spawn);
        if (env)
            checkFooting(spawn->at("at"), level.spawn->at, *env);
    } else if (!sharesSpawn(index)) {
        n.fail("missing \"spawn\"");
    }
    level.totalenemies = n.at("totalenemies").integer(0, 1000);
    const std::vector<DataNode> objectives = n.at("objectives").items();
    if (objectives.empty())
        n.at("objectives").fail("a level needs at least one objective");
    int enemies = 0;
    for (const DataNode& o : objectives) {
        level.objectives.push_back(readObjective(o, kinds, env));
        enemies += static_cast<int>(level.objectives.back().enemies.size());
    }
    if (enemies != level.totalenemies)
        n.at("totalenemies").fail("says " + std::to_string(level.totalenemies) + ", but the objectives hold " +
                                  std::to_string(enemies) + " enemies");
    return level;
}

} // namespace

std::vector<LevelDef> readLevels(const DataNode& root, const std::vector<EnvironmentDef>& environments,
                                  const std::vector<EnemyKind>& kinds) {
    root.allowOnly({"levels"});
    const std::vector<DataNode> entries = root.at("levels").items();
    if (entries.size() != levelCount)
        root.at("levels").fail("expected " + std::to_string(levelCount) + " levels, found " + std::to_string(entries.size()));
    std::vector<LevelDef> out;
    for (int i = 0; i < levelCount; ++i) {
        const std::size_t mode = static_cast<std::size_t>(i / 10);
        const EnvironmentDef* env = mode < environments.size() ? &environments[mode] : nullptr;
        out.push_back(readLevel(entries[static_cast<std::size_t>(i)], i, kinds, env));
    }
    return out;
}

} // namespace wp::content
