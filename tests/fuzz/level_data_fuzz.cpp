// libFuzzer harness for the level data readers: a JSON text parsed and read as each of the five
// data files (modes, vehicles, enemy kinds, environments, levels; the levels against the packaged
// modes, environments and enemy kinds), and as a player's levels file over the packaged levels. Every input must end in
// data or in a parse or data error that names its file (and, in a levels file, whose place is found in the text), with
// no crash or sanitizer report.
//
// The debug preset builds it and runs it for 30 s as the test fuzz.level_data (seeds: the packaged
// content/data/*.json). For longer, from the source folder:
//   cmake --preset debug && cmake --build --preset debug --target level_data_fuzz
//   build/debug/tests/fuzz/level_data_fuzz build/debug/tests/fuzz/corpus/level_data content/data \
//       -max_total_time=3600 -jobs=4
// Replay a finding: run the harness with the file as its only argument.
#include "content/levels/data_files.h"
#include "content/levels/json_place.h"
#include "platform/json.h"
#include "platform/log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace wp::content;

// Data files that read must hold what the game takes for granted.
template <class Read>
void readAs(const wp::json::Value& root, const char* file, Read&& read) {
    try {
        if (!read(DataNode(root, file)))
            std::abort();
    } catch (const DataError& e) {
        if (std::string_view(e.what()).rfind(std::string(file) + ": ", 0) != 0)
            std::abort();
    }
}

// Each level starts on a spawn point of its own mode's level that has one of its own.
bool startsAreWhole(const std::vector<LevelDef>& levels, const wp::LevelModes& modes) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int owner = levels[i].spawnOf.value_or(static_cast<int>(i));
        if (owner < 0 || static_cast<std::size_t>(owner) >= levels.size() ||
            !levels[static_cast<std::size_t>(owner)].spawn ||
            modes.modeOfLevel(owner) != modes.modeOfLevel(static_cast<int>(i)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const GameData packaged = [] {
        wp::log::setEcho(false);
        GameData d = loadGameData(WP_SOURCE_DIR "/content/data");
        if (!d.complete())
            std::abort();
        return d;
    }();

    wp::json::Value root;
    try {
        root = wp::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const wp::json::ParseError&) {
        return 0;
    }
    readAs(root, "modes.json", [](const DataNode& n) {
        const wp::LevelModes modes = readModes(n);
        if (modes.modes.size() != static_cast<std::size_t>(wp::modeCount))
            return false;
        // Element k is mode k, and every level index up to their count is in exactly one of them.
        for (std::size_t k = 0; k < modes.modes.size(); ++k)
            if (modes.modes[k].number != static_cast<int>(k))
                return false;
        for (int i = 0; i <= modes.levelCount(); ++i) {
            const auto holding = std::count_if(modes.modes.begin(), modes.modes.end(),
                                               [&](const wp::LevelMode& m) { return m.holds(i); });
            if (holding != (i < modes.levelCount() ? 1 : 0))
                return false;
        }
        return true;
    });
    readAs(root, "vehicles.json", [](const DataNode& n) { return readVehicles(n).size() == playerVehicleCount; });
    readAs(root, "enemies.json", [](const DataNode& n) { return !readEnemyKinds(n).empty(); });
    readAs(root, "environments.json", [](const DataNode& n) { return readEnvironments(n).size() == environmentCount; });
    readAs(root, "levels.json", [](const DataNode& n) {
        std::vector<DataError> problems;
        const std::vector<LevelDef> read =
            readLevels(n, packaged.modes, packaged.environments, packaged.enemyKinds, problems);
        for (const DataError& e : problems)
            if (std::string_view(e.what()).rfind("levels.json: ", 0) != 0)
                return false;
        if (!problems.empty())
            return true;
        // Whole levels: as many as the modes hold, each starting on a spawn point of its own mode.
        if (read.size() != static_cast<std::size_t>(packaged.modes.levelCount()))
            return false;
        return startsAreWhole(read, packaged.modes);
    });
    // As a player's levels file: every problem's place is found in the text, and a file without
    // problems leaves every level over the shipped ones a spawn point to start on.
    {
        std::vector<DataError> problems;
        const std::vector<LevelDef> mine =
            readLevels(DataNode(root, "mine.json"), packaged.modes, packaged.environments, packaged.enemyKinds,
                       problems, &packaged.levels);
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        for (const DataError& e : problems)
            if (!placeOfPath(text, e.path()))
                std::abort();
        std::vector<LevelDef> inPlay = packaged.levels;
        for (std::size_t i = 0; problems.empty() && i < mine.size(); ++i)
            inPlay[i] = mine[i];
        if (problems.empty() && !startsAreWhole(inPlay, packaged.modes))
            std::abort();
    }
    return 0;
}
