// Connects the runner to the game's layers: their print targets and the autoplay driver.
#pragma once

#include "app/game_options.h"
#include "app/runner/scenario_runner.h"

#include <filesystem>

namespace wp {

void setUpRunner(ScenarioRunner& runner);

// The demo scenario packaged with the game's assets.
std::filesystem::path demoScriptPath(const GameOptions& options);

} // namespace wp
