// A levels file (data/levels.json, or a player's own): levels in level-index order, each with its
// spawn point (or the level whose spawn point it starts on), mission text, enemy total and
// objectives. Every problem is kept and reading goes on, so one pass names them all.
#include "content/levels/arena_props.h"
#include "content/levels/data_files.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace wp::content {
namespace {

constexpr float worldLimit = 1000;
constexpr float clearance = 1.5f; // metres kept between a placed vehicle and an obstacle or a hole
constexpr float vehicleRoom = 5;  // metres between two vehicles placed at the start

// Runs `read`, keeping the DataError it throws; false when it threw.
template <class Read>
bool attempt(std::vector<DataError>& problems, Read&& read) {
    try {
        read();
        return true;
    } catch (const DataError& e) {
        problems.push_back(e);
        return false;
    }
}

// What the checks of one level need of the data around it.
struct Context {
    const std::vector<EnemyKind>& kinds;
    const EnvironmentDef* env; // null when the modes or the environments did not load
    std::vector<DataError>& problems;
    int levelTotal;           // levels of all the modes
    bool playersFile;         // a player's levels file, over the shipped levels
    const LevelDef* replaces; // in a player's file, the shipped level this one replaces (or null)
};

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

std::string where(Vec2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

bool onGround(Vec2 p, const EnvironmentDef& env) {
    return std::any_of(env.ground.begin(), env.ground.end(), [&](const Block& g) { return footprintHolds(g, p, 0); });
}

// A vehicle or bay placed at `p` must stand on the environment's ground, clear of its holes,
// walls, props and ramps.
void checkFooting(const DataNode& at, Vec2 p, const EnvironmentDef& env) {
    if (!onGround(p, env))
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

// The place of `n` ("at" and "heading"), checked on the ground when the environment is known.
// Nothing when either is wrong (the problems are kept).
std::optional<Placement> readPlacement(const DataNode& n, const Context& c) {
    Placement p;
    const bool at = attempt(c.problems, [&] {
        p.at = n.at("at").vec2(-worldLimit, worldLimit);
        if (c.env)
            checkFooting(n.at("at"), p.at, *c.env);
    });
    const bool heading = attempt(c.problems, [&] { p.heading = n.real("heading", -360, 360, 0); });
    return at && heading ? std::optional(p) : std::nullopt;
}

std::optional<EnemyDef> readEnemy(const DataNode& n, const Context& c) {
    n.expectObject();
    bool ok = attempt(c.problems, [&] { n.allowOnly({"kind", "at", "heading", "aggression", "hits"}); });
    EnemyDef e;
    ok &= attempt(c.problems, [&] {
        e.kind = n.at("kind").text();
        if (!c.kinds.empty() &&
            std::none_of(c.kinds.begin(), c.kinds.end(), [&](const EnemyKind& k) { return k.name == e.kind; }))
            n.at("kind").fail("no enemy kind \"" + e.kind + "\" in enemies.json");
    });
    const std::optional<Placement> place = readPlacement(n, c);
    ok &= place.has_value();
    ok &= attempt(c.problems, [&] { e.aggression = n.at("aggression").real(0, 1); });
    ok &= attempt(c.problems, [&] { e.hits = n.at("hits").integer(1, 7); });
    if (!ok)
        return std::nullopt;
    e.place = *place;
    return e;
}

// A bay's corners too must lie on the ground: a bay hanging over the edge cannot be parked in.
void checkBayCorners(const DataNode& n, const BayDef& bay, const EnvironmentDef& env) {
    const float yaw = bay.place.heading * degToRad;
    const Vec2 along{std::sin(yaw), std::cos(yaw)};
    const Vec2 across{along.y, -along.x};
    for (const float a : {-0.5f, 0.5f})
        for (const float b : {-0.5f, 0.5f}) {
            const Vec2 corner{bay.place.at.x + across.x * bay.size.x * a + along.x * bay.size.y * b,
                              bay.place.at.y + across.y * bay.size.x * a + along.y * bay.size.y * b};
            if (!onGround(corner, env))
                n.at("size").fail("the bay's corner " + where(corner) + " is not on the ground of " + env.name);
        }
}

std::optional<BayDef> readBay(const DataNode& n, const Context& c) {
    n.expectObject();
    bool ok = attempt(c.problems, [&] { n.allowOnly({"at", "heading", "size"}); });
    const std::optional<Placement> place = readPlacement(n, c);
    BayDef bay;
    const bool size = attempt(c.problems, [&] { bay.size = n.at("size").vec2(2.5f, 30); });
    if (!ok || !place || !size)
        return std::nullopt;
    bay.place = *place;
    if (c.env && !attempt(c.problems, [&] { checkBayCorners(n, bay, *c.env); }))
        return std::nullopt;
    return bay;
}

std::optional<PropDef> readProp(const DataNode& n, const Context& c) {
    n.expectObject();
    bool ok = attempt(c.problems, [&] { n.allowOnly({"center", "size", "yaw", "color", "hideAfter"}); });
    Vec2 centre;
    Vec3 size;
    PropDef prop;
    ok &= attempt(c.problems, [&] { centre = n.at("center").vec2(-worldLimit, worldLimit); });
    ok &= attempt(c.problems, [&] { size = n.at("size").vec3(0.05f, 50); });
    ok &= attempt(c.problems, [&] { prop.block.yaw = n.real("yaw", -360, 360, 0); });
    ok &= attempt(c.problems, [&] { prop.block.color = n.at("color").color(); });
    ok &= attempt(c.problems, [&] { prop.hideAfter = n.boolean("hideAfter", false); });
    if (!ok)
        return std::nullopt;
    prop.block.center = {centre.x, size.y / 2, centre.y};
    prop.block.size = size;
    return prop;
}

// Reads the array `key` of `n` (when present) item by item with `read`; `count` is how many
// items it holds, read or not. False when the member is there but not an array.
template <class T, class Read>
bool readList(const DataNode& n, std::string_view key, const Context& c, std::vector<T>& out, std::size_t& count,
              Read read) {
    return attempt(c.problems, [&] {
        const std::optional<DataNode> list = n.find(key);
        if (!list)
            return;
        const std::vector<DataNode> items = list->items();
        count = items.size();
        for (const DataNode& item : items)
            attempt(c.problems, [&] {
                if (std::optional<T> value = read(item, c))
                    out.push_back(std::move(*value));
            });
    });
}

struct ObjectiveCounts {
    std::size_t enemies = 0, bays = 0, props = 0;
    bool known = false; // every list read as a list
};

ObjectiveDef readObjective(const DataNode& n, const Context& c, ObjectiveCounts& counts) {
    n.expectObject();
    attempt(c.problems, [&] { n.allowOnly({"kind", "enemies", "bays", "props"}); });
    ObjectiveDef o;
    const bool kindRead = attempt(c.problems, [&] { o.kind = readKind(n.at("kind")); });
    bool listsRead = readList(n, "enemies", c, o.enemies, counts.enemies, readEnemy);
    listsRead &= readList(n, "bays", c, o.bays, counts.bays, readBay);
    listsRead &= readList(n, "props", c, o.props, counts.props, readProp);
    counts.known = listsRead;
    if (!kindRead || !listsRead)
        return o;

    // A bay completes whatever objective is running, and so does a wreck outside a kill
    // objective: mixing them would end an objective half done.
    attempt(c.problems, [&] {
        if (o.kind == ObjectiveTypes::kill) {
            if (counts.enemies == 0)
                n.fail("a kill objective needs enemies");
            if (counts.bays > 0)
                n.at("bays").fail("a kill objective has no bays (parking would complete it)");
            if (counts.props > 0)
                n.at("props").fail("a kill objective has no props (it counts every object it holds as an enemy)");
        } else {
            if (counts.bays == 0)
                n.fail("a rescue or secure objective needs a bay");
            if (counts.enemies > 0)
                n.at("enemies").fail("only kill objectives have enemies (a wreck would complete this one)");
        }
    });
    return o;
}

// Vehicles placed at the start need room apart: an enemy on the spawn point (the level's own, or
// the one it starts on) or on another enemy would start inside it.
void checkRoom(const DataNode& level, const LevelDef& def, const std::optional<Placement>& startsOn,
               std::vector<DataError>& problems) {
    std::vector<std::pair<Vec2, std::string>> placed;
    if (const std::optional<Placement>& spawn = def.spawn ? def.spawn : startsOn)
        placed.emplace_back(spawn->at, "the spawn point");
    for (std::size_t o = 0; o < def.objectives.size(); ++o)
        for (std::size_t e = 0; e < def.objectives[o].enemies.size(); ++e) {
            const Vec2 p = def.objectives[o].enemies[e].place.at;
            const DataNode at = level.at("objectives").items()[o].at("enemies").items()[e].at("at");
            for (const auto& [other, name] : placed)
                if (std::hypot(p.x - other.x, p.y - other.y) < vehicleRoom)
                    problems.emplace_back(DataError(
                        at.file(), at.path(), where(p) + " is less than 5 m from " + name + " at " + where(other)));
            placed.emplace_back(p, "objectives[" + std::to_string(o) + "].enemies[" + std::to_string(e) + "]");
        }
}

// The level's own spawn point, or the level whose spawn point it starts on (checked once every
// level is read).
void readSpawn(const DataNode& n, int index, LevelDef& level, const Context& c) {
    const std::optional<DataNode> spawn = n.find("spawn");
    const std::optional<DataNode> spawnOf = n.find("spawnOf");
    if (spawn && spawnOf)
        spawnOf->fail("a level starts on its own \"spawn\" or on another level's (\"spawnOf\"), not both");
    if (spawnOf) {
        const int owner = spawnOf->integer(0, std::numeric_limits<int>::max());
        if (owner >= c.levelTotal)
            spawnOf->fail("there is no level " + std::to_string(owner) + " (levels are 0 to " +
                          std::to_string(c.levelTotal - 1) + ")");
        if (owner == index)
            spawnOf->fail("a level cannot start on its own spawn point through \"spawnOf\"; give it a \"spawn\"");
        level.spawnOf = owner;
        return;
    }
    if (!spawn) {
        if (c.replaces && c.replaces->spawnOf) {
            level.spawnOf = c.replaces->spawnOf; // where the shipped level it replaces starts
            return;
        }
        n.fail("missing \"spawn\" (or \"spawnOf\": the level whose spawn point it starts on)");
    }
    spawn->expectObject();
    attempt(c.problems, [&] { spawn->allowOnly({"at", "heading"}); });
    level.spawn = readPlacement(*spawn, c);
}

void readMissionText(const DataNode& n, LevelDef& level, const Context& c) {
    const std::optional<DataNode> text = n.find("missionText");
    if (!text) {
        if (!c.playersFile)
            n.fail("missing \"missionText\"");
        if (c.replaces)
            level.missionText = c.replaces->missionText;
        return;
    }
    level.missionText = text->text();
    if (level.missionText.empty())
        text->fail("a mission text is needed");
}

LevelDef readLevel(const DataNode& n, int index, const Context& c) {
    n.expectObject();
    attempt(c.problems, [&] {
        n.allowOnly({"note", "spawn", "spawnOf", "missionText", "totalenemies", "objectives"});
    });
    LevelDef level;
    attempt(c.problems, [&] { readSpawn(n, index, level, c); });
    attempt(c.problems, [&] { readMissionText(n, level, c); });
    const bool totalRead = attempt(c.problems, [&] { level.totalenemies = n.at("totalenemies").integer(0, 1000); });
    std::size_t enemies = 0;
    bool enemiesCounted = true; // every objective read far enough to count its enemies
    const bool listRead = attempt(c.problems, [&] {
        const std::vector<DataNode> objectives = n.at("objectives").items();
        if (objectives.empty())
            n.at("objectives").fail("a level needs at least one objective");
        for (const DataNode& o : objectives) {
            ObjectiveCounts counts;
            const bool read = attempt(c.problems, [&] { level.objectives.push_back(readObjective(o, c, counts)); });
            enemies += counts.enemies;
            enemiesCounted = enemiesCounted && read && counts.known;
        }
    });
    if (totalRead && listRead && enemiesCounted && enemies != static_cast<std::size_t>(level.totalenemies))
        attempt(c.problems, [&] {
            n.at("totalenemies")
                .fail("says " + std::to_string(level.totalenemies) + ", but the objectives hold " +
                      std::to_string(enemies) + " enemies");
        });
    return level;
}

std::string modeName(const LevelMode* mode) { return mode ? "mode " + std::to_string(mode->number) : "no mode"; }

// Once every level is read: a level that starts on another's spawn point names a level of its own
// mode (its arena) that has a spawn point of its own, and its vehicles have room at the start.
// `inPlay(k)` is level k as the game will play it: the file's, or the shipped one it leaves.
template <class InPlay>
void checkStarts(const std::vector<DataNode>& entries, const std::vector<LevelDef>& levels,
                 const std::vector<bool>& clean, const LevelModes& modes, InPlay&& inPlay,
                 std::vector<DataError>& problems) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!clean[i])
            continue;
        const DataNode& n = entries[i];
        const LevelDef& level = levels[i];
        std::optional<Placement> startsOn;
        if (level.spawnOf) {
            const int k = *level.spawnOf;
            const LevelDef* owner = inPlay(k);
            if (!owner || (static_cast<std::size_t>(k) < levels.size() && !clean[static_cast<std::size_t>(k)]))
                continue; // its own problem is named already
            const std::string place = n.find("spawnOf") ? "spawnOf" : "";
            const bool ok = attempt(problems, [&] {
                const DataNode at = place.empty() ? n : n.at(place);
                if (!owner->spawn)
                    at.fail("level " + std::to_string(k) + " has no spawn point of its own (it starts on level " +
                            std::to_string(owner->spawnOf.value_or(k)) + "'s)");
                const LevelMode* mine = modes.modeOfLevel(static_cast<int>(i));
                const LevelMode* theirs = modes.modeOfLevel(k);
                if (!modes.modes.empty() && mine != theirs)
                    at.fail("level " + std::to_string(k) + " is in " + modeName(theirs) + ", this level in " +
                            modeName(mine) + ": a level starts in its own mode's arena");
            });
            if (!ok)
                continue;
            startsOn = owner->spawn;
        }
        checkRoom(n, level, startsOn, problems);
    }
}

} // namespace

std::vector<LevelDef> readLevels(const DataNode& root, const LevelModes& modes,
                                 const std::vector<EnvironmentDef>& environments, const std::vector<EnemyKind>& kinds,
                                 std::vector<DataError>& problems, const std::vector<LevelDef>* shipped) {
    std::vector<LevelDef> out;
    attempt(problems, [&] {
        root.expectObject();
        attempt(problems, [&] { root.allowOnly({"levels"}); });
        const std::vector<DataNode> entries = root.at("levels").items();
        // Without the modes, as many levels as the level screens have room for.
        const int total = modes.modes.empty() ? modeCount * maxLevelsPerMode : modes.levelCount();
        const auto found = std::to_string(entries.size());
        if (!shipped && entries.size() != static_cast<std::size_t>(total))
            root.at("levels").fail("expected " + std::to_string(total) + " levels, found " + found);
        if (shipped && (entries.empty() || entries.size() > static_cast<std::size_t>(total)))
            root.at("levels").fail("expected 1 to " + std::to_string(total) + " levels, found " + found);
        std::vector<bool> clean;
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            const auto index = static_cast<std::size_t>(i);
            const LevelMode* mode = modes.modeOfLevel(i);
            const auto arena = mode ? static_cast<std::size_t>(mode->number) : environments.size();
            const Context c{kinds,
                            arena < environments.size() ? &environments[arena] : nullptr,
                            problems,
                            total,
                            shipped != nullptr,
                            shipped && index < shipped->size() ? &(*shipped)[index] : nullptr};
            const std::size_t before = problems.size();
            const bool read = attempt(problems, [&] { out.push_back(readLevel(entries[index], i, c)); });
            if (!read)
                out.emplace_back();
            clean.push_back(read && problems.size() == before);
        }
        const auto inPlay = [&](int k) -> const LevelDef* {
            const auto index = static_cast<std::size_t>(k);
            if (index < out.size())
                return &out[index];
            return shipped && index < shipped->size() ? &(*shipped)[index] : nullptr;
        };
        checkStarts(entries, out, clean, modes, inPlay, problems);
        // A shipped level after the file's last that starts on one of the file's levels: that one
        // needs a spawn point, clear of the shipped level's enemies.
        if (shipped)
            for (std::size_t j = out.size(); j < shipped->size(); ++j) {
                const std::optional<int> k = (*shipped)[j].spawnOf;
                if (!k || static_cast<std::size_t>(*k) >= out.size() || !clean[static_cast<std::size_t>(*k)])
                    continue;
                const DataNode& owner = entries[static_cast<std::size_t>(*k)];
                const std::optional<Placement>& spawn = out[static_cast<std::size_t>(*k)].spawn;
                attempt(problems, [&] {
                    if (!spawn)
                        owner.fail("the shipped level " + std::to_string(j) +
                                   " starts on this level's spawn point, so it needs a \"spawn\" of its own");
                    for (const ObjectiveDef& o : (*shipped)[j].objectives)
                        for (const EnemyDef& e : o.enemies)
                            if (std::hypot(e.place.at.x - spawn->at.x, e.place.at.y - spawn->at.y) < vehicleRoom)
                                owner.at("spawn").at("at").fail(
                                    where(spawn->at) + " is less than 5 m from an enemy at " + where(e.place.at) +
                                    " of the shipped level " + std::to_string(j) + ", which starts here");
                });
            }
    });
    return out;
}

} // namespace wp::content
