// The progress store: defaults and types, case-sensitive keys, persistence, delete all, durability
// against a killed process, and recovery from damaged store files.
#include "platform/store.h"

#include "platform/log.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace wp {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// Opens in binary and truncates, so the file ends up holding exactly `content`, whatever was there
// before. The stream is a temporary, so it is flushed and closed before the function returns and a
// store may open the file straight after.
void writeFile(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

// GoogleTest builds a new fixture object for each test, so every test gets its own folder and
// store file, and nothing saved by one can be read by another.
class StoreTest : public ::testing::Test {
protected:
    // The log belongs to the whole process, not to the fixture. It is emptied here so that
    // errors() counts what the current test caused.
    void SetUp() override {
        log::setEcho(false);
        log::clear();
    }
    void TearDown() override { log::setEcho(true); }

    // Returns the texts of the error lines logged since the last log::clear(), oldest first; lines
    // of other levels are left out. The count is cumulative, so a second store in the same test
    // adds to it.
    static std::vector<std::string> errors() {
        std::vector<std::string> texts;
        for (const log::Line& line : log::lines())
            if (line.level == log::Level::error)
                texts.push_back(line.text);
        return texts;
    }

    test::TempDir dir_;
    // Must stay below dir_: members are initialised in declaration order, and this path is built
    // from the folder.
    const fs::path file_ = dir_ / Store::fileName;
};

// A key holds one type at a time. Reading it as the other type gives the caller's default, without
// converting the value and without logging an error.
TEST_F(StoreTest, MissingKeysAndKeysOfTheOtherTypeReadAsDefaults) {
    Store store(file_);
    EXPECT_EQ(store.getInt("TotalEarning"), 0);
    EXPECT_EQ(store.getInt("TotalEarning", 7), 7);
    EXPECT_EQ(store.getString("StartAppID"), "");

    store.setInt("Vehicle", 3);
    store.setString("FBVideo_ID", "123_456");
    EXPECT_EQ(store.getInt("Vehicle", 9), 3);
    EXPECT_EQ(store.getString("Vehicle"), "");
    EXPECT_EQ(store.getString("FBVideo_ID"), "123_456");
    // The text begins with digits, so a store that parsed it would return 123 here; the expected 9
    // is the default passed in.
    EXPECT_EQ(store.getInt("FBVideo_ID", 9), 9);
    EXPECT_TRUE(errors().empty());
}

// Both directions are tried, a number replaced by text under "a" and text replaced by a number
// under "b". The default of -1 tells a missing number from a leftover 5 and from a stored 0.
TEST_F(StoreTest, AWriteOfEitherTypeReplacesTheKey) {
    {
        Store store(file_);
        store.setInt("a", 5);
        store.setString("a", "five");
        store.setString("b", "six");
        store.setInt("b", 6);
        EXPECT_EQ(store.getInt("a", -1), -1);
        EXPECT_EQ(store.getString("a"), "five");
        EXPECT_EQ(store.getInt("b"), 6);
        EXPECT_EQ(store.getString("b"), "");
    }
    // The block above has destroyed the first store, so these reads come from the file. If the old
    // type were left on disk next to the new one, "a" would give 5 again here.
    Store reopened(file_);
    EXPECT_EQ(reopened.getInt("a", -1), -1);
    EXPECT_EQ(reopened.getString("a"), "five");
    EXPECT_EQ(reopened.getInt("b"), 6);
    EXPECT_EQ(reopened.getString("b"), "");
}

TEST_F(StoreTest, KeysAreCaseSensitive) {
    // The first three keys differ only in case. A store that folded case would keep one entry for
    // them, and all three would read 3, the last value written.
    const std::pair<const char*, int> keys[] = {{"Vehicle", 1},  {"vehicle", 2},  {"VEHICLE", 3},
                                                {"Vehicle1", 4}, {"freeCash", 5}, {"FreeCashAdds", 6}};
    {
        Store store(file_);
        for (const auto& [key, value] : keys)
            store.setInt(key, value);
    }
    Store reopened(file_);
    for (const auto& [key, value] : keys)
        EXPECT_EQ(reopened.getInt(key), value) << key;
}

TEST_F(StoreTest, ValuesSurviveReopeningUnchanged) {
    // The limits and -1 catch narrowing or a lost sign. The empty string is a valid key, and the
    // key with SQL in it must be stored as plain text, not run as part of a statement.
    const std::pair<std::string, std::int32_t> ints[] = {
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"minus one", -1},
        {"", 42},
        {"x'); DROP TABLE entries; --", 7},
    };
    // The strings with a NUL inside need their length spelled out: built from the literal alone,
    // "nul\0key" would stop after 3 characters instead of holding 7.
    const std::pair<std::string, std::string> texts[] = {
        {"empty", ""},
        {"labels", "低 中 高"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"quote", "it's \"quoted\"; DELETE FROM entries"},
    };
    {
        Store store(file_);
        for (const auto& [key, value] : ints)
            store.setInt(key, value);
        for (const auto& [key, value] : texts)
            store.setString(key, value);
    }
    Store reopened(file_);
    // The default of 99 is not among the stored numbers, so a key lost on the way to the file
    // cannot pass for a saved one.
    for (const auto& [key, value] : ints)
        EXPECT_EQ(reopened.getInt(key, 99), value) << key;
    for (const auto& [key, value] : texts)
        EXPECT_EQ(reopened.getString(key), value) << key;
    EXPECT_EQ(reopened.getInt("empty", 99), 99); // an empty text is still a text
    EXPECT_TRUE(errors().empty());
}

// Three stores use the file in turn: the first sees its own deletion at once, the second finds the
// deletion on disk and can still write, and the third reads that write back.
TEST_F(StoreTest, DeleteAllRemovesEveryKeyForGood) {
    {
        Store store(file_);
        store.setInt("TotalEarning", 500);
        store.setString("StartAppID", "app");
        store.deleteAll();
        EXPECT_EQ(store.getInt("TotalEarning"), 0);
        EXPECT_EQ(store.getString("StartAppID"), "");
    }
    {
        Store store(file_);
        EXPECT_EQ(store.getInt("TotalEarning"), 0);
        EXPECT_EQ(store.getString("StartAppID"), "");
        store.setInt("UnlockedLevel", 1);
    }
    EXPECT_EQ(Store(file_).getInt("UnlockedLevel"), 1);
}

TEST_F(StoreTest, ACompletedWriteSurvivesTheProcessBeingKilledRightAfter) {
    {
        // This store is closed before fork(). An open SQLite connection must not be carried into a
        // child process, and fork() copies only the calling thread, so each process opens a store
        // of its own.
        Store store(file_);
        store.setInt("TotalEarning", 100);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Store store(file_);
        store.setInt("Vehicle2", 1);
        store.setString("StartAppID", "from the child");
        store.setInt("TotalEarning", 250);
        // SIGKILL cannot be caught, so no destructor or exit handler of the child gets to finish
        // the saving. If the wait times out, the child ends through _exit(1) instead, which the
        // parent sees as a normal exit and reports. Either way the child does not return into the
        // test runner.
        if (store.waitUntilSaved(std::chrono::seconds(10)))
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // Waiting for the child also makes sure it is gone, along with its file locks, before the
    // parent opens the same file.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writes did not complete";
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    Store store(file_);
    // The parent saved 100 before the fork, so 250 shows that the child's overwrite arrived and
    // not just its new keys.
    EXPECT_EQ(store.getInt("TotalEarning"), 250);
    EXPECT_EQ(store.getInt("Vehicle2"), 1);
    EXPECT_EQ(store.getString("StartAppID"), "from the child");
    EXPECT_TRUE(errors().empty());
}

// 25 runs that save groups as fast as they can and are killed at a random moment: every group
// that the run saw completed is in the file after it, and each group is there whole.
TEST_F(StoreTest, CompletedGroupsSurviveKillsAtRandomMomentsWhole) {
    // The fixed seed repeats the same draws on every run of the test; the exact moment of each
    // kill still varies with scheduling.
    std::mt19937 random(20261226);
    for (int trial = 0; trial < 25; ++trial) {
        // Carries the numbers of completed rounds from the child to the parent. Each side closes
        // the end it does not use; a write end left open in the parent would keep its reads from
        // ever seeing the end of the data.
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(out[0]);
            Store store(file_);
            // All trials share one file, so a run continues after the last round found there. With
            // Round at 40, this run starts at 41.
            const std::int32_t first = store.getInt("Round") + 1;
            std::uint64_t reported = 0;
            for (std::int32_t round = first; round < first + 100000; ++round) {
                // The three values are forms of the same round number, so a group that was only
                // partly saved shows up as a mismatch between them.
                store.transaction([&] {
                    store.setInt("Round", round);
                    store.setInt("TotalEarning", round * 10);
                    store.setString("StartAppID", std::to_string(round));
                });
                // Now and then the writer catches up, so that completions keep coming.
                if (round % 16 == 0)
                    store.waitUntilSaved(std::chrono::seconds(10));
                // Group n of this run is round first + n - 1.
                if (const std::uint64_t saved = store.savedThrough(); saved > reported) {
                    // A report goes out only when savedThrough() has grown, so one report may
                    // cover several groups at once.
                    reported = saved;
                    // savedThrough() counts from 1 for each store object, while rounds continue
                    // across runs. With first = 41 and saved = 3, the completed round is 41 + 3 -
                    // 1 = 43.
                    const std::int32_t completed = first + static_cast<std::int32_t>(saved) - 1;
                    // POSIX makes a pipe write this small atomic, so a kill cannot leave half a
                    // number for the parent to read.
                    if (::write(out[1], &completed, sizeof completed) != sizeof completed)
                        break;
                }
            }
            ::_exit(0);
        }
        ::close(out[1]);
        // Kill after a random number of completions, a random moment after the last one read.
        const int completions = std::uniform_int_distribution(1, 30)(random);
        std::int32_t completed = 0;
        // Each read blocks until the child reports again; the loop ends early if the child has
        // gone and the pipe is empty.
        for (int n = 0; n < completions && ::read(out[0], &completed, sizeof completed) == sizeof completed; ++n) {
        }
        if (trial % 2 == 1) // else at once: a completion reported early shows as a lost group
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 3000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped no write end is open any more, so the loop below takes what is
        // still buffered in the pipe and then gets 0 bytes instead of blocking.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Completions reported before the kill count too.
        for (std::int32_t later = 0; ::read(out[0], &later, sizeof later) == sizeof later;)
            completed = later;
        ::close(out[0]);
        // Rounds start at 1, so 0 means that the child reported nothing and the checks below would
        // have nothing to compare with.
        ASSERT_GT(completed, 0) << "trial " << trial;

        Store store(file_);
        const std::int32_t round = store.getInt("Round");
        // At least, not equal: groups may reach the file after the last report. If 43 was reported
        // and the file holds 45, the other two values must be 450 and "45".
        EXPECT_GE(round, completed) << "trial " << trial << ": a completed group was lost";
        EXPECT_EQ(store.getInt("TotalEarning"), round * 10) << "trial " << trial;
        EXPECT_EQ(store.getString("StartAppID"), std::to_string(round)) << "trial " << trial;
        // The message is evaluated only when the check fails, so errors()[0] is not reached while
        // the list is empty.
        EXPECT_TRUE(errors().empty()) << "trial " << trial << ": " << errors()[0];
    }
}

// A store file made unusable in one of several ways, and how to check it was kept intact.
struct Damage {
    const char* name;
    // Called with a path at which nothing exists yet; it leaves the unusable item there.
    std::function<void(const fs::path& file)> make;
    // Reduces the item to a string, so that the same function can be applied at the old path
    // before the move and at the new path after it.
    std::function<std::string(const fs::path& file)> content;
};

// The result is a well-formed SQLite file, so opening it succeeds; only the tables inside show
// that it is not a progress store. The function returns void because ASSERT macros need that, and
// a failure leaves this function, not the calling test.
void writeForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

void writeTruncatedStore(const fs::path& file) {
    {
        Store store(file);
        // 400 values of 200 bytes come to 80,000 bytes, so the database spans many pages and a cut
        // in the middle loses real content.
        for (int i = 0; i < 400; ++i)
            store.setString("key " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
    const std::string whole = readFile(file);
    ASSERT_GT(whole.size(), 16'384u);
    // The first half keeps the SQLite header at the start of the file, so the damage lies in the
    // missing pages, not in an unrecognisable beginning.
    writeFile(file, whole.substr(0, whole.size() / 2));
}

// Each row runs through the same checks, so another kind of damage needs only a row here.
const Damage damages[] = {
    {"not a database",
     [](const fs::path& f) { writeFile(f, "TotalEarning=100\nthis is no database at all, only text\n"); }, readFile},
    {"truncated database", writeTruncatedStore, readFile},
    {"foreign database", writeForeignDatabase, readFile},
    {"directory in its place",
     [](const fs::path& f) {
         fs::create_directory(f);
         // The file inside lets the test see that the directory was moved with its contents, not
         // replaced by an empty one.
         writeFile(f / "inside.txt", "kept");
     },
     [](const fs::path& f) { return fs::is_directory(f) ? readFile(f / "inside.txt") : std::string("no directory"); }},
};

TEST_F(StoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // A new folder for each kind of damage keeps the expected number at 1 and leaves no files
        // from the round before.
        test::TempDir folder;
        const fs::path store = folder / Store::fileName;
        const fs::path aside = folder / "progress.sqlite.corrupt-1";
        damage.make(store);
        const std::string before = damage.content(store);
        // Drops what earlier rounds, or the store that produced the truncated file, may have
        // logged, so the count of 1 below belongs to this opening.
        log::clear();
        {
            Store fresh(store);
            ASSERT_EQ(errors().size(), 1u);
            EXPECT_NE(errors()[0].find(store.string()), std::string::npos) << errors()[0];
            EXPECT_NE(errors()[0].find(aside.string()), std::string::npos) << errors()[0];
            EXPECT_EQ(damage.content(aside), before);

            EXPECT_EQ(fresh.getInt("TotalEarning"), 0);
            // "key 1" is one of the keys written before the truncation: the new store starts empty
            // and salvages nothing.
            EXPECT_EQ(fresh.getString("key 1"), "");
            fresh.setInt("TotalEarning", 100);
        }
        // The replacement must be a normal store by now. A second move would add an error and a
        // further file, so the count stays at 1.
        Store reopened(store);
        EXPECT_EQ(reopened.getInt("TotalEarning"), 100);
        EXPECT_EQ(errors().size(), 1u);
        EXPECT_EQ(damage.content(aside), before);
    }
}

TEST_F(StoreTest, FilesOfNoBytesStartAFreshStore) {
    // No file at all, an empty main file, and an empty main file with empty side files. None of
    // them holds progress, so they count as a new store and not as damage: no error and nothing
    // moved aside.
    const std::vector<std::vector<std::string>> emptyFiles = {
        {}, {"progress.sqlite"}, {"progress.sqlite", "progress.sqlite-wal", "progress.sqlite-journal"}};
    for (const std::vector<std::string>& names : emptyFiles) {
        SCOPED_TRACE(names.size());
        test::TempDir folder;
        for (const std::string& name : names)
            writeFile(folder / name, "");
        log::clear();
        {
            Store store(folder / Store::fileName);
            EXPECT_EQ(store.getInt("TotalEarning", -1), -1);
            store.setInt("TotalEarning", 100);
        }
        Store reopened(folder / Store::fileName);
        EXPECT_EQ(reopened.getInt("TotalEarning"), 100);
        EXPECT_TRUE(errors().empty()) << errors()[0];
        EXPECT_FALSE(fs::exists(folder / "progress.sqlite.corrupt-1"));
    }
}

// The number in the name goes up until a free one is found. With 1 taken, the first bad file
// becomes 2 and the next becomes 3, and all three keep their contents.
TEST_F(StoreTest, MovingAsideNeverReplacesAnExistingFile) {
    writeFile(dir_ / "progress.sqlite.corrupt-1", "older");
    writeFile(file_, "first garbage");
    { Store store(file_); }
    writeFile(file_, "second garbage");
    { Store store(file_); }

    EXPECT_EQ(readFile(dir_ / "progress.sqlite.corrupt-1"), "older");
    EXPECT_EQ(readFile(dir_ / "progress.sqlite.corrupt-2"), "first garbage");
    EXPECT_EQ(readFile(dir_ / "progress.sqlite.corrupt-3"), "second garbage");
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(StoreTest, UnusableLocationKeepsProgressInMemory) {
    // The parent folder is missing, and the store must not create it. It logs one error and goes
    // on answering from memory, so a write can still be read back while this object lives.
    const fs::path nowhere = dir_ / "no such folder" / Store::fileName;
    Store store(nowhere);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("in memory"), std::string::npos) << errors()[0];
    store.setInt("TotalEarning", 300);
    EXPECT_EQ(store.getInt("TotalEarning"), 300);
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

TEST(StoreFiles, StoreOwnsItsDatabaseJournalsAndMovedAsideFiles) {
    // The name must match to its very end: the database name, optionally ".corrupt-" with a
    // number, then optionally a journal suffix. So "-walrus" fails although it begins with "-wal",
    // and "corrupt-" fails for want of a number.
    const std::pair<const char*, bool> names[] = {
        {"progress.sqlite", true},
        {"progress.sqlite-wal", true},
        {"progress.sqlite-shm", true},
        {"progress.sqlite-journal", true},
        {"progress.sqlite.corrupt-1", true},
        {"progress.sqlite.corrupt-12-wal", true},
        {"com.example.game#icon.png", false},
        {"com.example.game%fulladd.png", false},
        {"progress.sqlite.png", false},
        {"progress.sqlite.corrupt-", false},
        {"progress.sqlite.corrupt-1.png", false},
        {"progress.sqlite-walrus", false},
        {"progress", false},
    };
    for (const auto& [name, owned] : names)
        EXPECT_EQ(Store::ownsFile(name), owned) << name;
}

} // namespace
} // namespace wp
