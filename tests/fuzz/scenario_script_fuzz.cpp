// libFuzzer harness for the scenario script parser: each input is a script run by the headless
// runner against a new game. Every line must run or fail with a message naming it; no input may
// crash, hang or trip a sanitizer. A script gets a budget of frames (the runner would play a long
// wait out for real); the network is a refusing loopback proxy. The games share one progress
// store, emptied after each, which a game sees as a fresh store in a new data folder (script_games.h;
// the app tests hold the outputs of the seeds to those of fresh games).
//
// The game reads the build's assets with a small level file of its own (tests/fuzz/data): the
// same thirty levels, spawn points and arenas, every kind of objective and enemy, but one
// objective a level (three in one), so the level scene holds four enemies rather than a hundred.
// Building and tearing down the shipped levels' enemies took most of each input's time.
//
// The debug preset builds it and runs it for 30 s as the test fuzz.scenario_script (seeds: the
// scripts of tests/scenarios and tests/fuzz/seeds/scenario_script). For longer, from the source
// folder:
//   cmake --preset debug && cmake --build --preset debug --target scenario_script_fuzz
//   build/debug/tests/fuzz/scenario_script_fuzz build/debug/tests/fuzz/corpus/scenario_script \
//       tests/scenarios tests/fuzz/seeds/scenario_script -max_total_time=3600 -jobs=4
// Replay a finding: run the harness with the file as its only argument.
#include "tests/fuzz/script_games.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

const wp::fuzz::ScriptGames* games = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wp::log::setEcho(false);
    // Each script's data folder: in memory where there is one, as the store's durable writes
    // would otherwise wait on the disk.
    std::error_code ec;
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec))
        setenv("TMPDIR", "/dev/shm", 1);
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY"})
        setenv(name, "http://127.0.0.1:9", 1);
    static const wp::fuzz::ScriptAssets assets(WP_ASSETS_DIR, WP_FUZZ_LEVELS); // after TMPDIR is chosen
    static const wp::fuzz::ScriptGames fuzzGames(assets.path(), true);
    games = &fuzzGames;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const wp::fuzz::ScriptRun run = games->run({reinterpret_cast<const char*>(data), size}, "fuzz");
    if (!run.ran && run.err.rfind("fuzz:", 0) != 0)
        std::abort();
    return 0;
}
