/*
 * Decides whether the levels-file options end the process before a game starts. A check comes
 * before a proof, so with both given only the check runs. A file named for playing is read once
 * here, and just its problems stop the run.
 */
#include "app/level_commands.h"

#include "app/level_check.h"
#include "app/level_proof.h"

#include <iostream>
#include <thread>

namespace wp {

std::optional<int> runLevelCommands(const GameOptions& options) {
    if (!options.checkLevels.empty())
        return checkLevels(options, std::cout, std::cerr);
    // Zero jobs becomes the core count, which the library may report as 0; proveLevels then raises
    // it to 1.
    if (!options.proveLevels.empty())
        return proveLevels(options, options.jobs > 0 ? options.jobs : std::thread::hardware_concurrency(), std::cout,
                           std::cerr);
    if (options.levels.empty())
        return std::nullopt;
    const content::GameData* game = gameDataForLevels(options, std::cerr);
    if (!game)
        return 1;
    const content::LevelsFile file = content::readLevelsFile(options.levels, *game);
    if (file.problems.empty())
        return std::nullopt;
    std::cerr << "wreckpark: the levels file " << options.levels.string() << " cannot be played:\n";
    printLevelProblems(file, std::cerr);
    return 1;
}

} // namespace wp
