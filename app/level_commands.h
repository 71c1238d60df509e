// The levels-file options of the command line: --check-levels and --prove-levels run instead of
// the game; --levels must name a file without problems before the game starts with it.
#pragma once

#include "app/game_options.h"

#include <optional>

namespace wp {

// The exit status when the options end the run here (a check, a proof, or a levels file with
// problems), or nothing when the game should start.
[[nodiscard]] std::optional<int> runLevelCommands(const GameOptions& options);

} // namespace wp
