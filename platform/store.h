// The progress store: the game's persistent map from text keys to 32-bit integers and texts,
// kept in an SQLite file in the data folder and read from an in-memory copy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace wp {

// One key holds one value, an integer or a text; writing either kind replaces the key. Keys are
// case-sensitive. Reads come from a copy loaded at open; every write goes to the file before the
// call returns, so it survives the process being killed right after (WAL journal, synchronous
// NORMAL: a power cut may lose the last writes, never the file's consistency).
//
// A store file that is damaged (SQLite reports it corrupt or not a database, or it is another
// schema or not a plain file) is logged as an error and moved aside as "<file>.corrupt-N" (N from
// 1, never an existing name), and a fresh store starts in its place. A file that cannot be
// written (I/O error, full disk, read-only file or folder, locked by another process) or that a
// newer version of the game wrote is kept as it is: after an error in the log the store lives in
// memory for the run, starting from the file's progress when it can still be read. Failed writes
// are logged; the value still reads back for the rest of the run. Integers that another tool
// stored beyond 32 bits read as the nearest 32-bit value, after a line in the log.
class Store {
public:
    // Name of the store file in the data folder.
    static constexpr std::string_view fileName = "progress.sqlite";

    // Opens or creates the store at `file` (usually dataFolder / fileName).
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The integer under `key`, or `defaultValue` when the key is missing or holds a text.
    [[nodiscard]] std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void setInt(std::string_view key, std::int32_t value);

    // The text under `key`, or "" when the key is missing or holds an integer.
    [[nodiscard]] std::string getString(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);

    // The value under `key` as stored, or nothing when the key is missing.
    using StoredValue = std::variant<std::int32_t, std::string>;
    [[nodiscard]] std::optional<StoredValue> lookup(std::string_view key) const;

    // Removes every key.
    void deleteAll();

    // True for the names of files in the data folder that belong to the store: the database
    // (fileName), its "-wal", "-shm" and "-journal" siblings, and the files moved aside
    // ("progress.sqlite.corrupt-2", "progress.sqlite.corrupt-2-wal", ...).
    [[nodiscard]] static bool ownsFile(std::string_view name);

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Value = StoredValue;
    using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    void open(const std::filesystem::path& file);
    void openInMemory();
    // After `file` could not be opened for `reason`: the run keeps progress in memory, starting
    // from what the file holds when it is `readable` at all.
    void keepInMemory(const std::filesystem::path& file, const std::string& reason, bool readable);
    // The progress in `file`, read without writing anything; throws when it cannot be read.
    static Values readProgress(const std::filesystem::path& file);
    static Values readEntries(sqlite3* db);
    void close();
    void write(std::string_view key, Value value);

    std::unique_ptr<sqlite3, CloseDatabase> db;
    std::unique_ptr<sqlite3_stmt, Finalize> upsert;
    std::unique_ptr<sqlite3_stmt, Finalize> removeAll;
    Values values;
};

} // namespace wp
