// The progress store: the game's persistent map from text keys to 32-bit integers and texts,
// kept in an SQLite file in the data folder and read from an in-memory copy.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;

namespace wp {
namespace progress {
struct Change;
struct LockWaits;
class Writer;
} // namespace progress

// One key holds one value, an integer or a text; writing either kind replaces the key. Keys are
// case-sensitive. Reads come from a copy loaded at open, and every write changes that copy at
// once. Saving is the store's writer thread's: it saves the writes in the order they were made,
// each group of transaction() in one SQLite transaction, so a group lands whole or not at all,
// after a restart too. No call waits on the disk or on another connection's lock (opening the
// file may, up to 1 s). A save that fails (full disk, I/O error, another program holding the write
// lock) is logged once and retried, with waits growing to 1 s, until it lands or the store closes;
// the values still read back for the rest of the run. On close the store waits up to 3 s for the
// writes still queued (not while saves fail for anything but a lock), then logs how many it could
// not save.
//
// Completed: a write is completed once savedThrough() has reached the number lastWrite() gave
// right after it (waitUntilSaved() waits for that). A completed write is committed to the file's
// write-ahead log and survives the process being killed at any moment after (WAL journal,
// synchronous NORMAL: a power cut may lose the last writes, never the file's consistency). A store
// kept in memory for the run (below) completes its writes in memory only.
//
// A store file that is damaged (SQLite reports it corrupt or not a database, or it is another
// schema or not a plain file) is logged as an error and moved aside as "<file>.corrupt-N" (N from
// 1, never an existing name), and a fresh store starts in its place. A file that cannot be
// written (I/O error, full disk, read-only file or folder, locked by another process) or that a
// newer version of the game wrote is kept as it is: after an error in the log the store lives in
// memory for the run, starting from the file's progress when it can still be read (the writes
// waiting in its write-ahead log included, even when the folder is read-only). Integers that
// another tool stored beyond 32 bits read as the nearest 32-bit value, after a line in the log.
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

    // Runs `writes` (calls of setInt, setString and deleteAll on this store) as one group: its
    // writes read back at once and are saved together or not at all.
    void transaction(const std::function<void()>& writes);
    // The same for the writes made while it lives (groups inside groups join the outermost).
    class Group {
    public:
        explicit Group(Store& store);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        Store& store_;
    };

    // The number of the last write or group handed to the writer (0: none yet), and the number
    // through which every write is completed.
    [[nodiscard]] std::uint64_t lastWrite() const { return lastWrite_; }
    [[nodiscard]] std::uint64_t savedThrough() const;
    // Blocks until every write so far is completed or `timeout` passes; true when completed.
    // For shutdown and tests: a frame never calls it.
    bool waitUntilSaved(std::chrono::milliseconds timeout) const;

    // How often the thread that opened the store, and the writer thread, waited for another
    // connection's lock since the store opened.
    struct LockWaitCounts {
        std::uint64_t byOpener = 0;
        std::uint64_t byWriter = 0;
    };
    [[nodiscard]] LockWaitCounts lockWaits() const;

    // Moves the writer's lines (failed and retried saves) into the log; the engine calls it every
    // frame, and every write does.
    void reportSaves();

    // True for the names of files in the data folder that belong to the store: the database
    // (fileName), its "-wal", "-shm" and "-journal" siblings, and the files moved aside
    // ("progress.sqlite.corrupt-2", "progress.sqlite.corrupt-2-wal", ...).
    [[nodiscard]] static bool ownsFile(std::string_view name);

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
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
    // The progress in `file`, read without writing anything beside it; throws when it cannot be read.
    static Values readProgress(const std::filesystem::path& file);
    static Values readEntries(sqlite3* db);
    void close();
    void write(std::string_view key, Value value);
    void queue(progress::Change change);

    std::unique_ptr<progress::LockWaits> lockWaits_;
    std::unique_ptr<sqlite3, CloseDatabase> db_; // while opening; then the writer's
    std::unique_ptr<progress::Writer> writer_;
    Values values_;
    int groupDepth_ = 0;
    std::vector<progress::Change> group_;
    std::uint64_t lastWrite_ = 0;
};

} // namespace wp
