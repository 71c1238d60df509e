// `wreckpark --check-levels FILE`: checks a levels file as the game reads it and names every
// problem by its place.
#pragma once

#include "app/game_options.h"
#include "content/levels/game_data.h"

#include <iosfwd>
#include <optional>

namespace wp {

// The game's own data (vehicles, enemy kinds, arenas) that levels files are checked against, or
// nothing after its errors went to `err`.
[[nodiscard]] const content::GameData* gameDataForLevels(const GameOptions& options, std::ostream& err);

// One line per problem: "FILE: PATH: PROBLEM (line L, column C)".
void printLevelProblems(const content::LevelsFile& file, std::ostream& out);

// Checks `options.checkLevels`: its problems on `out` and status 1, or a line that it is fine and 0.
int checkLevels(const GameOptions& options, std::ostream& out, std::ostream& err);

} // namespace wp
