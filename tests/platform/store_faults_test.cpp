// The progress store when the disk, the folder or another process is at fault: the file is kept
// as it is, its progress still reads, and the run goes on in memory; a newer game's store is left
// alone; a lock held for a moment delays a write instead of losing it; out-of-range integers.
#include "platform/store.h"

#include "platform/log.h"
#include "tests/support/in_child.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wp {
namespace {

namespace fs = std::filesystem;
using test::readFile;

std::vector<std::string> errors() {
    std::vector<std::string> texts;
    for (const log::Line& line : log::lines())
        if (line.level == log::Level::error)
            texts.push_back(line.text);
    return texts;
}

void exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// Sets or clears the immutable flag, which stops writes even for root; false when the file
// system or the process's rights do not allow it.
bool setImmutable(const fs::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Makes `path` read-only in a way that holds for the user running the test: permission bits, or
// the immutable flag for root (whom permission bits do not stop).
bool makeReadOnly(const fs::path& path) {
    if (::geteuid() == 0)
        return setImmutable(path, true);
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
    return !ec;
}

void makeWritable(const fs::path& path) {
    setImmutable(path, false);
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
}

// Runs `check` in a child process, so that whatever limit it sets ends with it, and returns what
// the child reported: empty when every check held.
using test::inChild;

// A fault that keeps the store file from being written, made in the current process. `apply`
// returns an empty text when the fault holds, or why it cannot be made here.
struct WriteFault {
    const char* name;
    std::function<std::string(const fs::path& folder, const fs::path& file)> apply;
    bool progressReadable; // the file can still be read while the fault lasts
};

std::string probeWrite(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return {};
    ::close(fd);
    return "writes to " + path.string() + " still succeed";
}

const WriteFault writeFaults[] = {
    {"FullDisk",
     [](const fs::path&, const fs::path& file) {
         // No file may grow: the store's file stays at its size, its journal and index cannot be made.
         std::signal(SIGXFSZ, SIG_IGN);
         const rlim_t size = static_cast<rlim_t>(fs::file_size(file));
         const rlimit limit{size, size};
         return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? std::string() : std::string("setrlimit failed");
     },
     true},
    {"ReadOnlyFolder",
     [](const fs::path& folder, const fs::path&) {
         if (!makeReadOnly(folder))
             return std::string("cannot make a read-only folder on this file system");
         return probeWrite(folder / "probe");
     },
     true},
    {"ReadOnlyFile",
     [](const fs::path&, const fs::path& file) {
         if (!makeReadOnly(file))
             return std::string("cannot make a read-only file on this file system");
         return probeWrite(file);
     },
     true},
};

class StoreWriteFaultTest : public ::testing::TestWithParam<WriteFault> {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        {
            Store store(file_);
            store.setInt("TotalEarning", 777);
            store.setString("StartAppID", "app");
        }
        before_ = readFile(file_);
    }
    void TearDown() override {
        makeWritable(dir_.path());
        makeWritable(file_);
        log::setEcho(true);
    }

    test::TempDir dir_;
    const fs::path file_ = dir_ / Store::fileName;
    std::string before_;
};

TEST_P(StoreWriteFaultTest, KeepsTheFileReadsItsProgressAndRunsInMemory) {
    const WriteFault& fault = GetParam();
    const std::string report = inChild([&]() -> std::string {
        if (std::string why = fault.apply(dir_.path(), file_); !why.empty())
            return "skip: " + why;
        std::string problems;
        log::clear();
        Store store(file_);
        const std::vector<std::string> lines = errors();
        if (lines.size() != 1 || lines[0].find("kept the file") == std::string::npos ||
            lines[0].find("in memory") == std::string::npos)
            problems += "expected one error that keeps the file and runs in memory, got " +
                        std::to_string(lines.size()) + (lines.empty() ? "" : ": " + lines[0]) + "; ";
        if (fault.progressReadable && store.getInt("TotalEarning") != 777)
            problems += "TotalEarning reads " + std::to_string(store.getInt("TotalEarning")) +
                        " after: " + (lines.empty() ? "" : lines[0]) + "; ";
        store.setInt("TotalEarning", 877);
        if (store.getInt("TotalEarning") != 877)
            problems += "a write does not read back in memory; ";
        return problems;
    });
    if (report.starts_with("skip: "))
        GTEST_SKIP() << report.substr(6);
    EXPECT_EQ(report, "");

    makeWritable(dir_.path());
    makeWritable(file_);
    EXPECT_EQ(readFile(file_), before_);
    EXPECT_FALSE(fs::exists(dir_ / "progress.sqlite.corrupt-1"));
    Store later(file_); // once the fault has passed, the progress is all there
    EXPECT_EQ(later.getInt("TotalEarning"), 777);
    EXPECT_EQ(later.getString("StartAppID"), "app");
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreWriteFaultTest, ::testing::ValuesIn(writeFaults),
                         [](const auto& info) { return std::string(info.param.name); });

class StoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
    }
    void TearDown() override { log::setEcho(true); }

    test::TempDir dir_;
    const fs::path file_ = dir_ / Store::fileName;
};

TEST_F(StoreFaultTest, AStoreLockedByAnotherProgramIsKeptAndTheRunGoesOnInMemory) {
    { Store(file_).setInt("TotalEarning", 777); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    exec(other, "PRAGMA locking_mode=EXCLUSIVE");
    exec(other, "BEGIN EXCLUSIVE");
    exec(other, "UPDATE entries SET value = 778");
    {
        log::clear();
        Store store(file_);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("locked"), std::string::npos) << errors()[0];
        EXPECT_NE(errors()[0].find("in memory"), std::string::npos) << errors()[0];
        store.setInt("TotalEarning", 5);
        EXPECT_EQ(store.getInt("TotalEarning"), 5);
    }
    exec(other, "COMMIT");
    sqlite3_close(other);
    EXPECT_FALSE(fs::exists(dir_ / "progress.sqlite.corrupt-1"));
    EXPECT_EQ(Store(file_).getInt("TotalEarning"), 778);
}

TEST_F(StoreFaultTest, WritesUnderAHeldWriteLockNeverWaitOnTheCallerAndLandOnceItIsLetGo) {
    Store store(file_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    exec(other, "BEGIN EXCLUSIVE");
    exec(other, "INSERT INTO entries VALUES ('Music', 1)");
    const Store::LockWaitCounts before = store.lockWaits();
    store.transaction([&] {
        store.setInt("TotalEarning", 300);
        store.setInt("Vehicle2", 1);
    });
    store.setInt("UnlockedLevel", 2);
    EXPECT_EQ(store.getInt("TotalEarning"), 300) << "reads come from memory at once";
    // Until the writer has met the lock, however long the machine takes to get there.
    while (store.lockWaits().byWriter == before.byWriter)
        std::this_thread::yield();
    EXPECT_EQ(store.savedThrough(), 0u);
    exec(other, "COMMIT");
    sqlite3_close(other);
    ASSERT_TRUE(store.waitUntilSaved(std::chrono::seconds(10)));
    EXPECT_EQ(store.lockWaits().byOpener, before.byOpener) << "the caller's thread waited for the lock";
    EXPECT_TRUE(errors().empty()) << errors()[0];

    Store reopened(file_);
    EXPECT_EQ(reopened.getInt("TotalEarning"), 300);
    EXPECT_EQ(reopened.getInt("Vehicle2"), 1);
    EXPECT_EQ(reopened.getInt("UnlockedLevel"), 2);
    EXPECT_EQ(reopened.getInt("Music"), 1);
}

// Leaves `file` with writes that only its write-ahead log holds: a run saves them and is killed.
void leaveUnmergedWrites(const fs::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        Store store(file);
        store.transaction([&] {
            store.setInt("TotalEarning", 640);
            store.setInt("Vehicle3", 1);
        });
        if (store.waitUntilSaved(std::chrono::seconds(10)))
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writes did not complete";
}

TEST_F(StoreFaultTest, UnmergedWritesReadInAReadOnlyFolderWithoutTheIndexFile) {
    { Store(file_).setInt("TotalEarning", 100); }
    leaveUnmergedWrites(file_);
    const fs::path wal = fs::path(file_) += "-wal";
    ASSERT_GT(fs::file_size(wal), 0u);
    fs::remove(fs::path(file_) += "-shm");
    if (!makeReadOnly(dir_.path()))
        GTEST_SKIP() << "cannot make a read-only folder on this file system";
    const std::string report = inChild([&]() -> std::string {
        Store store(file_); // in a child: the folder stays read-only only while the test needs it
        std::string problems;
        if (store.getInt("TotalEarning") != 640 || store.getInt("Vehicle3") != 1)
            problems += "read " + std::to_string(store.getInt("TotalEarning")) + " coins and Vehicle3 " +
                        std::to_string(store.getInt("Vehicle3")) + "; ";
        const std::vector<std::string> lines = errors();
        if (lines.size() != 1 || lines[0].find("read its progress") == std::string::npos)
            problems += "expected one error that reads the progress, got: " + (lines.empty() ? "" : lines[0]);
        return problems;
    });
    makeWritable(dir_.path());
    EXPECT_EQ(report, "");
    EXPECT_TRUE(fs::exists(wal)) << "the originals are left as they are";
    EXPECT_EQ(Store(file_).getInt("TotalEarning"), 640);
}

TEST_F(StoreFaultTest, AFolderInThePlaceOfTheWriteAheadLogLeavesTheFilesProgressReadable) {
    {
        Store store(file_);
        store.setInt("TotalEarning", 450);
        store.setString("StartAppID", "app");
    }
    const fs::path wal = fs::path(file_) += "-wal";
    ASSERT_FALSE(fs::exists(wal));
    fs::create_directory(wal);
    {
        Store store(file_);
        EXPECT_EQ(store.getInt("TotalEarning"), 450);
        EXPECT_EQ(store.getString("StartAppID"), "app");
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("read its progress"), std::string::npos) << errors()[0];
        store.setInt("TotalEarning", 550);
        EXPECT_EQ(store.getInt("TotalEarning"), 550);
    }
    EXPECT_TRUE(fs::is_directory(wal));
}

TEST_F(StoreFaultTest, AStoreOfANewerGameIsLeftAsItIs) {
    sqlite3* newer = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &newer), SQLITE_OK);
    exec(newer, "CREATE TABLE progress (key TEXT PRIMARY KEY, value, changed INTEGER); PRAGMA user_version = 2;"
                "INSERT INTO progress VALUES ('TotalEarning', 900, 1)");
    sqlite3_close(newer);
    const std::string before = readFile(file_);
    {
        Store store(file_);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("is newer than this game"), std::string::npos) << errors()[0];
        EXPECT_NE(errors()[0].find("in memory"), std::string::npos) << errors()[0];
        store.setInt("TotalEarning", 100);
        EXPECT_EQ(store.getInt("TotalEarning"), 100);
    }
    EXPECT_EQ(readFile(file_), before);
    EXPECT_FALSE(fs::exists(dir_ / "progress.sqlite.corrupt-1"));
}

TEST_F(StoreFaultTest, IntegersBeyond32BitsReadAsTheNearest32BitValue) {
    { Store(file_).setInt("Vehicle", 2); }
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &tool), SQLITE_OK);
    exec(tool, "INSERT INTO entries VALUES ('TotalEarning', 9999999999), ('UnlockedL1', -9999999999),"
               "('UnlockedL2', 2147483647)");
    sqlite3_close(tool);

    Store store(file_);
    EXPECT_EQ(store.getInt("TotalEarning"), 2147483647);
    EXPECT_EQ(store.getInt("UnlockedL1"), -2147483647 - 1);
    EXPECT_EQ(store.getInt("UnlockedL2"), 2147483647);
    EXPECT_EQ(store.getInt("Vehicle"), 2);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("\"TotalEarning\" holds 9999999999"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find("2147483647"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[1].find("\"UnlockedL1\""), std::string::npos) << errors()[1];
}

} // namespace
} // namespace wp
