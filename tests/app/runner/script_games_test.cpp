// The scenario fuzzer's games (tests/fuzz/script_games.h) share one progress store: every script
// must print and fail exactly as it does on a fresh game, whatever ran before it.
#include "tests/fuzz/script_games.h"

#include "platform/build_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <vector>

namespace wp {
namespace {

struct Script {
    std::string name, text;
};

// The end-to-end scenarios and the fuzzer's own seeds, by file name, and scripts that read the
// progress within the frame budget (most scenarios read it later).
std::vector<Script> seedScripts() {
    std::vector<Script> scripts{
        {"read keys", "print store TotalEarning\nprint store UnlockedLevel\nprint store Sound\n"
                      "print store Vehicle\nprint store FBVideo_ID\n"},
        {"read and write", "print store TotalEarning\nstore set TotalEarning int 5\nprint store TotalEarning\n"},
        {"cleared", "store clear\nprint store UnlockedLevel\n"},
        {"level with the progress", "set LevelManegs.Levelindex 0\nscene Gameplay\nframe 3\n"
                                    "print store TotalEarning\nprint store UnlockedLevel\nprint log\n"},
    };
    for (const char* folder : {"tests/scenarios", "tests/fuzz/seeds/scenario_script"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(WP_SOURCE_DIR) / folder)) {
            if (folder == std::string_view("tests/scenarios") && entry.path().extension() != ".scenario")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            scripts.push_back({entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {})});
        }
    std::sort(scripts.begin(), scripts.end(), [](const Script& a, const Script& b) { return a.name < b.name; });
    return scripts;
}

// The run's outputs with its data folder's path written as @DATA@, so runs compare.
std::string outputs(const fuzz::ScriptRun& run) {
    std::string all = std::string(run.ran ? "ran\n" : "failed\n") + run.out + "--- err\n" + run.err;
    const std::string folder = run.dataDir.string();
    for (std::size_t at = all.find(folder); at != std::string::npos; at = all.find(folder, at))
        all.replace(at, folder.size(), "@DATA@");
    return all;
}

const fuzz::ScriptAssets& assets() {
    static const fuzz::ScriptAssets shared(build::defaultAssetsDir,
                                           std::filesystem::path(WP_SOURCE_DIR) / "tests/fuzz/data/levels.json");
    return shared;
}

class ScriptGamesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scripts_ = new std::vector<Script>(seedScripts());
        fresh_ = new std::map<std::string, std::string>;
        const fuzz::ScriptGames games(assets().path(), false);
        for (const Script& s : *scripts_)
            (*fresh_)[s.name] = outputs(games.run(s.text, s.name));
    }
    static void TearDownTestSuite() {
        delete scripts_;
        delete fresh_;
    }

    // Runs the scripts in `order` on one kept store and compares each with its fresh run.
    static void expectFreshOutputs(const fuzz::ScriptGames& games, const std::vector<std::size_t>& order) {
        for (const std::size_t i : order) {
            const Script& s = (*scripts_)[i];
            EXPECT_EQ(outputs(games.run(s.text, s.name)), fresh_->at(s.name)) << s.name;
        }
    }

    static std::vector<Script>* scripts_;
    static std::map<std::string, std::string>* fresh_;
};

std::vector<Script>* ScriptGamesTest::scripts_ = nullptr;
std::map<std::string, std::string>* ScriptGamesTest::fresh_ = nullptr;

TEST_F(ScriptGamesTest, SeedsFindTheStoreAsAFreshGameDoesInAnyOrder) {
    ASSERT_GE(scripts_->size(), 30U);
    std::vector<std::size_t> order(scripts_->size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const fuzz::ScriptGames games(assets().path(), true);
    expectFreshOutputs(games, order);
    std::reverse(order.begin(), order.end());
    expectFreshOutputs(games, order);
    std::shuffle(order.begin(), order.end(), std::mt19937(23));
    expectFreshOutputs(games, order);
}

// Every script right after one that wrote progress, on one store.
TEST_F(ScriptGamesTest, AScriptAfterOneThatWroteProgressSeesNone) {
    const std::string writes =
        "store set TotalEarning int 999999\nstore set UnlockedLevel int 29\n"
        "store set Sound int 0\nstore set Vehicle int 3\nstore set FBVideo_ID text kept\nframe\n";
    const fuzz::ScriptGames games(assets().path(), true);
    for (std::size_t i = 0; i < scripts_->size(); ++i) {
        ASSERT_TRUE(games.run(writes, "writes").ran);
        const Script& s = (*scripts_)[i];
        EXPECT_EQ(outputs(games.run(s.text, s.name)), fresh_->at(s.name)) << s.name;
    }
}

} // namespace
} // namespace wp
