// The progress store: an SQLite table of key/value rows behind an in-memory copy, with recovery
// from a damaged store file.
#include "platform/store.h"

#include "platform/log.h"
#include "platform/store/store_files.h"
#include "platform/store/store_writer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>

namespace wp {
namespace {

namespace fs = std::filesystem;

// Written to user_version when the table is created; a higher version is a newer game's store,
// any other one is not our store.
constexpr int schemaVersion = 1;

// Why a store file cannot be used.
enum class Fault {
    damaged,     // SQLite reports it corrupt or not a database, or it is not our store: move it aside
    newer,       // written by a newer version of the game: keep it, do not touch it
    unavailable, // the disk, the folder or another process is at fault (I/O error, full, read-only, locked)
};

struct OpenFailure : std::runtime_error {
    OpenFailure(const std::string& reason, Fault fault, int code = SQLITE_OK)
        : std::runtime_error(reason), fault(fault), code(code) {}
    Fault fault;
    int code; // the SQLite result code, when SQLite gave one
};

Fault faultOf(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Fault::damaged : Fault::unavailable;
}

bool locked(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

[[noreturn]] void fail(sqlite3* db, int code) {
    throw OpenFailure(db ? sqlite3_errmsg(db) : sqlite3_errstr(code), faultOf(code), code);
}

void exec(sqlite3* db, const char* sql) {
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        fail(db, rc);
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr); rc != SQLITE_OK)
        fail(db, rc);
    return statement;
}

// The first column of the first row of a one-row query, as text.
std::string queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string result;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW)
        fail(db, rc);
    return result;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

bool present(const fs::path& file) {
    std::error_code ignored;
    return fs::symlink_status(file, ignored).type() != fs::file_type::not_found;
}

// True when `file` and the journals SQLite would read with it hold nothing (none there, or no
// bytes): the store is new, and there is nothing to check yet.
bool holdsNothing(const fs::path& file) {
    for (const char* sibling : {"", "-wal", "-journal"}) {
        std::error_code ec;
        const fs::path path = fs::path(file) += sibling;
        const fs::file_status status = fs::symlink_status(path, ec);
        if (status.type() == fs::file_type::not_found)
            continue;
        if (status.type() != fs::file_type::regular || fs::file_size(path, ec) != 0 || ec)
            return false;
    }
    return true;
}

void ensureRegularFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular)
        throw OpenFailure("not a regular file", Fault::damaged);
}

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Opens a connection whose waits for another connection's lock count in `waits`.
sqlite3* openConnection(const std::string& name, int flags, progress::LockWaits& waits) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close_v2(raw); // a failed open still hands out a handle to close
        throw OpenFailure(reason, faultOf(rc), rc);
    }
    sqlite3_busy_handler(raw, progress::waitForLock, &waits);
    return raw;
}

// `file` as an SQLite URI ("file:/data/progress.sqlite"), for URI parameters.
std::string fileUri(const fs::path& file) {
    std::string uri = "file:";
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    for (const char c : (ec ? file : absolute).string()) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

// Checks that the open database `db` is a progress store this game can use; returns true when
// it is still empty (a new file).
bool checkOurs(sqlite3* db) {
    // The first read reads the header: a file that is not a database fails here.
    if (const std::string check = queryText(db, "PRAGMA quick_check"); check != "ok")
        throw OpenFailure(check, Fault::damaged);
    const int version = std::stoi(queryText(db, "PRAGMA user_version"));
    if (version > schemaVersion)
        throw OpenFailure("schema version " + std::to_string(version), Fault::newer);
    const bool fresh = version == 0 && queryText(db, "SELECT count(*) FROM sqlite_schema") == "0";
    if (!fresh && version != schemaVersion)
        throw OpenFailure("not a progress store (schema version " + std::to_string(version) + ")", Fault::damaged);
    return fresh;
}

// The value of an integer column; one that does not fit 32 bits (written by another tool) reads
// as the nearest 32-bit value, after a line in the log.
std::int32_t columnInt32(sqlite3_stmt* statement, int column, std::string_view key) {
    const sqlite3_int64 stored = sqlite3_column_int64(statement, column);
    const sqlite3_int64 nearest = std::clamp<sqlite3_int64>(stored, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max());
    if (nearest != stored)
        log::error("progress store: \"" + std::string(key) + "\" holds " + std::to_string(stored) +
                   ", which does not fit 32 bits; reading it as " + std::to_string(nearest));
    return static_cast<std::int32_t>(nearest);
}

// Reads the progress of `file` and its write-ahead log `wal` from copies in a fresh folder of
// the temporary folder, so that the log's writes are merged without writing beside the originals.
template <typename Read>
auto readCopy(const fs::path& file, const fs::path& wal, const Read& read) {
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "wreckpark-store-XXXXXX").string();
    if (ec || !::mkdtemp(folder.data()))
        throw OpenFailure("no temporary folder to read a copy in", Fault::unavailable);
    const fs::path copy = fs::path(folder) / file.filename();
    struct Remove {
        fs::path folder;
        ~Remove() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } removeAfter{folder};
    fs::copy_file(file, copy, ec);
    if (!ec)
        fs::copy_file(wal, fs::path(copy) += "-wal", ec);
    if (ec)
        throw OpenFailure("cannot copy it to read it (" + ec.message() + ")", Fault::unavailable);
    // Read-write, so that the log's writes are merged into the copy.
    return read(copy.string(), 0, SQLITE_OPEN_READWRITE);
}

} // namespace

void Store::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

Store::Store(const fs::path& file) : lockWaits_(std::make_unique<progress::LockWaits>()) {
    const bool existed = present(file);
    try {
        open(file);
        return;
    } catch (const OpenFailure& failure) {
        close();
        if (failure.fault == Fault::newer) {
            log::error("progress store: " + file.string() + " is newer than this game (" + failure.what() +
                       "); kept the file as it is; keeping progress in memory for this run");
            openInMemory();
            return;
        }
        if (!existed) {
            log::error("progress store: cannot open " + file.string() + " (" + failure.what() +
                       "); keeping progress in memory for this run");
            openInMemory();
            return;
        }
        if (failure.fault == Fault::unavailable) {
            keepInMemory(file, failure.what(), !locked(failure.code));
            return;
        }
        fs::path movedTo;
        try {
            movedTo = store::moveAside(file);
        } catch (const fs::filesystem_error& error) {
            log::error("progress store: " + file.string() + " is damaged (" + failure.what() +
                       ") and cannot be moved aside (" + error.code().message() +
                       "); keeping progress in memory for this run");
            openInMemory();
            return;
        }
        log::error("progress store: " + file.string() + " is damaged (" + failure.what() + "); moved it to " +
                   movedTo.string() + " and started a fresh store");
    }
    try {
        open(file);
    } catch (const OpenFailure& failure) {
        close();
        log::error("progress store: cannot create " + file.string() + " (" + failure.what() +
                   "); keeping progress in memory for this run");
        openInMemory();
    }
}

Store::~Store() { close(); }

void Store::open(const fs::path& file) {
    ensureRegularFile(file);
    const bool empty = holdsNothing(file);
    sqlite3* raw = openConnection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, *lockWaits_);
    db_.reset(raw);
    // SQLite quietly opens a file it may not write read-only; every write would then fail.
    if (sqlite3_db_readonly(raw, "main") == 1)
        throw OpenFailure("the file is read-only", Fault::unavailable);

    // Only reads until the file is known to be ours, so a file moved aside keeps its bytes.
    const bool fresh = empty || checkOurs(raw);
    exec(raw, "PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL writes each commit to the WAL before returning: a killed process loses
    // nothing, and no fsync stalls the main thread.
    exec(raw, "PRAGMA synchronous=NORMAL");
    if (fresh) {
        const std::string create = "BEGIN;"
                                   "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                   "PRAGMA user_version = " +
                                   std::to_string(schemaVersion) +
                                   ";"
                                   "COMMIT";
        exec(raw, create.c_str());
    }
    values_ = readEntries(raw);
    writer_ = std::make_unique<progress::Writer>(db_.release(), *lockWaits_);
}

Store::Values Store::readEntries(sqlite3* db) {
    Values entries;
    std::unique_ptr<sqlite3_stmt, Finalize> all(prepare(db, "SELECT key, value FROM entries"));
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(all.get())) == SQLITE_ROW) {
        // Integers and texts are ours; anything else was written by someone else and reads as missing.
        std::string key = columnText(all.get(), 0);
        switch (sqlite3_column_type(all.get(), 1)) {
        case SQLITE_INTEGER: entries.insert_or_assign(key, Value(columnInt32(all.get(), 1, key))); break;
        case SQLITE_TEXT: entries.insert_or_assign(std::move(key), Value(columnText(all.get(), 1))); break;
        default: break;
        }
    }
    if (step != SQLITE_DONE)
        fail(db, step);
    return entries;
}

void Store::keepInMemory(const fs::path& file, const std::string& reason, bool readable) {
    // The file stays as it is. What it holds is still the player's progress, so read it when the
    // file can be read at all.
    Values progress;
    std::string readFailure = "locked";
    if (readable) {
        try {
            progress = readProgress(file);
            readFailure.clear();
        } catch (const OpenFailure& failure) {
            readFailure = failure.what();
        }
    }
    log::error("progress store: cannot write to " + file.string() + " (" + reason + "); kept the file as it is" +
               (readFailure.empty() ? " and read its progress" : ", unread (" + readFailure + ")") +
               "; keeping progress in memory for this run");
    openInMemory();
    values_ = std::move(progress);
}

Store::Values Store::readProgress(const fs::path& file) {
    progress::LockWaits waits;
    const auto read = [&waits](const std::string& name, int flags, int mode = SQLITE_OPEN_READONLY) {
        std::unique_ptr<sqlite3, CloseDatabase> reader(openConnection(name, mode | flags, waits));
        return checkOurs(reader.get()) ? Values() : readEntries(reader.get());
    };
    try {
        return read(file.string(), 0);
    } catch (const OpenFailure&) {
        // A read needs the WAL index beside the file, which a full disk or a read-only folder may
        // not allow. Without a WAL of unmerged writes (none, empty, or not a file at all), the
        // file alone holds all the progress: read it as an unchanging file, which needs nothing
        // beside it. With one, read a copy of both in a folder of its own.
        std::error_code ec;
        const fs::path wal = fs::path(file) += "-wal";
        if (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) == 0 || ec)
            return read(fileUri(file) + "?immutable=1", SQLITE_OPEN_URI);
        return readCopy(file, wal, read);
    }
}

void Store::openInMemory() { open(":memory:"); }

void Store::close() {
    if (writer_) {
        writer_->close();
        reportSaves();
        writer_.reset();
    }
    db_.reset();
    values_.clear();
}

std::int32_t Store::getInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string Store::getString(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return {};
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

std::optional<Store::StoredValue> Store::lookup(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void Store::setInt(std::string_view key, std::int32_t value) { write(key, Value(value)); }

void Store::setString(std::string_view key, std::string_view value) { write(key, Value(std::string(value))); }

void Store::write(std::string_view key, Value value) {
    queue({progress::Change::Kind::set, std::string(key), value});
    if (const auto it = values_.find(key); it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

void Store::deleteAll() {
    queue({progress::Change::Kind::removeAll, {}, {}});
    values_.clear();
}

void Store::queue(progress::Change change) {
    if (groupDepth_ > 0) {
        group_.push_back(std::move(change));
        return;
    }
    lastWrite_ = writer_->submit({std::move(change)});
    reportSaves();
}

Store::Group::Group(Store& store) : store_(store) { ++store_.groupDepth_; }

// Hands the group over when the outermost one ends, even when its writes threw: the copy in
// memory already holds them.
Store::Group::~Group() {
    if (--store_.groupDepth_ == 0 && !store_.group_.empty()) {
        store_.lastWrite_ = store_.writer_->submit(std::exchange(store_.group_, {}));
        store_.reportSaves();
    }
}

void Store::transaction(const std::function<void()>& writes) {
    const Group group(*this);
    writes();
}

std::uint64_t Store::savedThrough() const { return writer_->savedThrough(); }

bool Store::waitUntilSaved(std::chrono::milliseconds timeout) const {
    return writer_->waitUntilSaved(lastWrite_, timeout);
}

Store::LockWaitCounts Store::lockWaits() const { return {lockWaits_->byOpener.load(), lockWaits_->byWriter.load()}; }

void Store::reportSaves() {
    if (!writer_)
        return;
    for (const progress::Writer::Message& message : writer_->takeMessages())
        message.error ? log::error(message.text) : log::info(message.text);
}

} // namespace wp
