// Scenario scripts run as the scenario fuzzer runs its inputs: each on a new headless game with
// default options in a data folder of its own, with a budget of frames. The games share one
// progress store that is emptied after each (opening and closing a store was most of a short
// script's time); a new game sees it as a fresh store sees a new data folder: no keys. Shared by
// the harness and the test that holds it to fresh games (tests/app/runner/script_games_test.cpp).
#pragma once

#include "app/game_session.h"
#include "app/runner/runner_setup.h"
#include "app/runner/scenario_runner.h"
#include "content/levels/game_data.h"
#include "platform/log.h"
#include "platform/store.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace wp::fuzz {

// The game's assets with data/levels.json replaced by `levels`, for as long as it lives.
class ScriptAssets {
public:
    ScriptAssets(const std::filesystem::path& assets, const std::filesystem::path& levels) {
        std::filesystem::copy(assets, dir_.path(), std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(levels, dir_ / "data/levels.json",
                                   std::filesystem::copy_options::overwrite_existing);
        // A level file the game refuses would leave the level scene empty and the fuzzer blind.
        const content::GameData& data = content::gameData(dir_.path());
        if (!data.complete()) {
            for (const std::string& error : data.errors)
                std::fprintf(stderr, "%s: %s\n", levels.c_str(), error.c_str());
            std::abort();
        }
    }
    [[nodiscard]] const std::filesystem::path& path() const { return dir_.path(); }

private:
    test::TempDir dir_;
};

struct BudgetSpent {}; // not a std::exception: the runner does not catch it

// Ends a script that asks for more frames than its budget.
class FrameBudget : public Extension {
public:
    explicit FrameBudget(Engine&) {}
    void frame(float, float) override {
        if (++frames_ > limit)
            throw BudgetSpent{};
    }
    int limit = 0;

private:
    int frames_ = 0;
};

struct ScriptRun {
    bool ran = false; // to its end or its budget; false: a line failed (the reason is in err)
    std::string out, err;
    std::filesystem::path dataDir; // removed by now
};

class ScriptGames {
public:
    static constexpr int framesPerScript = 60; // a second of game time

    // keepStore false: each game opens a store of its own in its data folder, as the game does.
    ScriptGames(std::filesystem::path assets, bool keepStore) : assets_(std::move(assets)) {
        if (keepStore)
            store_ = std::make_shared<Store>(storeDir_ / Store::fileName);
    }
    ScriptGames(const ScriptGames&) = delete;
    ScriptGames& operator=(const ScriptGames&) = delete;

    ScriptRun run(std::string_view script, std::string_view name) const {
        ScriptRun result;
        const test::TempDir dataDir;
        result.dataDir = dataDir.path();
        GameOptions options;
        options.headless = true;
        options.dataDir = dataDir.path();
        options.assetsDir = assets_;
        {
            const std::unique_ptr<Engine> engine = startGame(options, store_);
            engine->extension<FrameBudget>().limit = framesPerScript;
            std::ostringstream out, err;
            ScenarioRunner runner(*engine, out, err);
            setUpRunner(runner);
            std::istringstream lines{std::string(script)};
            try {
                result.ran = runner.run(lines, name);
            } catch (const BudgetSpent&) {
                result.ran = true;
            }
            result.out = out.str();
            result.err = err.str();
        }
        if (store_) {
            // Emptied and saved before the next game, so that no change of this game is still
            // held (or let go) by the writer thread while the next one runs.
            store_->deleteAll();
            if (!store_->waitUntilSaved(std::chrono::seconds(10))) {
                std::fprintf(stderr, "the scripts' progress store did not save in 10 s\n");
                std::abort();
            }
        }
        log::setFile({});
        log::clear();
        return result;
    }

private:
    std::filesystem::path assets_;
    test::TempDir storeDir_;       // before the store, which closes first
    std::shared_ptr<Store> store_; // null: each game opens its own
};

} // namespace wp::fuzz
