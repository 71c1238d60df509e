// The levels checker: the level reader's problems, each with the line and column of its value.
#include "app/level_check.h"

#include "platform/build_settings.h"
#include "platform/log.h"

#include <ostream>

namespace wp {

// Loads the game's data from the chosen or the installed assets folder. The pointer refers to the
// object that gameData hands out, so the caller does not own it.
const content::GameData* gameDataForLevels(const GameOptions& options, std::ostream& err) {
    const std::filesystem::path assets =
        options.assetsDir.empty() ? std::filesystem::path(build::defaultAssetsDir) : options.assetsDir;
    // The terminal echo is off while loading because the errors are printed below from
    // data.errors, under one heading. Afterwards it is switched on, whatever it was before.
    log::setEcho(false);
    const content::GameData& data = content::gameData(assets);
    log::setEcho(true);
    // An empty vehicle, enemy or environment list is what counts as failure; entries in
    // data.errors alone do not.
    if (data.vehicles.empty() || data.enemyKinds.empty() || data.environments.empty()) {
        err << "wreckpark: the game's own data in " << (assets / "data").string() << " did not load:\n";
        for (const std::string& e : data.errors)
            err << "  " << e << "\n";
        return nullptr;
    }
    return &data;
}

void printLevelProblems(const content::LevelsFile& file, std::ostream& out) {
    for (const content::LevelProblem& p : file.problems) {
        out << p.message();
        // A problem without a line or without a path inside the file is printed without a place.
        if (p.line > 0 && !p.path.empty())
            out << " (line " << p.line << ", column " << p.column << ")";
        out << "\n";
    }
}

// Status 1 covers both failures, but they go to different streams: the game's own data errors to
// `err`, the problems of the checked file to `out`.
int checkLevels(const GameOptions& options, std::ostream& out, std::ostream& err) {
    const content::GameData* game = gameDataForLevels(options, err);
    if (!game)
        return 1;
    const content::LevelsFile file = content::readLevelsFile(options.checkLevels, *game);
    if (!file.problems.empty()) {
        printLevelProblems(file, out);
        out << options.checkLevels.string() << ": " << file.problems.size()
            << (file.problems.size() == 1 ? " problem\n" : " problems\n");
        return 1;
    }
    out << options.checkLevels.string() << ": " << file.levels.size()
        << (file.levels.size() == 1 ? " level" : " levels") << ", no problems\n";
    return 0;
}

} // namespace wp
