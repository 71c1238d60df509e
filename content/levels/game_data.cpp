// Loading the five data files and a player's levels file: read, parse, check; every problem
// logged; the result cached per assets folder and levels file for the run.
#include "content/levels/game_data.h"

#include "content/levels/data_files.h"
#include "content/levels/json_place.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/replay.h"

#include <fstream>
#include <map>
#include <utility>

namespace wp::content {
namespace {

// The whole stream into text; false as soon as it holds more than limit bytes.
bool readAtMost(std::istream& in, std::size_t limit, std::string& text) {
    char chunk[64 * 1024];
    // The last read usually comes up short and sets the stream's fail state while still delivering
    // bytes; gcount() keeps that piece. The read after it delivers 0 and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        // Tested before appending, so text never grows past limit; a file of exactly limit bytes
        // is accepted.
        if (text.size() + got > limit)
            return false;
        text.append(chunk, got);
    }
    return true;
}

// The file's text, or (false) the problem that kept it from being read.
bool readText(const std::filesystem::path& path, std::string& text, std::string& problem) {
    std::error_code ec;
    // Folders are sorted out first because on some platforms opening one as a stream succeeds and
    // only reading fails, which would look like an empty file. With the error code the call does
    // not throw.
    if (std::filesystem::is_directory(path, ec)) {
        problem = "is a folder, not a file";
        return false;
    }
    // Binary mode keeps line endings as they are in the file, so the size limit and the
    // fingerprint work on the same bytes on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
        return false;
    }
    if (!readAtMost(in, maxDataFileBytes, text)) {
        problem = "larger than 16 MiB (" + std::to_string(maxDataFileBytes) + " bytes), not read";
        return false;
    }
    return true;
}

// Adds a file's name and text to the data's fingerprint.
void fingerprint(GameData& data, const std::string& name, const std::string& text) {
    const auto bytes = [](const std::string& t) {
        return std::span(reinterpret_cast<const std::uint8_t*>(t.data()), t.size());
    };
    // Each hash seeds the next: the fingerprint so far seeds the name's, and that seeds the
    // text's. The order in which files are added therefore changes the result.
    data.fingerprint = replay::fnv1a(bytes(text), replay::fnv1a(bytes(name), data.fingerprint));
}

void report(GameData& data, const std::string& problem) {
    log::error("level data: " + problem);
    data.errors.push_back(problem);
}

// Parses one file and hands its top-level value to `read`, which adds the problems it finds;
// false (after logging them) when there are any.
template <class Read>
bool readFile(const std::filesystem::path& dir, const std::string& name, GameData& data, Read&& read) {
    std::string text, problem;
    std::vector<DataError> problems;
    if (!readText(dir / name, text, problem)) {
        report(data, name + ": " + problem + (problem == "cannot be read" ? " from " + dir.string() : ""));
        return false;
    }
    // Added before parsing, so a file that is read but then fails its checks still counts in the
    // fingerprint.
    fingerprint(data, name, text);
    try {
        // The nodes given to read point into root, which is gone once this block ends; read must
        // copy whatever it keeps.
        const json::Value root = json::parse(text);
        read(DataNode(root, name), problems);
    } catch (const json::ParseError& e) {
        report(data, name + ": " + e.what());
        return false;
    } catch (const DataError& e) {
        // A reader that throws contributes its one problem here, after those it may have
        // collected, and all are reported together below.
        problems.push_back(e);
    }
    for (const DataError& e : problems)
        report(data, e.what());
    return problems.empty();
}

} // namespace

// The line and column are not part of the text; a caller that wants them takes them from the
// fields.
std::string LevelProblem::message() const { return file + ": " + (path.empty() ? "" : path + ": ") + problem; }

// The pointer leads into enemyKinds, so it holds only as long as that vector is neither changed
// nor destroyed. An unknown name gives null.
const EnemyKind* GameData::enemyKind(std::string_view name) const {
    for (const EnemyKind& k : enemyKinds)
        if (k.name == name)
            return &k;
    return nullptr;
}

// Problems are returned, not logged; loadGameData does the logging for its own call.
LevelsFile readLevelsFile(const std::filesystem::path& file, const GameData& game) {
    LevelsFile out;
    const std::string name = file.string();
    std::string text, problem;
    if (!readText(file, text, problem)) {
        out.problems.push_back({name, {}, problem});
        return out;
    }
    // Declared outside the try block because readLevels still works on nodes pointing into it
    // afterwards.
    json::Value root;
    try {
        root = json::parse(text);
    } catch (const json::ParseError& e) {
        out.problems.push_back({name, {}, e.what(), e.line(), e.column()});
        return out;
    }
    std::vector<DataError> problems;
    out.levels =
        readLevels(DataNode(root, name), game.modes, game.environments, game.enemyKinds, problems, &game.levels);
    for (const DataError& e : problems) {
        // A DataError knows only the path of its value, so the text is searched for that path to
        // get a line and column.
        const std::optional<TextPlace> place = placeOfPath(text, e.path());
        out.problems.push_back({e.file(), e.path(), e.problem(), place ? place->line : 0, place ? place->column : 0});
    }
    // readLevels carries on after a problem, so what it returned may be incomplete and is dropped.
    if (!out.problems.empty())
        out.levels.clear();
    return out;
}

GameData loadGameData(const std::filesystem::path& dataDir, const std::filesystem::path& levelsFile) {
    GameData data;
    // A reader that throws never reaches its assignment, so that part of data keeps its defaults
    // and the next file is still read. One run thus reports the problems of all five.
    readFile(dataDir, "modes.json", data, [&](const DataNode& root, auto&) { data.modes = readModes(root); });
    readFile(dataDir, "vehicles.json", data, [&](const DataNode& root, auto&) { data.vehicles = readVehicles(root); });
    readFile(dataDir, "enemies.json", data,
             [&](const DataNode& root, auto&) { data.enemyKinds = readEnemyKinds(root); });
    readFile(dataDir, "environments.json", data,
             [&](const DataNode& root, auto&) { data.environments = readEnvironments(root); });
    // This file comes last because its checks need the modes, environments and enemy kinds read
    // above.
    readFile(dataDir, "levels.json", data, [&](const DataNode& root, std::vector<DataError>& problems) {
        std::vector<LevelDef> levels = readLevels(root, data.modes, data.environments, data.enemyKinds, problems);
        if (problems.empty())
            data.levels = std::move(levels);
    });
    if (levelsFile.empty())
        return data;
    // Must run while data.levels still holds the shipped levels, which fill the gaps a player's
    // level may leave.
    LevelsFile custom = readLevelsFile(levelsFile, data);
    for (const LevelProblem& p : custom.problems)
        report(data, p.message());
    if (!custom.problems.empty()) {
        // The shipped levels go too, so a faulty levels file cannot pass unnoticed as a normal
        // game.
        data.levels.clear();
        return data;
    }
    // Hashed under a fixed name and not its path, so the same levels give the same fingerprint
    // wherever the file lies.
    if (std::string text, problem; readText(levelsFile, text, problem))
        fingerprint(data, "levels file", text);
    log::info("level data: playing the " + std::to_string(custom.levels.size()) + " levels of " + levelsFile.string());
    // A file of 3 levels replaces indices 0 to 2 and leaves the rest. The second bound matters
    // when the shipped levels failed to load and the list is empty.
    for (std::size_t i = 0; i < custom.levels.size() && i < data.levels.size(); ++i)
        data.levels[i] = std::move(custom.levels[i]);
    return data;
}

std::uint64_t simulationHash(const GameData& data) {
    std::uint8_t code[8];
    const std::uint64_t c = replay::simulationCodeHash();
    // Shifting out the lowest byte first gives the same byte sequence, and so the same hash, on
    // machines of either byte order.
    for (int i = 0; i < 8; ++i)
        code[i] = static_cast<std::uint8_t>(c >> (8 * i));
    return replay::fnv1a(code, data.fingerprint);
}

const GameData& gameData(const std::filesystem::path& assetsDir, const std::filesystem::path& levelsFile) {
    // Adding to a std::map does not move its elements, so references handed out earlier stay
    // valid. A set with errors is kept as well, so its files are not read again.
    static std::map<std::pair<std::filesystem::path, std::filesystem::path>, GameData> loaded;
    const auto key = std::make_pair(assetsDir, levelsFile);
    auto it = loaded.find(key);
    if (it == loaded.end())
        it = loaded.emplace(key, loadGameData(assetsDir / "data", levelsFile)).first;
    return it->second;
}

} // namespace wp::content
