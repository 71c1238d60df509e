// The progress store: an SQLite table of key/value rows behind an in-memory copy, with recovery
// from a damaged store file.
#include "platform/store.h"

#include "platform/log.h"
#include "platform/store/store_files.h"

#include <sqlite3.h>

#include <stdexcept>

namespace wp {
namespace {

namespace fs = std::filesystem;

// Written to user_version when the table is created; any other version is not our store.
constexpr int schemaVersion = 1;

// A failure to open the store; `damaged` when the file itself is at fault rather than a passing
// condition (busy, out of memory).
struct OpenFailure : std::runtime_error {
    OpenFailure(const std::string& reason, bool damaged) : std::runtime_error(reason), damaged(damaged) {}
    bool damaged;
};

bool transient(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

[[noreturn]] void fail(sqlite3* db, int code) {
    throw OpenFailure(db ? sqlite3_errmsg(db) : sqlite3_errstr(code), !transient(code));
}

void exec(sqlite3* db, const char* sql) {
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        fail(db, rc);
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        rc != SQLITE_OK)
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

// sqlite3_bind_text binds NULL for a null pointer, which an empty string_view may carry.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

bool present(const fs::path& file) {
    std::error_code ignored;
    return fs::symlink_status(file, ignored).type() != fs::file_type::not_found;
}

void ensureRegularFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular)
        throw OpenFailure("not a regular file", true);
}

} // namespace

void Store::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void Store::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Store::Store(const fs::path& file) {
    const bool existed = present(file);
    try {
        open(file);
        return;
    } catch (const OpenFailure& failure) {
        close();
        if (!failure.damaged || !existed) {
            log::error("progress store: cannot open " + file.string() + " (" + failure.what() +
                       "); keeping progress in memory for this run");
            openInMemory();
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
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw); // a failed open still hands out a handle to close
    if (rc != SQLITE_OK)
        fail(raw, rc);

    // Only reads until the file is known to be ours, so a file moved aside keeps its bytes. The
    // first one reads the header: a file that is not a database fails here.
    if (const std::string check = queryText(raw, "PRAGMA quick_check"); check != "ok")
        throw OpenFailure(check, true);
    const int version = std::stoi(queryText(raw, "PRAGMA user_version"));
    const bool fresh = version == 0 && queryText(raw, "SELECT count(*) FROM sqlite_schema") == "0";
    if (!fresh && version != schemaVersion)
        throw OpenFailure("not a progress store (schema version " + std::to_string(version) + ")", true);

    exec(raw, "PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL writes each commit to the WAL before returning: a killed process loses
    // nothing, and no fsync stalls the main thread.
    exec(raw, "PRAGMA synchronous=NORMAL");
    if (fresh) {
        const std::string create = "BEGIN;"
                                   "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                   "PRAGMA user_version = " + std::to_string(schemaVersion) + ";"
                                   "COMMIT";
        exec(raw, create.c_str());
    }

    std::unique_ptr<sqlite3_stmt, Finalize> all(prepare(raw, "SELECT key, value FROM entries"));
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(all.get())) == SQLITE_ROW) {
        // Integers and texts are ours; anything else was written by someone else and reads as missing.
        switch (sqlite3_column_type(all.get(), 1)) {
        case SQLITE_INTEGER:
            values.insert_or_assign(columnText(all.get(), 0), Value(sqlite3_column_int(all.get(), 1)));
            break;
        case SQLITE_TEXT:
            values.insert_or_assign(columnText(all.get(), 0), Value(columnText(all.get(), 1)));
            break;
        default:
            break;
        }
    }
    if (step != SQLITE_DONE)
        fail(raw, step);

    upsert.reset(prepare(raw, "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    removeAll.reset(prepare(raw, "DELETE FROM entries"));
}

void Store::openInMemory() { open(":memory:"); }

void Store::close() {
    upsert.reset();
    removeAll.reset();
    db.reset();
    values.clear();
}

std::int32_t Store::getInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end())
        return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string Store::getString(std::string_view key) const {
    const auto it = values.find(key);
    if (it == values.end())
        return {};
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

std::optional<Store::StoredValue> Store::lookup(std::string_view key) const {
    const auto it = values.find(key);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

void Store::setInt(std::string_view key, std::int32_t value) { write(key, Value(value)); }

void Store::setString(std::string_view key, std::string_view value) { write(key, Value(std::string(value))); }

void Store::write(std::string_view key, Value value) {
    sqlite3_stmt* statement = upsert.get();
    bindText(statement, 1, key);
    if (const auto* number = std::get_if<std::int32_t>(&value))
        sqlite3_bind_int(statement, 2, *number);
    else
        bindText(statement, 2, std::get<std::string>(value));
    if (const int rc = sqlite3_step(statement); rc != SQLITE_DONE)
        log::error("progress store: cannot save \"" + std::string(key) + "\" (" + sqlite3_errmsg(db.get()) + ")");
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);

    if (const auto it = values.find(key); it != values.end())
        it->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
}

void Store::deleteAll() {
    if (sqlite3_step(removeAll.get()) != SQLITE_DONE)
        log::error(std::string("progress store: cannot delete all keys (") + sqlite3_errmsg(db.get()) + ")");
    sqlite3_reset(removeAll.get());
    values.clear();
}

} // namespace wp
