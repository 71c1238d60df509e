// libFuzzer harness for the scenario script parser: each input is a script run by the headless
// runner against a fresh game. Every line must run or fail with a message naming it; no input
// may crash, hang or trip a sanitizer. A script gets a budget of frames (the runner would play a
// long wait out for real); the network is a refusing loopback proxy.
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
#include "app/game_session.h"
#include "app/runner/runner_setup.h"
#include "app/runner/scenario_runner.h"
#include "content/levels/game_data.h"
#include "gameplay/level_manegs.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

constexpr int framesPerScript = 60; // a second of game time

// The build's assets with data/levels.json replaced by the fuzzer's, for the whole run.
class FuzzAssets {
public:
    FuzzAssets() {
        std::filesystem::copy(WP_ASSETS_DIR, dir_.path(), std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(WP_FUZZ_LEVELS, dir_ / "data/levels.json",
                                   std::filesystem::copy_options::overwrite_existing);
        // A level file the game refuses would leave the level scene empty and the fuzzer blind.
        const wp::content::GameData& data = wp::content::gameData(dir_.path());
        if (!data.complete()) {
            for (const std::string& error : data.errors)
                std::fprintf(stderr, "%s: %s\n", WP_FUZZ_LEVELS, error.c_str());
            std::abort();
        }
    }
    [[nodiscard]] const std::filesystem::path& path() const { return dir_.path(); }

private:
    wp::test::TempDir dir_;
};

const FuzzAssets* assets = nullptr;

struct BudgetSpent {}; // not a std::exception: the runner does not catch it

// Ends a script that asks for more frames than its budget.
class FrameBudget : public wp::Extension {
public:
    explicit FrameBudget(wp::Engine&) {}
    void frame(float, float) override {
        if (++frames_ > framesPerScript)
            throw BudgetSpent{};
    }

private:
    int frames_ = 0;
};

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
    static const FuzzAssets fuzzAssets; // after TMPDIR is chosen
    assets = &fuzzAssets;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const wp::test::TempDir dataDir;
    wp::GameOptions options;
    options.headless = true;
    options.dataDir = dataDir.path();
    options.assetsDir = assets->path();
    {
        const std::unique_ptr<wp::Engine> engine = wp::startGame(options);
        engine->extension<FrameBudget>();
        std::ostringstream out, err;
        wp::ScenarioRunner runner(*engine, out, err);
        wp::setUpRunner(runner);
        std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
        try {
            if (!runner.run(script, "fuzz") && err.str().rfind("fuzz:", 0) != 0)
                std::abort();
        } catch (const BudgetSpent&) {
        }
    }
    wp::log::setFile({});
    wp::log::clear();
    return 0;
}
