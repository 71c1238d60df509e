// The time a frame spends in the progress store while another program holds its write lock
// (BEGIN EXCLUSIVE): each frame wins a level and buys a vehicle, as one group of writes each.
// Goal: frames under 1 ms (the 99th percentile, so that a frame the machine preempted does not
// count). Fails when the goal is missed, or when the writes are not all in the file once the lock
// is let go.
#include "bench/bench_support.h"
#include "platform/log.h"
#include "platform/store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double goalMs = 1.0;
using wp::bench::fail;

// The value of an integer key in the file, read by a connection of its own.
long long stored(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    long long value = -1;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &query, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(query) == SQLITE_ROW)
            value = sqlite3_column_int64(query, 0);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return value;
}

void StoreFrameUnderAHeldWriteLock(benchmark::State& state) {
    wp::log::setEcho(false);
    const wp::bench::ScratchDir folder;
    const fs::path file = folder.path() / wp::Store::fileName;
    {
        wp::Store store(file);
        store.setInt("TotalEarning", 0);
        store.waitUntilSaved(std::chrono::seconds(10));
        sqlite3* other = nullptr;
        sqlite3_open(file.c_str(), &other);
        sqlite3_busy_timeout(other, 10000);
        if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(state, "cannot take the write lock");
            sqlite3_close(other);
            return;
        }
        std::vector<double> frameMs;
        frameMs.reserve(static_cast<std::size_t>(state.max_iterations));
        std::int32_t frames = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            store.transaction([&] { // a level won: coins and the unlock
                store.setInt("TotalEarning", store.getInt("TotalEarning") + 100);
                store.setInt("UnlockedLevel", store.getInt("UnlockedLevel") + 1);
            });
            store.transaction([&] { // a vehicle bought: coins and the vehicle
                store.setInt("TotalEarning", store.getInt("TotalEarning") - 50);
                store.setInt("Vehicle" + std::to_string(2 + frames % 3), 1);
            });
            ++frames;
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(frameMs.begin(), frameMs.end());
        const double p99Ms = frameMs.empty() ? 0 : frameMs[frameMs.size() * 99 / 100];
        state.counters["p99_ms"] = p99Ms;
        state.counters["slowest_ms"] = frameMs.empty() ? 0 : frameMs.back();
        state.counters["lock_waits_main"] = static_cast<double>(store.lockWaits().byOpener);
        // The writer has met the lock before it is let go, however long the machine takes.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (store.lockWaits().byWriter == 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        const bool lockMet = store.lockWaits().byWriter > 0;
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        wp::bench::checkAtMost(state, "a frame's time in the store under a held lock (99th percentile, ms)", p99Ms,
                               goalMs);
        if (!lockMet)
            fail(state, "the writer never met the held lock");
        if (!store.waitUntilSaved(std::chrono::seconds(30)))
            fail(state, "the writes did not land once the lock was let go");
        else if (stored(file, "TotalEarning") != 50LL * frames || stored(file, "UnlockedLevel") != frames)
            fail(state, "the file holds " + std::to_string(stored(file, "TotalEarning")) + " coins and unlock " +
                            std::to_string(stored(file, "UnlockedLevel")) + " after " + std::to_string(frames) +
                            " frames");
    }
}
BENCHMARK(StoreFrameUnderAHeldWriteLock)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
