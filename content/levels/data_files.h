// The readers of the four data files, each taking the file's top-level value. Internal to the
// level data loader; each throws DataError at the first problem.
#pragma once

#include "content/levels/data_reader.h"
#include "content/levels/game_data.h"

#include <vector>

namespace wp::content {

std::vector<VehicleDef> readVehicles(const DataNode& root);
std::vector<EnemyKind> readEnemyKinds(const DataNode& root);
std::vector<EnvironmentDef> readEnvironments(const DataNode& root);
// The levels of a levels file: at least `fewest` and at most levelCount. With environments and
// enemy kinds at hand (empty when their files failed, which skips those checks), also checks that
// every enemy kind exists and that spawn points, enemies and bays stand on the ground of their
// mode's environment, clear of holes and obstacles. Every problem found goes into `problems`
// and reading goes on; the levels are only whole when it stays empty.
std::vector<LevelDef> readLevels(const DataNode& root, const std::vector<EnvironmentDef>& environments,
                                 const std::vector<EnemyKind>& kinds, std::vector<DataError>& problems,
                                 std::size_t fewest = levelCount);

// The footprint of a block (x, z), grown by `margin` metres on every side, holds `p`.
[[nodiscard]] bool footprintHolds(const Block& block, Vec2 p, float margin);

} // namespace wp::content
