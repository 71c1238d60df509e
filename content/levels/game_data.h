// The game's data as read from the JSON files of the assets folder (data/*.json): the modes, the
// player vehicles, the enemy kinds, the three environments and the levels. Loaded once per run
// and folder, checked as a whole; every problem is logged naming its file and place.
#pragma once

#include "gameplay/level_modes.h"
#include "gameplay/mission.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wp::content {

inline constexpr int environmentCount = modeCount; // one per mode
inline constexpr int playerVehicleCount = 4;       // the garage offers four
// A data file longer than this is refused before it is parsed.
inline constexpr std::size_t maxDataFileBytes = std::size_t{16} * 1024 * 1024;

// Handling as the vehicle kit takes it: percentages 0..100, top speed in km/h.
struct Handling {
    int acceleration = 60;
    int handling = 60;
    int grip = 60;
    int brake = 60;
    float topSpeed = 140;
};

// A vehicle body: colour, mass in kg, size (width, height, length) in metres.
struct Build {
    Color color;
    float mass = 1200;
    Vec3 size{1.9f, 1.1f, 4.2f};
};

// data/vehicles.json: the player vehicles in garage order (element 0 is vehicle 1).
struct VehicleDef {
    std::string name;
    int price = 0; // coins; 0 for the vehicle every player owns
    Build build;
    Handling handling;
};

// data/enemies.json: what a level's enemies are built from.
struct EnemyKind {
    std::string name;
    Build build;
    Handling handling;
};

// A box of the world: centre and size in metres, turned by yaw degrees about +y.
struct Block {
    Vec3 center;
    Vec3 size;
    float yaw = 0;
    Color color;
};

// A ramp rising from the ground to `height` over its length, along its heading (yaw degrees).
struct Ramp {
    Vec2 at; // x, z of the ramp's middle
    float width = 4;
    float length = 8;
    float height = 1.5f;
    float yaw = 0;
    Color color;
    MeshRenderer::Surface surface = MeshRenderer::Surface::concrete;
};

// A piece of an arena's scenery that stands on the ground and collides: `block` is the box it
// stands in (centre, size, yaw), its kind how it looks inside that box (arena_props.h).
struct ArenaProp {
    enum class Kind {
        container,
        crate,
        bollard,
        crane,
        boulder,
        rockWall,
        iceBlock,
        snowBank,
        railing
    } kind = Kind::crate;
    Block block;
};

// A place that wrecks whatever falls in: water, a pit, or the drop beyond an edge. centre and
// size (x, z) mark the hole in the ground; the deadly volume lies below the ground there.
struct DeathZone {
    enum class Kind { water, pit, edge } kind = Kind::water;
    Vec2 center;
    Vec2 size;
};

// data/environments.json: one arena per mode.
struct EnvironmentDef {
    std::string name;
    float gripScale = 1; // the vehicles' grip percentage is scaled by this on its surface
    Color sky;
    float fog = 0; // metres at which the haze hides everything; 0: clear air
    MeshRenderer::Surface surface = MeshRenderer::Surface::concrete; // the ground's look
    std::vector<Block> ground; // slabs whose top face is the driving surface (y = 0)
    std::vector<Block> walls;
    MeshRenderer::Surface wallSurface = MeshRenderer::Surface::concrete;
    std::vector<ArenaProp> props;
    std::vector<Ramp> ramps;
    std::vector<DeathZone> deathZones;
};

// Where something stands: x, z and a heading in degrees (0 along +z, 90 along +x).
struct Placement {
    Vec2 at;
    float heading = 0;
};

struct EnemyDef {
    std::string kind; // an EnemyKind name
    Placement place;
    float aggression = 0.5f; // 0..1, the enemy driver's eagerness
    int hits = 3;            // rams that wreck it (1..7); sets the bar's starting fill
};

struct BayDef {
    Placement place;
    Vec2 size{5, 7}; // width, length in metres: smaller is tighter
};

struct PropDef {
    Block block;
    bool hideAfter = false; // hidden when its objective is done
};

struct ObjectiveDef {
    ObjectiveTypes kind = ObjectiveTypes::kill;
    std::vector<EnemyDef> enemies; // kill objectives only
    std::vector<BayDef> bays;      // rescue and secure objectives only
    std::vector<PropDef> props;
};

// data/levels.json (or a player's levels file): one entry per level index.
struct LevelDef {
    std::optional<Placement> spawn; // its own spawn point; none when it starts on another level's
    std::optional<int> spawnOf;     // the level (index) whose spawn point it starts on: 8 for 9, 28 for 29
    std::string missionText;        // the mission line under the mission panel
    int totalenemies = 0;
    std::vector<ObjectiveDef> objectives;
};

struct GameData {
    LevelModes modes;
    std::vector<VehicleDef> vehicles;
    std::vector<EnemyKind> enemyKinds;
    std::vector<EnvironmentDef> environments;
    std::vector<LevelDef> levels;
    std::vector<std::string> errors; // every problem of the files that failed; empty when everything loaded
    std::uint64_t fingerprint = 0;   // FNV-1a over the files' names and bytes, in reading order

    [[nodiscard]] bool complete() const { return errors.empty(); }
    [[nodiscard]] const EnemyKind* enemyKind(std::string_view name) const;
};

// A problem of a levels file: the file, the place of the value (empty: the whole file), what is
// wrong, and the line and column where the value starts (0 when unknown).
struct LevelProblem {
    std::string file;
    std::string path;
    std::string problem;
    std::size_t line = 0;
    std::size_t column = 0;

    // "FILE: PATH: PROBLEM", as the other data files' errors read.
    [[nodiscard]] std::string message() const;
};

struct LevelsFile {
    std::vector<LevelDef> levels; // empty unless the file has no problem
    std::vector<LevelProblem> problems;
};

// Reads and checks a player's levels file (1 to as many levels as the modes hold, from level index
// 0 on) against the modes, enemy kinds, environments and shipped levels of `game`. The file is
// named in the problems as `file` is written.
[[nodiscard]] LevelsFile readLevelsFile(const std::filesystem::path& file, const GameData& game);

// Reads and checks the five files in `dataDir`, logging each problem as an error. A file that
// fails leaves its lists empty. A `levelsFile` puts its levels in place of the shipped ones from
// level index 0 on (the shipped levels after its last stay); when it fails, its problems are
// logged and the set has no levels.
[[nodiscard]] GameData loadGameData(const std::filesystem::path& dataDir, const std::filesystem::path& levelsFile = {});

// The data of the assets folder `assetsDir` (its data/ subfolder) with `levelsFile` (if any) in
// place of the shipped levels, loaded on first use and kept for the rest of the run.
[[nodiscard]] const GameData& gameData(const std::filesystem::path& assetsDir,
                                       const std::filesystem::path& levelsFile = {});

// The simulation a level run plays on: the build's simulation code and this level data. A replay
// recorded on another one is refused.
[[nodiscard]] std::uint64_t simulationHash(const GameData& data);

} // namespace wp::content
