// Loading the four data files: read, parse, check; one logged error per file that fails; the
// result cached per assets folder for the run.
#include "content/levels/game_data.h"

#include "content/levels/data_files.h"
#include "platform/json.h"
#include "platform/log.h"

#include <fstream>
#include <map>

namespace wp::content {
namespace {

// The whole stream into text; false as soon as it holds more than limit bytes.
bool readAtMost(std::istream& in, std::size_t limit, std::string& text) {
    char chunk[64 * 1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        if (text.size() + got > limit)
            return false;
        text.append(chunk, got);
    }
    return true;
}

// Parses one file and hands its top-level value to `read`; false (after logging) when it fails.
template <class Read>
bool readFile(const std::filesystem::path& dir, const std::string& name, GameData& data, Read&& read) {
    const std::filesystem::path path = dir / name;
    std::string problem;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (!in) {
        problem = name + ": cannot be read from " + dir.string();
    } else if (!readAtMost(in, maxDataFileBytes, text)) {
        problem = name + ": larger than 16 MiB (" + std::to_string(maxDataFileBytes) + " bytes), not read";
    } else {
        try {
            const json::Value root = json::parse(text);
            read(DataNode(root, name));
            return true;
        } catch (const json::ParseError& e) {
            problem = name + ": " + e.what();
        } catch (const DataError& e) {
            problem = e.what();
        }
    }
    log::error("level data: " + problem);
    data.errors.push_back(problem);
    return false;
}

} // namespace

const EnemyKind* GameData::enemyKind(std::string_view name) const {
    for (const EnemyKind& k : enemyKinds)
        if (k.name == name)
            return &k;
    return nullptr;
}

GameData loadGameData(const std::filesystem::path& dataDir) {
    GameData data;
    readFile(dataDir, "vehicles.json", data, [&](const DataNode& root) { data.vehicles = readVehicles(root); });
    readFile(dataDir, "enemies.json", data, [&](const DataNode& root) { data.enemyKinds = readEnemyKinds(root); });
    readFile(dataDir, "environments.json", data,
             [&](const DataNode& root) { data.environments = readEnvironments(root); });
    readFile(dataDir, "levels.json", data,
             [&](const DataNode& root) { data.levels = readLevels(root, data.environments, data.enemyKinds); });
    return data;
}

const GameData& gameData(const std::filesystem::path& assetsDir) {
    static std::map<std::filesystem::path, GameData> loaded;
    auto it = loaded.find(assetsDir);
    if (it == loaded.end())
        it = loaded.emplace(assetsDir, loadGameData(assetsDir / "data")).first;
    return it->second;
}

} // namespace wp::content
