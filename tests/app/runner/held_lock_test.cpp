// A vehicle bought and a level won while another program holds the store's write lock
// (BEGIN EXCLUSIVE), through the real screens: the main thread never waits for the lock, and
// the writes land once it is let go.
#include "app/game_session.h"
#include "app/runner/runner_setup.h"
#include "app/runner/scenario_runner.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>
#include <thread>

namespace wp {
namespace {

long long storedInt(sqlite3* db, const char* key) {
    sqlite3_stmt* query = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &query, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(query) == SQLITE_ROW)
            value = sqlite3_column_int64(query, 0);
    }
    sqlite3_finalize(query);
    return value;
}

TEST(HeldWriteLock, APurchaseAndAWinNeverWaitOnTheMainThreadAndLandOnceTheLockIsLetGo) {
    log::setEcho(false);
    test::TempDir data;
    GameOptions options;
    options.headless = true;
    options.dataDir = data.path();
    std::unique_ptr<Engine> engine = startGame(options);
    std::ostringstream printed, errors;
    ScenarioRunner runner(*engine, printed, errors);
    setUpRunner(runner);
    const auto run = [&](const std::string& script) {
        std::istringstream in(script);
        ASSERT_TRUE(runner.run(in, "test")) << errors.str();
    };
    run("store set TotalEarning int 1000\nstore set UnlockedLevel int 1\nscene Vehicle Selection\n"
        "call CarSelection.RightFun\nframe\n");
    Store& store = engine->store();
    ASSERT_TRUE(store.waitUntilSaved(std::chrono::seconds(10)));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data / Store::fileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Store::LockWaitCounts before = store.lockWaits();
    run("call CarSelection.BuyFun\nframe\nset LevelManegs.Levelindex 0\nscene Gameplay\ncall "
        "GameManager.OnSucess\nframe\n");
    EXPECT_EQ(store.getInt("TotalEarning"), 700);
    // Until the writer has met the lock, however long the machine takes to get there.
    while (store.lockWaits().byWriter == before.byWriter)
        std::this_thread::yield();
    EXPECT_EQ(store.lockWaits().byOpener, before.byOpener) << "the main thread waited for the lock";
    EXPECT_EQ(storedInt(other, "Vehicle2"), -1) << "nothing lands while the lock is held";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(store.waitUntilSaved(std::chrono::seconds(10)));
    EXPECT_EQ(store.lockWaits().byOpener, before.byOpener);
    EXPECT_EQ(storedInt(other, "TotalEarning"), 700);
    EXPECT_EQ(storedInt(other, "Vehicle2"), 1);
    EXPECT_EQ(storedInt(other, "UnlockedLevel"), 2);
    sqlite3_close(other);
    engine.reset();
    log::setFile({});
    log::setEcho(true);
}

} // namespace
} // namespace wp
