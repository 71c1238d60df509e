// libFuzzer harness for the level data readers: a JSON text parsed and read as each of the four
// data files (vehicles, enemy kinds, environments, levels; the levels against the packaged
// environments and enemy kinds), and as a player's levels file. Every input must end in data or in
// a parse or data error that names its file (and, in a levels file, whose place is found in the
// text), with no crash or sanitizer report.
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
    readAs(root, "vehicles.json", [](const DataNode& n) { return readVehicles(n).size() == playerVehicleCount; });
    readAs(root, "enemies.json", [](const DataNode& n) { return !readEnemyKinds(n).empty(); });
    readAs(root, "environments.json", [](const DataNode& n) { return readEnvironments(n).size() == environmentCount; });
    readAs(root, "levels.json", [](const DataNode& n) {
        std::vector<DataError> problems;
        const std::size_t read = readLevels(n, packaged.environments, packaged.enemyKinds, problems).size();
        for (const DataError& e : problems)
            if (std::string_view(e.what()).rfind("levels.json: ", 0) != 0)
                return false;
        return !problems.empty() || read == wp::levelCount;
    });
    // As a player's levels file: every problem's place is found in the text.
    {
        std::vector<DataError> problems;
        (void)readLevels(DataNode(root, "mine.json"), packaged.environments, packaged.enemyKinds, problems, 1);
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        for (const DataError& e : problems)
            if (!placeOfPath(text, e.path()))
                std::abort();
    }
    return 0;
}
