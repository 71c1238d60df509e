// A purchase, a level won and a rewarded video on a disk that fills between their writes: run
// through the real screens in a child process whose files may grow only so far past the store's
// write-ahead log, then read after a restart. Each group of writes is there whole or not at all.
#include "app/game_session.h"
#include "app/runner/runner_setup.h"
#include "app/runner/scenario_runner.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "tests/support/in_child.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wp {
namespace {

namespace fs = std::filesystem;

struct Moment {
    const char* name;
    const char* setup;  // run with room on the disk
    const char* action; // run once the disk is all but full
    std::optional<HostMode> host;
    // The progress after a restart, as read; true when it is the state before or after the
    // action, never a part of it.
    std::function<bool(const Store&, bool& landed)> whole;
};

const Moment moments[] = {
    {"Purchase", "store set TotalEarning int 1000\nscene Vehicle Selection\ncall CarSelection.RightFun\nframe\n",
     "call CarSelection.BuyFun\nframe\n", std::nullopt,
     [](const Store& s, bool& landed) {
         landed = s.getInt("Vehicle2") == 1;
         return landed ? s.getInt("TotalEarning") == 600 : s.getInt("TotalEarning") == 1000;
     }},
    {"LevelWon",
     "store set TotalEarning int 1000\nstore set UnlockedLevel int 1\nset LevelManegs.Levelindex 0\nscene Gameplay\n",
     "call GameManager.OnSucess\nframe\n", std::nullopt,
     [](const Store& s, bool& landed) {
         landed = s.getInt("UnlockedLevel") == 2;
         return landed ? s.getInt("TotalEarning") == 1100
                       : s.getInt("TotalEarning") == 1000 && s.getInt("UnlockedLevel") == 1;
     }},
    {"Reward", "store set TotalEarning int 1000\nscene Vehicle Selection\n",
     "call CarSelection.RewardedVideo\nwait 1.2\n", HostMode::reward,
     [](const Store& s, bool& landed) {
         landed = s.getInt("TotalEarning") == 1100;
         return landed || s.getInt("TotalEarning") == 1000;
     }},
};

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

// Runs the moment in a child: its setup, then its action with files allowed to grow `room`
// bytes past the write-ahead log's size. Returns what went wrong in the child, or "".
std::string runOnAFillingDisk(const Moment& moment, const fs::path& data, std::uintmax_t room) {
    return test::inChild([&] {
        std::string report;
        {
            GameOptions options;
            options.headless = true;
            options.dataDir = data;
            options.host = moment.host;
            std::unique_ptr<Engine> engine = startGame(options);
            std::ostringstream printed, errors;
            ScenarioRunner runner(*engine, printed, errors);
            setUpRunner(runner);
            std::istringstream setup(moment.setup), action(moment.action);
            if (!runner.run(setup, "setup") || !engine->store().waitUntilSaved(std::chrono::seconds(10))) {
                report = "setup failed: " + errors.str();
            } else {
                std::error_code ec;
                const std::uintmax_t wal = fs::file_size(data / "progress.sqlite-wal", ec);
                // As the game's main does: the limit fails the write instead of killing the run.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{static_cast<rlim_t>((ec ? 0 : wal) + room), RLIM_INFINITY};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || !runner.run(action, "action"))
                    report = "action failed: " + errors.str();
            }
        }
        return report;
    });
}

class FullDiskTest : public ::testing::TestWithParam<Moment> {
protected:
    void SetUp() override { log::setEcho(false); }
    void TearDown() override {
        log::setFile({});
        log::setEcho(true);
    }
};

TEST_P(FullDiskTest, AGroupOfWritesLandsWholeOrNotAtAllAcrossARestart) {
    const Moment& moment = GetParam();
    std::set<bool> outcomes;
    // From no room at all to room for four pages of the log, in steps of half a page: the
    // disk fills before, between and after the writes of the group.
    for (std::uintmax_t room = 0; room <= 20600; room += 2060) {
        test::TempDir data;
        const std::string report = runOnAFillingDisk(moment, data.path(), room);
        ASSERT_EQ(report, "") << moment.name << " with " << room << " bytes of room";
        log::clear();
        Store restarted(data / Store::fileName);
        bool landed = false;
        EXPECT_TRUE(moment.whole(restarted, landed))
            << moment.name << " with " << room << " bytes of room: TotalEarning " << restarted.getInt("TotalEarning")
            << ", Vehicle2 " << restarted.getInt("Vehicle2") << ", UnlockedLevel " << restarted.getInt("UnlockedLevel");
        outcomes.insert(landed);
    }
    EXPECT_EQ(outcomes, (std::set<bool>{false, true})) << "the disk filled before and after the group";
}

INSTANTIATE_TEST_SUITE_P(Moments, FullDiskTest, ::testing::ValuesIn(moments),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace wp
