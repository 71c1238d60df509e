// The progress store's writer thread: saves queued groups of changes to the SQLite file in the
// order they were made, each in one transaction, retrying a save that fails. Internal to
// platform/store.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace wp::progress {

struct Change {
    enum class Kind { set, removeAll } kind;
    std::string key;
    std::variant<std::int32_t, std::string> value;
};

// Counts the waits for another connection's lock, by the thread that opened the store and by
// the writer thread. Its address is given to SQLite's busy handler.
struct LockWaits {
    std::thread::id opener = std::this_thread::get_id();
    std::atomic<std::uint64_t> byOpener = 0;
    std::atomic<std::uint64_t> byWriter = 0;
};

// SQLite's busy handler for the store's connections: counts the wait and sleeps a little; gives
// up after about 1 s on the opening thread (the open fails, as locked) and after about 50 ms on
// the writer (whose save is then retried later).
int waitForLock(void* lockWaits, int tries);

class Writer {
public:
    // Takes `db` (ready, with the table) and saves through it on its own thread.
    Writer(sqlite3* db, LockWaits& waits);
    // Closes, then closes the connection.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    static constexpr std::chrono::milliseconds closeWait{3000};

    // Queues one group; returns its number (1, 2, ...).
    std::uint64_t submit(std::vector<Change> group);
    // Every group up to this number is committed to the file.
    [[nodiscard]] std::uint64_t savedThrough() const { return saved_.load(std::memory_order_acquire); }
    // Blocks until group `number` is saved or `timeout` passes; true when it is saved.
    bool waitUntilSaved(std::uint64_t number, std::chrono::milliseconds timeout);
    // Waits up to closeWait for the changes still queued (not while saves fail for anything but
    // a lock), then stops the thread (once).
    void close();
    // Lines for the log from the writer thread since the last call (the log is the main thread's).
    struct Message {
        bool error;
        std::string text;
    };
    [[nodiscard]] std::vector<Message> takeMessages();

private:
    struct Group {
        std::uint64_t number;
        std::vector<Change> changes;
    };
    void run();
    // Saves `groups` in one transaction; empty on success, else SQLite's reason.
    std::string save(const std::vector<Group>& groups);
    void note(bool error, std::string text);

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    int lastError_ = 0; // SQLite's code for the last failed save

    mutable std::mutex mutex_;
    std::condition_variable changed_; // a group queued or saved, or stopping
    std::deque<Group> queue_;
    std::vector<Message> messages_;
    std::uint64_t submitted_ = 0;
    bool stopping_ = false;
    bool failing_ = false; // the last save failed, and not for a lock
    std::atomic<std::uint64_t> saved_ = 0;
    std::thread thread_; // started once the rest is ready
};

} // namespace wp::progress
