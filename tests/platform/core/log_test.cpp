// The engine log's file: lines appended as written, and rotated once past 1 MiB with one
// previous file kept.
#include "platform/log.h"

#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace wp {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// Gives each test its own directory for the log and its previous file, and puts the program-wide
// log back afterwards.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { log::setEcho(false); }
    // Runs before the members are destroyed, so the log lets go of its file while the directory
    // still exists.
    void TearDown() override {
        log::setFile({});
        log::setEcho(true);
        log::clear();
    }
    // Writes lines of about 1 KiB, each starting with `tag` and its number, until `bytes` are written.
    static void fill(const std::string& tag, std::uintmax_t bytes) {
        const std::string padding(1000, '.');
        for (std::uintmax_t written = 0, n = 0; written < bytes; ++n) {
            const std::string text = (tag + std::to_string(n)).append(padding);
            log::info(text);
            written += text.size() + 7; // "info: " and the line end
        }
    }

    test::TempDir dir_;
    const fs::path file_ = dir_ / log::fileName;
    const fs::path previous_ = dir_ / "wreckpark.log.1";
};

// The file and the kept lines take all three messages. The terminal drops the first for being info
// and the second for being on the list.
TEST_F(LogFileTest, TheTerminalCanShowErrorsOnlyAndLeaveChosenLinesOutWhileTheFileKeepsEveryLine) {
    log::clear();
    log::setFile(file_);
    log::setEcho(true);
    log::setEchoErrorsOnly(true);
    log::keepOffTerminal({"JavaObject异常"});
    testing::internal::CaptureStderr();
    log::info("thisval");
    log::error("JavaObject异常");
    log::error("a failure");
    const std::string terminal = testing::internal::GetCapturedStderr();
    // TearDown doesn't reset these two settings, so it happens here, and the second capture shows
    // that info lines are back.
    log::setEchoErrorsOnly(false);
    log::keepOffTerminal({});
    EXPECT_EQ(terminal, "error: a failure\n");
    EXPECT_EQ(readFile(file_), "info: thisval\nerror: JavaObject异常\nerror: a failure\n");
    EXPECT_EQ(log::lines().size(), 3u);

    testing::internal::CaptureStderr();
    log::info("verbose again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "info: verbose again\n");
}

TEST_F(LogFileTest, LinesAreAppendedToTheFile) {
    { std::ofstream(file_) << "error: from the last run\n"; }
    log::setFile(file_);
    log::info("started");
    log::error("a failure");
    // The old line stays in front, so opening a small file neither empties nor rotates it.
    EXPECT_EQ(readFile(file_), "error: from the last run\ninfo: started\nerror: a failure\n");
    EXPECT_FALSE(fs::exists(previous_));
}

constexpr std::uintmax_t mebibyte = std::uintmax_t{1024} * 1024; // the size at which the log rotates

TEST_F(LogFileTest, PastOneMebibyteTheFileBecomesThePreviousOneAndANewOneStarts) {
    log::setFile(file_);
    fill("first ", mebibyte + 10'000);
    ASSERT_TRUE(fs::exists(previous_));
    EXPECT_GT(fs::file_size(previous_), mebibyte);
    // The file may pass the limit by one line of about 1 KiB before it is rotated, hence the
    // margin of 2,000. What follows goes to the new file: about 10,000 bytes plus at most a line,
    // under 12,000.
    EXPECT_LT(fs::file_size(previous_), mebibyte + 2'000);
    EXPECT_TRUE(readFile(previous_).starts_with("info: first 0."));
    EXPECT_LT(fs::file_size(file_), 12'000u);
    EXPECT_TRUE(readFile(file_).starts_with("info: first "));

    // The next rotation replaces the previous file: two files at most, the newest lines kept.
    fill("second ", mebibyte + 10'000);
    EXPECT_TRUE(readFile(previous_).find("info: second 0.") != std::string::npos);
    EXPECT_EQ(readFile(previous_).find("info: first 0."), std::string::npos);
    EXPECT_LE(fs::file_size(file_), mebibyte);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.path()))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST_F(LogFileTest, AFileAlreadyPastTheLimitIsRotatedWhenOpened) {
    { std::ofstream(file_) << std::string(mebibyte + 1, 'x'); }
    log::setFile(file_);
    log::info("new run");
    // The old content moves over at its exact size, so the new line was not added to it before the
    // rotation.
    EXPECT_EQ(fs::file_size(previous_), mebibyte + 1);
    EXPECT_EQ(readFile(file_), "info: new run\n");
}

// Exactly two names match. A higher number, a longer ending and the bare stem are refused, so a
// mere prefix test would not do.
TEST(LogFiles, LogOwnsItsFileAndThePreviousOne) {
    EXPECT_TRUE(log::ownsFile("wreckpark.log"));
    EXPECT_TRUE(log::ownsFile("wreckpark.log.1"));
    EXPECT_FALSE(log::ownsFile("wreckpark.log.2"));
    EXPECT_FALSE(log::ownsFile("wreckpark.logo"));
    EXPECT_FALSE(log::ownsFile("wreckpark"));
}

} // namespace
} // namespace wp
