// The readers of the five data files, each taking the file's top-level value. Internal to the
// level data loader; each throws DataError at the first problem, but the levels' reader, which
// names every problem.
#pragma once

#include "content/levels/data_reader.h"
#include "content/levels/game_data.h"

#include <vector>

namespace wp::content {

LevelModes readModes(const DataNode& root);
std::vector<VehicleDef> readVehicles(const DataNode& root);
std::vector<EnemyKind> readEnemyKinds(const DataNode& root);
std::vector<EnvironmentDef> readEnvironments(const DataNode& root);
// The levels of a levels file: the shipped file holds as many as the modes, a player's file
// (`shipped`: the shipped levels its levels go over) 1 to that many. With the modes, environments
// and enemy kinds at hand (empty when their files failed, which skips those checks), also checks
// that every enemy kind exists, that spawn points, enemies and bays stand on the ground of their
// mode's environment, clear of holes and obstacles, and that a level starting on another's spawn
// point names one of its mode that has a spawn point of its own. A player's level without a
// mission text or a spawn point of either kind takes the mission text or the `spawnOf` of the
// shipped level it replaces. Every problem found goes into `problems` and reading goes on; the
// levels are only whole when it stays empty.
std::vector<LevelDef> readLevels(const DataNode& root, const LevelModes& modes,
                                 const std::vector<EnvironmentDef>& environments, const std::vector<EnemyKind>& kinds,
                                 std::vector<DataError>& problems, const std::vector<LevelDef>* shipped = nullptr);

// The footprint of a block (x, z), grown by `margin` metres on every side, holds `p`.
[[nodiscard]] bool footprintHolds(const Block& block, Vec2 p, float margin);

} // namespace wp::content
