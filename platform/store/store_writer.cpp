// The progress store's writer thread.
#include "platform/store/store_writer.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace wp::progress {
namespace {

// Saves queued groups of changes to SQLite on a background thread, so that submitting does not
// wait for the disk. submit() numbers and queues a group; run() takes the whole queue, lets save()
// write it in one transaction, and repeats with growing pauses until that succeeds or the writer
// stops. The queue, messages and flags are guarded by mutex_, while the statements and lastError_
// belong to the writer thread until it is joined.
constexpr auto lockPoll = std::chrono::milliseconds(5);
constexpr int openerTries = 200; // about 1 s
constexpr int writerTries = 10;  // about 50 ms, then the save is retried
constexpr auto firstRetry = std::chrono::milliseconds(20);
constexpr auto longestRetry = std::chrono::milliseconds(1000);
constexpr auto quietLockWait = std::chrono::seconds(1);

// sqlite3_bind_text binds NULL for a null pointer, which an empty string may carry.
int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must live until
    // step() has cleared the bindings.
    return sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
}

int step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

} // namespace

// SQLite calls this on the thread that met the lock, so the thread id picks the limit. tries
// starts at 0: the writer sleeps on calls 0 to 9, and call 10 returns 0, which ends the wait.
int waitForLock(void* context, int tries) {
    auto* waits = static_cast<LockWaits*>(context);
    const bool opener = std::this_thread::get_id() == waits->opener;
    (opener ? waits->byOpener : waits->byWriter).fetch_add(1, std::memory_order_relaxed);
    if (tries >= (opener ? openerTries : writerTries))
        return 0;
    std::this_thread::sleep_for(lockPoll);
    return 1;
}

Writer::Writer(sqlite3* db, LockWaits& waits) : db_(db) {
    // The handler keeps the address of waits, which must therefore outlive the connection.
    sqlite3_busy_handler(db_, waitForLock, &waits);
    thread_ = std::thread([this] { run(); });
}

Writer::~Writer() {
    // The thread must be joined before its statements are finalized, and those go before their
    // connection.
    close();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(removeAll_);
    sqlite3_close_v2(db_);
}

void Writer::close() {
    if (!thread_.joinable())
        return;
    {
        std::unique_lock lock(mutex_);
        // A lock may be let go in time; a full disk or an I/O error is not waited for.
        changed_.wait_for(lock, closeWait, [this] { return saved_.load() == submitted_ || failing_; });
        // Ends run() once the queue is empty or a save fails. The lock is dropped before the join
        // because the thread needs it to finish.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::uint64_t Writer::submit(std::vector<Change> group) {
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex_);
        // Numbering and queueing under one lock keeps the queue in number order, which run()
        // relies on when it reports the last number as saved.
        number = ++submitted_;
        queue_.push_back({number, std::move(group)});
    }
    changed_.notify_all();
    return number;
}

bool Writer::waitUntilSaved(std::uint64_t number, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // One commit can move saved_ from 3 to 7, so a wait for 5 must accept later numbers.
    return changed_.wait_for(lock, timeout, [&] { return saved_.load() >= number; });
}

std::vector<Writer::Message> Writer::takeMessages() {
    const std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
}

// Takes mutex_ itself, so the caller must not hold it.
void Writer::note(bool error, std::string text) {
    const std::lock_guard lock(mutex_);
    messages_.push_back({error, std::move(text)});
}

void Writer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping with nothing left
        // Everything queued so far goes in one transaction: order kept, each group whole.
        std::vector<Group> groups(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
        // The moved-from groups are still in the deque and would be taken again. Unlocking next
        // keeps submit() from waiting for the disk.
        queue_.clear();
        lock.unlock();
        auto retryAfter = firstRetry;
        const auto started = std::chrono::steady_clock::now();
        bool logged = false;
        for (int attempt = 1;; ++attempt) {
            const std::string failure = save(groups);
            if (failure.empty()) {
                if (logged)
                    note(false,
                         "progress store: saved the waiting progress after " + std::to_string(attempt) + " tries");
                break;
            }
            // A lock held for a moment is no news; a lock held on, or any other failure, is.
            const int primary = lastError_ & 0xff;
            const bool locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
            {
                const std::lock_guard guard(mutex_);
                failing_ = !locked;
            }
            changed_.notify_all();
            if (!logged && (!locked || std::chrono::steady_clock::now() - started >= quietLockWait)) {
                const std::string& key = groups.front().changes.front().key;
                std::string message = "progress store: cannot save ";
                message += key.empty() ? std::string("the deletion") : "\"" + key + "\"";
                message += " (" + failure + "); it stays in memory and the save is retried";
                note(true, std::move(message));
                logged = true;
            }
            lock.lock();
            // A pause that stopping_ cuts short; groups submitted meanwhile stay in queue_ for a
            // later transaction.
            if (changed_.wait_for(lock, retryAfter, [this] { return stopping_; })) {
                std::size_t lost = 0;
                for (const Group& g : groups)
                    lost += g.changes.size();
                for (const Group& g : queue_)
                    lost += g.changes.size();
                messages_.push_back({true, "progress store: closed with " + std::to_string(lost) +
                                               " changes unsaved (" + failure + ")"});
                return;
            }
            lock.unlock();
            // The pauses run 20, 40, 80, 160, 320, 640 and then 1000 ms.
            retryAfter = std::min(retryAfter * 2, std::chrono::duration_cast<std::chrono::milliseconds>(longestRetry));
        }
        // The saved changes are let go before anyone hears they are saved.
        const std::uint64_t through = groups.back().number;
        groups = {};
        lock.lock();
        failing_ = false;
        // Changed under the mutex so that a waiter cannot miss it between its test and its sleep.
        saved_.store(through, std::memory_order_release);
        changed_.notify_all();
    }
}

std::string Writer::save(const std::vector<Group>& groups) {
    // A failed prepare leaves the pointer null, so the next attempt prepares again; a good
    // statement is reused.
    if (!upsert_ && sqlite3_prepare_v3(db_,
                                       "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                       -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errcode(db_);
        return sqlite3_errmsg(db_);
    }
    if (!removeAll_ && sqlite3_prepare_v3(db_, "DELETE FROM entries", -1, SQLITE_PREPARE_PERSISTENT, &removeAll_,
                                          nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errcode(db_);
        return sqlite3_errmsg(db_);
    }
    // IMMEDIATE takes the write lock now, so a competing writer shows up before a change has been
    // applied.
    if (const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        lastError_ = rc;
        return sqlite3_errmsg(db_);
    }
    int rc = SQLITE_DONE;
    for (const Group& group : groups)
        for (const Change& change : group.changes) {
            // Leaves the inner loop only; later groups stop here at their first change too.
            if (rc != SQLITE_DONE)
                break;
            if (change.kind == Change::Kind::removeAll) {
                // Order matters: set a, remove all, set b leaves just b.
                rc = step(removeAll_);
                continue;
            }
            bindText(upsert_, 1, change.key);
            if (const auto* number = std::get_if<std::int32_t>(&change.value))
                sqlite3_bind_int(upsert_, 2, *number);
            else
                bindText(upsert_, 2, std::get<std::string>(change.value));
            rc = step(upsert_);
        }
    if (rc == SQLITE_DONE && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return {};
    // Reason and code are read before ROLLBACK, which would overwrite them.
    std::string reason = sqlite3_errmsg(db_);
    const int code = sqlite3_extended_errcode(db_);
    // Some errors make SQLite roll back by itself; autocommit is then on again and nothing is left
    // to undo.
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    lastError_ = code;
    return reason;
}

} // namespace wp::progress
