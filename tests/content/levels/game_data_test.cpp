// The level data loader: the shipped files load and describe a game whose levels get harder, and
// every broken file is reported by name and place, with the other files still loaded.
#include "content/levels/arena_props.h"
#include "content/levels/game_data.h"

#include "platform/log.h"
#include "tests/support/shipped_modes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>

namespace wp::content {
namespace {

// [SECTION] A small valid data set, to break one piece at a time

std::string vehicles() {
    // Prices run 0, 100, 200 and so on, because the loader wants the first vehicle to cost 0. The
    // other values are the same for every car, so a replaced "brake" or "acceleration" lands in
    // vehicles[0], where the text is found first.
    std::string list;
    for (int i = 0; i < playerVehicleCount; ++i)
        list +=
            std::string(i ? ",\n" : "") + R"({"name": "car)" + std::to_string(i) + R"(", "price": )" +
            std::to_string(i * 100) +
            R"(, "color": [1, 0, 0], "mass": 1200, "size": [1.8, 1.1, 4], "acceleration": 60, "handling": 60, "grip": 60, "brake": 60, "topSpeed": 120})";
    // The JSON error case turns the start into {"vehicles" [ and expects column 13: the brace is
    // column 1, the quoted key fills 2 to 11, the space is 12 and the stray bracket 13. Changing
    // this opening moves that column.
    return "{\"vehicles\": [\n" + list + "\n]}";
}

// The one kind must keep the name "scout", since each enemy written by levels() refers to it and
// the loader looks the name up here.
std::string enemies() {
    return R"({"kinds": [{"name": "scout", "color": [0.5, 0.3, 0.7], "mass": 1000, "size": [1.7, 1, 3.8],
        "acceleration": 20, "handling": 20, "grip": 60, "brake": 50, "topSpeed": 40}]})";
}

// The error cases depend on these places. The ground reaches from -100 to 100 on both axes, so an
// enemy at (0, 150) is off it. The crate covers x and z from 48 to 52, so (50, 51) is inside it.
// The crane gives no size, to get its kind's own, and is turned by 90 degrees. The spawn (0, -50)
// and the enemy at (0, 0) stay clear of all of them.
std::string environment(const std::string& name) {
    return R"({"name": ")" + name + R"(", "gripScale": 1, "sky": [0.5, 0.7, 0.9],
        "colors": {"ground": [0.4, 0.4, 0.4], "wall": [0.6, 0.6, 0.6], "ramp": [0.8, 0.7, 0.2]},
        "ground": [{"center": [0, 0], "size": [200, 200]}],
        "walls": [{"from": [-100, -100], "to": [100, -100]}],
        "props": [{"kind": "crate", "at": [50, 50], "size": [4, 2, 4]}, {"kind": "crane", "at": [-50, 50], "yaw": 90}],
        "ramps": [{"at": [50, -50], "width": 5, "length": 9, "height": 1.5, "surface": "rock"}],
        "deathZones": [{"kind": "water", "center": [0, 110], "size": [200, 20]}]})";
}

// The three arenas differ by name alone, so a replacement changes "First", and the errors for
// level 0 name "First" as well.
std::string environments() {
    return "{\"environments\": [" + environment("First") + ",\n" + environment("Second") + ",\n" +
           environment("Third") + "]}";
}

// The modes cover levels 0 to 9, 10 to 19 and 20 to 29 without gap or overlap. The broken cases
// shift one of these numbers to open a gap or make two modes claim a level.
std::string modes() {
    return R"({"modes": [
        {"number": 0, "counter": "UnlockedLevel", "firstLevel": 0, "levels": 10},
        {"number": 1, "counter": "UnlockedL1", "firstLevel": 10, "levels": 10},
        {"number": 2, "counter": "UnlockedL2", "firstLevel": 20, "levels": 10}]})";
}

// Thirty levels; 9 and 29 start on the spawn points of 8 and 28 (written "spawnOf": 8).
std::string levels() {
    std::string list;
    for (int i = 0; i < 30; ++i) {
        // Level 9 gets "spawnOf": 8 and level 29 gets "spawnOf": 28, each in place of a spawn of
        // its own. Both texts occur once in the file, so a case can aim at either level.
        const std::string spawn = i == 9 || i == 29 ? R"("spawnOf": )" + std::to_string(i - 1) + ", "
                                                    : R"("spawn": {"at": [0, -50], "heading": 0}, )";
        // "totalenemies" must agree with the enemies listed in the objectives, here one. The
        // separator goes before each level but the first, which puts every level on a line of its
        // own and leaves no comma after the last.
        list +=
            std::string(i ? ",\n" : "") + "{" + spawn + R"("missionText": "go )" + std::to_string(i) + "\", " +
            R"("totalenemies": 1, "objectives": [{"kind": "kill", "enemies": [{"kind": "scout", "at": [0, 0], "aggression": 0.3, "hits": 3}]}]})";
    }
    // The opening text and its line break take 13 characters, so level 0 starts at index 13. The
    // case with 31 levels copies from there up to the next line break, comma included, and puts
    // the copy in front; a change to this opening must be matched there.
    return "{\"levels\": [\n" + list + "\n]}";
}

// Holds a valid set of the five files in memory. A test calls load() to write them out, with at
// most one replacement, and read them back; tests that damage a file on disk call load() first and
// then loadGameData() themselves.
class DataFiles : public ::testing::Test {
protected:
    // Broken files are expected here, so their errors are not echoed. Clearing the log keeps lines
    // of earlier tests out of the checks on its last line.
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        files_ = {{"modes.json", modes()},
                  {"vehicles.json", vehicles()},
                  {"enemies.json", enemies()},
                  {"environments.json", environments()},
                  {"levels.json", levels()}};
    }
    // Runs even when an ASSERT has ended the test early, so the echo does not stay off for the
    // tests that follow.
    void TearDown() override { log::setEcho(true); }

    // Writes the files (with `text` in place of the first `from` in `file`) and loads them.
    GameData load(const std::string& file = {}, const std::string& from = {}, const std::string& text = {}) {
        // All five files are written on every call, so damage from an earlier load in the same
        // test is gone.
        for (auto& [name, content] : files_) {
            // The replacement is made in a copy; files_ stays valid for the next call.
            std::string written = content;
            if (name == file) {
                // Just the first match is replaced, so a text that is repeated in the file breaks
                // element 0: "hits": 3 changes levels[0], not the other 29.
                const std::size_t at = written.find(from);
                // A text that is no longer in the file fails the test here; otherwise the unbroken
                // set would load and the failure would show up somewhere less clear.
                EXPECT_NE(at, std::string::npos) << from;
                // EXPECT_NE does not end the function, and replace() with npos as its position
                // would throw.
                if (at != std::string::npos)
                    written.replace(at, from.size(), text);
            }
            // The stream is a temporary: it truncates the old file and is closed at the end of the
            // statement, so the content is on disk before the loader reads it.
            std::ofstream(dir_ / name) << written;
        }
        return loadGameData(dir_.path());
    }

    test::TempDir dir_;
    // Pairs of file name and content. The default empty name in load() matches none of them, which
    // is how load() without arguments writes the set unchanged.
    std::vector<std::pair<std::string, std::string>> files_;
};

// [SECTION] The shipped data

TEST(ShippedData, LoadsCompleteWithFourVehiclesThreeArenasAndThirtyLevels) {
    log::setEcho(false);
    const GameData& data = gameData(WP_SOURCE_DIR "/content");
    // Switched back before the first ASSERT, because a failing ASSERT returns from the test and
    // would leave the echo off.
    log::setEcho(true);
    // The message is built on failure alone, so front() is not called on the empty error list of a
    // complete set.
    ASSERT_TRUE(data.complete()) << data.errors.front();
    ASSERT_EQ(data.vehicles.size(), 4u);
    EXPECT_EQ(data.vehicles[0].price, 0);
    // Each price must be strictly above the one before; two vehicles at the same price fail.
    for (std::size_t i = 1; i < data.vehicles.size(); ++i)
        EXPECT_GT(data.vehicles[i].price, data.vehicles[i - 1].price) << "the garage sells dearer vehicles further on";
    ASSERT_EQ(data.environments.size(), 3u);
    EXPECT_GT(data.environments[0].gripScale, data.environments[2].gripScale) << "the pier is the slipperiest";
    ASSERT_EQ(data.levels.size(), 30u);
    // Compares addresses: a second call with the same path must hand back the same object, not an
    // equal copy.
    EXPECT_EQ(&data, &gameData(WP_SOURCE_DIR "/content")) << "loaded once";
}

TEST(ShippedData, ModesStartsAndMissionTextsAreTheGamesOwn) {
    log::setEcho(false);
    const GameData& data = gameData(WP_SOURCE_DIR "/content");
    log::setEcho(true);
    ASSERT_TRUE(data.complete());
    // The stored counters byte for byte; the menus' and level tests' table is this one.
    const LevelModes expected = test::shippedModes();
    // An ASSERT, since the loop below indexes both tables by the same number.
    ASSERT_EQ(data.modes.modes.size(), expected.modes.size());
    for (std::size_t m = 0; m < expected.modes.size(); ++m) {
        SCOPED_TRACE("mode " + std::to_string(m));
        EXPECT_EQ(data.modes.modes[m].number, expected.modes[m].number);
        EXPECT_EQ(data.modes.modes[m].counterKey, expected.modes[m].counterKey);
        EXPECT_EQ(data.modes.modes[m].firstLevelIndex, expected.modes[m].firstLevelIndex);
        EXPECT_EQ(data.modes.modes[m].levelCount, expected.modes[m].levelCount);
    }
    // 9 and 29 start on the spawn points of 8 and 28; the first level of modes 0 and 2 and every
    // level of mode 1 say "forward", the others "drive".
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const LevelDef& level = data.levels[static_cast<std::size_t>(i)];
        const bool shares = i == 9 || i == 29;
        // A level without "spawnOf" must hold nullopt, not some number. Level 9 must hold 8 and
        // level 29 must hold 28.
        EXPECT_EQ(level.spawnOf, shares ? std::optional(i - 1) : std::nullopt);
        // The loader leaves the spawn of a sharing level empty and does not copy the other
        // level's, so code that places the player has to follow spawnOf.
        EXPECT_EQ(level.spawn.has_value(), !shares);
        const bool forward = i == 0 || i == 20 || (i >= 10 && i < 20);
        EXPECT_EQ(level.missionText, forward ? "前进并摧毁敌人." : "驱动并摧毁敌人.");
    }
}

TEST(ShippedData, EachModeGetsHarder) {
    log::setEcho(false);
    const GameData& data = gameData(WP_SOURCE_DIR "/content");
    log::setEcho(true);
    ASSERT_TRUE(data.complete());
    struct Level {
        int enemies = 0;
        float aggression = 0; // mean
        // A level without bays keeps this huge value. It then never wins a minimum, and as the
        // last level of a mode it would fail the comparison below.
        float bay = 1e9f;     // smallest bay area
    };
    // Sums over all objectives of the level. The aggression field holds the sum until the division
    // at the end: enemies of 0.3 and 0.5 give 0.8, then 0.4.
    auto measure = [&](int index) {
        Level l;
        for (const ObjectiveDef& o : data.levels[static_cast<std::size_t>(index)].objectives) {
            for (const EnemyDef& e : o.enemies) {
                ++l.enemies;
                l.aggression += e.aggression;
            }
            for (const BayDef& b : o.bays)
                l.bay = std::min(l.bay, b.size.x * b.size.y);
        }
        // The max() keeps a level without enemies at 0; dividing 0 by 0 would give NaN, which
        // makes every comparison false.
        l.aggression /= static_cast<float>(std::max(l.enemies, 1));
        return l;
    };
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const Level first = measure(mode * 10);
        const Level last = measure(mode * 10 + 9);
        EXPECT_GT(last.enemies, first.enemies);
        EXPECT_GT(last.aggression, first.aggression);
        float firstBay = 1e9f;
        // The last bay is measured against the smallest one of the mode's first five levels, 10 to
        // 14 for mode 1, so it does not matter which of these have bays.
        for (int i = mode * 10; i < mode * 10 + 5; ++i)
            firstBay = std::min(firstBay, measure(i).bay);
        EXPECT_LT(last.bay, firstBay) << "tighter bays";
    }
}

// [SECTION] Broken files

TEST_F(DataFiles, TheSmallSetLoads) {
    // The base for the broken cases: as the unchanged set has no errors, an error after one
    // replacement comes from that replacement.
    const GameData data = load();
    EXPECT_TRUE(data.complete()) << data.errors.front();
    EXPECT_EQ(data.levels.size(), 30u);
    EXPECT_FALSE(data.levels[9].spawn);
    ASSERT_TRUE(data.levels[8].spawn);
}

TEST_F(DataFiles, PropsTakeTheirKindsSizeAndACraneStandsOnItsSills) {
    // An enemy in the lane between the crane's sills stands clear of it.
    const GameData data = load("levels.json", R"("at": [0, 0])", R"("at": [-50, 50])");
    // The replaced place is the enemy of level 0, now at the crane's very centre. A complete set
    // shows that the crane blocks by its sills and not by its whole box.
    ASSERT_TRUE(data.complete()) << data.errors.front();
    const EnvironmentDef& env = data.environments[0];
    ASSERT_EQ(env.props.size(), 2u);
    const ArenaProp& crate = env.props[0];
    EXPECT_EQ(crate.kind, ArenaProp::Kind::crate);
    EXPECT_EQ(crate.block.size.y, 2);
    // Half of the height of 2, as a block is placed by its centre.
    EXPECT_EQ(crate.block.center.y, 1) << "stands on the ground";
    EXPECT_EQ(arenaPropColliders(crate).size(), 1u);
    const ArenaProp& crane = env.props[1];
    EXPECT_EQ(crane.block.size.x, arenaPropLook(ArenaProp::Kind::crane).size.x) << "the kind's own size";
    const std::vector<Block> sills = arenaPropColliders(crane);
    ASSERT_EQ(sills.size(), 2u);
    for (const Block& sill : sills) {
        // Turned by 90 degrees: the crane's 10 m across lie along z, its sills run along x.
        EXPECT_NEAR(sill.center.x, -50, 1e-4f);
        // Half of the 10 m is 5, and each sill's centre lies half a leg's width inside that edge.
        // The abs() accepts the sill on either side of z = 50; the check after the loop tells
        // which is which.
        EXPECT_NEAR(std::abs(sill.center.z - 50), 5 - craneLeg / 2, 1e-4f);
        EXPECT_EQ(sill.center.y, craneSill / 2);
        EXPECT_EQ(sill.yaw, 90);
    }
    EXPECT_GT(sills[0].center.z, 50) << "local -x turned by 90 degrees points along +z";
    ASSERT_EQ(env.ramps.size(), 1u);
    EXPECT_EQ(env.ramps[0].surface, MeshRenderer::Surface::rock);
}

TEST_F(DataFiles, BoundsWrittenAsDecimalsAreInside) {
    // Both ends of the range count as inside. 0.1 is the delicate one: as a float it is about
    // 0.1000000015, a little above the double 0.1, so comparing the number read as a double with a
    // float bound would refuse it.
    const std::pair<const char*, float> inside[] = {{"0.1", 0.1f}, {"2", 2.0f}, {"0.35", 0.35f}};
    for (const auto& [written, value] : inside) {
        SCOPED_TRACE(written);
        const GameData data = load("environments.json", R"("gripScale": 1)", std::string(R"("gripScale": )") + written);
        ASSERT_TRUE(data.complete()) << data.errors.front();
        EXPECT_EQ(data.environments[0].gripScale, value);
    }
    // 1e300 is far beyond what a float holds. The message still shows it, so the value must be
    // checked before it is narrowed.
    const std::pair<const char*, const char*> outside[] = {{"0.09", "0.09 is outside 0.1 to 2"},
                                                           {"2.01", "2.01 is outside 0.1 to 2"},
                                                           {"1e300", "1e+300 is outside 0.1 to 2"}};
    for (const auto& [written, says] : outside) {
        SCOPED_TRACE(written);
        const GameData data = load("environments.json", R"("gripScale": 1)", std::string(R"("gripScale": )") + written);
        ASSERT_EQ(data.errors.size(), 1u);
        EXPECT_EQ(data.errors[0], std::string("environments.json: environments[0].gripScale: ") + says);
    }
}

TEST_F(DataFiles, EachProblemNamesItsFileAndPlaceAndTheOthersStillLoad) {
    struct Case {
        std::string file, from, to;
        std::string says;
    };
    // Where two entries clash, the later one is blamed: giving mode 1 the number 2 is reported at
    // modes[2], and renaming car3 to car2 at vehicles[3]. An expected text may be a part of the
    // message, which is how some cases leave out its start or its end.
    const Case cases[] = {
        {"vehicles.json", "{\"vehicles\"", "{\"vehicles\" [", "vehicles.json: JSON error at line 1, column 13"},
        {"vehicles.json", R"({"name": "car3")", R"({"name": "car2")",
         "vehicles.json: vehicles[3].name: the name \"car2\" is used twice"},
        {"vehicles.json", R"("acceleration": 60)", R"("acceleration": 150)",
         "vehicles.json: vehicles[0].acceleration: 150 is outside 0 to 100"},
        {"vehicles.json", R"("brake": 60)", R"("brakes": 60)", "vehicles.json: vehicles[0]: unknown key \"brakes\""},
        {"vehicles.json", R"("price": 0)", R"("price": 10)",
         "vehicles.json: vehicles[0].price: the first vehicle is every player's and costs 0"},
        {"enemies.json", R"("mass": 1000)", R"("mass": "heavy")",
         "enemies.json: kinds[0].mass: expected a number, found a text"},
        {"environments.json", R"("kind": "water")", R"("kind": "lava")",
         "environments.json: environments[0].deathZones[0].kind: unknown death zone kind \"lava\""},
        {"environments.json", R"("gripScale": 1, )", "", "environments.json: environments[0]: missing \"gripScale\""},
        {"environments.json", R"("kind": "crate")", R"("kind": "barrel")",
         "environments.json: environments[0].props[0].kind: unknown prop kind \"barrel\" (known: container, crate, "
         "bollard, crane, boulder, rockWall, iceBlock, snowBank, railing)"},
        {"environments.json", R"("size": [4, 2, 4])", R"("size": [4, 0, 4])",
         "environments.json: environments[0].props[0].size"},
        {"environments.json", R"("surface": "rock")", R"("surface": "lava")",
         "environments.json: environments[0].ramps[0].surface: unknown surface \"lava\""},
        {"levels.json", R"("totalenemies": 1)", R"("totalenemies": 5)",
         "levels.json: levels[0].totalenemies: says 5, but the objectives hold 1 enemies"},
        {"levels.json", R"("kind": "scout")", R"("kind": "tank")",
         "levels.json: levels[0].objectives[0].enemies[0].kind: no enemy kind \"tank\" in enemies.json"},
        {"levels.json", R"("at": [0, 0])", R"("at": [0, 150])",
         "levels.json: levels[0].objectives[0].enemies[0].at: (0, 150) is not on the ground of First"},
        {"levels.json", R"("at": [0, 0])", R"("at": [50, 51])", "is inside or next to a wall or obstacle of First"},
        // Beside a crane's sill (its lane between the sills stays free; turned by 90 degrees, the
        // 10 m across lie along z).
        {"levels.json", R"("at": [0, 0])", R"("at": [-46.5, 45.5])",
         "is inside or next to a wall or obstacle of First"},
        {"levels.json", R"("hits": 3)", R"("hits": 0)",
         "levels.json: levels[0].objectives[0].enemies[0].hits: 0 is outside 1 to 7"},
        {"levels.json", R"("kind": "kill")", R"("kind": "protect")",
         "levels.json: levels[0].objectives[0].kind: unknown objective kind \"protect\""},
        {"levels.json", R"("kind": "kill", "enemies")",
         R"("kind": "kill", "bays": [{"at": [0, 20], "size": [5, 7]}], "enemies")",
         "levels.json: levels[0].objectives[0].bays: a kill objective has no bays"},
        {"levels.json", R"("kind": "kill")", R"("kind": "secure")",
         "levels.json: levels[0].objectives[0]: a rescue or secure objective needs a bay"},
        // A level starts on its own spawn point or on another's of its own mode that has one.
        {"levels.json", R"("spawnOf": 8, )", "", "levels.json: levels[9]: missing \"spawn\" (or \"spawnOf\""},
        {"levels.json", R"("spawnOf": 8, )", R"("spawnOf": 8, "spawn": {"at": [0, -50]}, )",
         "levels.json: levels[9].spawnOf: a level starts on its own \"spawn\" or on another level's"},
        {"levels.json", R"("spawnOf": 8)", R"("spawnOf": 30)",
         "levels.json: levels[9].spawnOf: there is no level 30 (levels are 0 to 29)"},
        {"levels.json", R"("spawnOf": 8)", R"("spawnOf": 9)",
         "levels.json: levels[9].spawnOf: a level cannot start on its own spawn point"},
        {"levels.json", R"("spawnOf": 28)", R"("spawnOf": 9)",
         "levels.json: levels[29].spawnOf: level 9 has no spawn point of its own (it starts on level 8's)"},
        {"levels.json", R"("spawnOf": 28)", R"("spawnOf": 7)",
         "levels.json: levels[29].spawnOf: level 7 is in mode 0, this level in mode 2"},
        {"levels.json", R"("missionText": "go 0", )", "", "levels.json: levels[0]: missing \"missionText\""},
        // A level beyond those the modes hold is in no mode.
        {"levels.json", "{\"levels\": [\n",
         "{\"levels\": [\n" + levels().substr(13, levels().find('\n', 13) - 13) + "\n",
         "levels.json: levels: expected 30 levels, found 31"},
        // The modes: three, numbered 0 to 2, counted by keys of their own, holding each level from
        // 0 on once.
        {"modes.json", R"({"number": 1, "counter": "UnlockedL1", "firstLevel": 10, "levels": 10},)", "",
         "modes.json: modes: expected 3 modes (numbers 0 to 2), found 2"},
        {"modes.json", R"("number": 1)", R"("number": 2)", "modes.json: modes[2].number: mode 2 is listed twice"},
        {"modes.json", R"("counter": "UnlockedL1")", R"("counter": "UnlockedLevel")",
         "modes.json: modes[1].counter: the counter \"UnlockedLevel\" is also mode 0's"},
        {"modes.json", R"("counter": "UnlockedL1")", R"("counter": "")",
         "modes.json: modes[1].counter: a counter key is needed"},
        {"modes.json", R"("firstLevel": 10, "levels": 10)", R"("firstLevel": 10, "levels": 9)",
         "modes.json: modes[2].firstLevel: level 19 is in no mode"},
        {"modes.json", R"("firstLevel": 0)", R"("firstLevel": 2)",
         "modes.json: modes[0].firstLevel: levels 0 to 1 are in no mode"},
        {"modes.json", R"("firstLevel": 10)", R"("firstLevel": 9)",
         "modes.json: modes[1].firstLevel: level 9 is also in mode 0"},
        {"modes.json", R"("levels": 10})", R"("levels": 11})", "modes.json: modes[0].levels: 11 is outside 1 to 10"},
        {"modes.json", R"("number": 0,)", R"("number": 0, "name": "Harbour",)",
         "modes.json: modes[0]: unknown key \"name\""},
        {"levels.json", "{\"levels\": [\n{", "{\"levels\": [\n{\"objectives\": [], ", "appears twice in levels[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Without this, the last line of the log could come from the case before and hide a load
        // that logged nothing.
        log::clear();
        const GameData data = load(c.file, c.from, c.to);
        // One error is expected even when a break upsets several rules. With "firstLevel": 2, mode
        // 0 leaves levels 0 and 1 free and also runs on to level 11, into mode 1, yet just the gap
        // is reported.
        ASSERT_EQ(data.errors.size(), 1u);
        EXPECT_NE(data.errors[0].find(c.says), std::string::npos) << data.errors[0];
        // rfind() with position 0 tests for a prefix: it can match at the very start or not at
        // all.
        EXPECT_EQ(data.errors[0].rfind(c.file + ": ", 0), 0u) << "names its file first: " << data.errors[0];
        // back() on an empty log would be undefined, so this must end the test.
        ASSERT_FALSE(log::lines().empty());
        EXPECT_EQ(log::lines().back().level, log::Level::error);
        EXPECT_EQ(log::lines().back().text, "level data: " + data.errors[0]);
        // The broken file's part is empty; the others are there.
        EXPECT_EQ(data.modes.modes.empty(), c.file == "modes.json");
        EXPECT_EQ(data.vehicles.empty(), c.file == "vehicles.json");
        EXPECT_EQ(data.enemyKinds.empty(), c.file == "enemies.json");
        EXPECT_EQ(data.environments.empty(), c.file == "environments.json");
        // Levels name enemy kinds and stand in arenas, yet they are kept when one of those files
        // is broken, and they add no errors of their own about it.
        EXPECT_EQ(data.levels.empty(), c.file == "levels.json");
    }
}

TEST_F(DataFiles, FilesAbove16MiBAndNulBytesAreRefused) {
    struct Case {
        std::string tail; // appended to a valid levels.json
        std::string says;
    };
    // The length 1 is needed for the NUL: a string built from the literal alone would end before
    // it and be empty. The second tail is as long as the whole limit, so together with the valid
    // JSON before it the file is too large.
    const Case cases[] = {
        {std::string("\0", 1) + "garbage", "a NUL byte"},
        {std::string(maxDataFileBytes, ' '), "levels.json: larger than 16 MiB (16777216 bytes), not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Writes clean files again, which removes the tail of the case before.
        load();
        std::ofstream(dir_ / "levels.json", std::ios::app | std::ios::binary) << c.tail;
        // Calls the loader directly, since load() would write the files anew and lose the tail.
        const GameData data = loadGameData(dir_.path());
        ASSERT_EQ(data.errors.size(), 1u);
        EXPECT_NE(data.errors[0].find(c.says), std::string::npos) << data.errors[0];
        EXPECT_EQ(data.errors[0].rfind("levels.json: ", 0), 0u) << data.errors[0];
        EXPECT_TRUE(data.levels.empty());
    }
    // Up to the limit a file is read.
    load();
    const auto size = std::filesystem::file_size(dir_ / "levels.json");
    // Fills the file up to exactly 16777216 bytes, so the limit itself is still allowed. JSON
    // permits spaces after the closing brace, so the content stays valid.
    std::ofstream(dir_ / "levels.json", std::ios::app | std::ios::binary) << std::string(maxDataFileBytes - size, ' ');
    EXPECT_TRUE(loadGameData(dir_.path()).complete());
}

TEST_F(DataFiles, AMissingFileIsNamed) {
    load();
    std::filesystem::remove(dir_ / "enemies.json");
    // Again not load(), which would bring the removed file back.
    const GameData data = loadGameData(dir_.path());
    ASSERT_EQ(data.errors.size(), 1u);
    EXPECT_EQ(data.errors[0], "enemies.json: cannot be read from " + dir_.path().string());
    // Without the kinds the levels still load (their kinds cannot be checked), but the set is
    // not complete.
    EXPECT_FALSE(data.complete());
    // The levels name the kind "scout", which is unknown now; that must neither drop them nor add
    // a second error.
    EXPECT_EQ(data.levels.size(), 30u);
}

} // namespace
} // namespace wp::content
