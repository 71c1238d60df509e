// A player's levels file: the docs' example and the shipped levels read clean; each broken file
// names its problem by place, line and column, every problem of a file in one pass; a file that
// reads takes the place of the shipped levels it covers, and one that does not leaves no levels.
#include "content/levels/game_data.h"
#include "content/levels/json_place.h"

#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace wp::content {
namespace {

// Reads the file in binary mode, so that line breaks stay as they are on disk and positions
// counted in the text match those in the file. A file that cannot be opened gives an empty string,
// which SetUp turns into a failure.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loading writes to the log, so its echo is off for the call. The echo is on afterwards whatever
// it was before: a test that wants it off has to switch it off after calling this.
const GameData& shipped() {
    log::setEcho(false);
    const GameData& data = gameData(WP_SOURCE_DIR "/content");
    log::setEcho(true);
    return data;
}

// Line and column (from 1) of the first `marker` in `text`.
std::pair<std::size_t, std::size_t> placeOf(const std::string& text, const std::string& marker) {
    // A marker that is absent gives npos: `before` is then the whole text and the column comes out
    // as a number no real place has, so the comparison in the test fails.
    const std::size_t at = text.find(marker);
    const std::string before = text.substr(0, at);
    const std::size_t lastBreak = before.rfind('\n');
    return {1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')),
            lastBreak == std::string::npos ? at + 1 : at - lastBreak};
}

// Gives each test the shipped data, the docs' example as text and a directory of its own to write
// levels files to. Tests change a copy of the example, so their search texts have to match its
// spelling and spacing exactly.
class LevelsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // complete shipped data and on an example that is not empty.
        ASSERT_TRUE(shipped().complete());
        example_ = fileText(WP_SOURCE_DIR "/docs/level-example.json");
        ASSERT_FALSE(example_.empty());
    }

    // The example with the first `from` replaced by `to`, read as a levels file.
    LevelsFile read(const std::string& from, const std::string& to) {
        // Starts again from the untouched example, so changes of earlier calls do not add up.
        text_ = example_;
        const std::size_t at = text_.find(from);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one. The replacement is skipped when `from` is missing, as replacing at npos
        // would throw.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text_.replace(at, from.size(), to);
        // The stream is a temporary: it is closed, and so flushed, at the end of this statement,
        // before the next one reads the file.
        std::ofstream(dir_ / "mine.json", std::ios::binary) << text_;
        return readLevelsFile(dir_ / "mine.json", shipped());
    }

    test::TempDir dir_;
    std::string example_;
    // Kept beyond read() so that a test can look up with placeOf where the changed value stands.
    std::string text_; // as last written
};

// Guards the documentation and the game's own data against the reader: a rule added to the reader
// that either file breaks shows up here.
TEST_F(LevelsFileTest, TheExampleAndTheShippedLevelsReadClean) {
    const LevelsFile mine = readLevelsFile(WP_SOURCE_DIR "/docs/level-example.json", shipped());
    // What follows << is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(mine.problems.empty()) << mine.problems.front().message();
    ASSERT_EQ(mine.levels.size(), 1u);
    EXPECT_EQ(mine.levels[0].objectives.size(), 2u);

    const LevelsFile game = readLevelsFile(WP_SOURCE_DIR "/content/data/levels.json", shipped());
    EXPECT_TRUE(game.problems.empty()) << game.problems.front().message();
    EXPECT_EQ(game.levels.size(), 30u);
}

TEST_F(LevelsFileTest, EachBrokenFileNamesItsProblemWithItsPlace) {
    struct Case {
        const char* name;
        // Only the first `from` in the example is replaced. Where a text occurs more than once,
        // the problem is expected at its first place.
        std::string from, to;
        std::string path;   // of the problem
        std::string says;   // part of the problem
        std::string marker; // where the value starts in the text (empty: no place)
    };
    // Some cases rename a key, such as "unused", to keep the rest valid JSON. The bay at (-20, 86)
    // with size 6 by 12 reaches 3 to the side and 6 ahead, hence the corner (-23, 92). The enemy
    // at (2, -68) is about 2.8 m from the spawn point at (0, -70), under the 5 m limit. NaN is no
    // JSON value and 1e999 does not fit a double, so both fail in the parser, before there is a
    // path to name.
    const Case cases[] = {
        {"no objectives", R"("objectives": [
        {)",
         R"("objectives": [], "unused": [
        {)",
         "levels[0].objectives", "a level needs at least one objective", "[]"},
        {"objectives missing", R"("objectives")", R"("goals")", "levels[0]", "missing \"objectives\"", R"({
      "note")"},
        {"bay outside the arena", R"("at": [-20, 20])", R"("at": [-20, 400])", "levels[0].objectives[1].bays[0].at",
         "(-20, 400) is not on the ground of Harbour", "[-20, 400]"},
        {"bay over the edge", R"("at": [-20, 20], "heading": 0, "size": [6, 8])",
         R"("at": [-20, 86], "heading": 0, "size": [6, 12])", "levels[0].objectives[1].bays[0].size",
         "the bay's corner (-23, 92) is not on the ground of Harbour", "[6, 12]"},
        {"unknown enemy kind", R"("kind": "scout")", R"("kind": "tank")", "levels[0].objectives[0].enemies[0].kind",
         "no enemy kind \"tank\" in enemies.json", "\"tank\""},
        {"NaN", R"("aggression": 0.2)", R"("aggression": NaN)", "", "JSON error at line 10, column", ""},
        {"a number too large", R"("aggression": 0.2)", R"("aggression": 1e999)", "", "JSON error at line 10, column",
         ""},
        {"spawn inside a wall", R"("spawn": {"at": [0, -70])", R"("spawn": {"at": [-90, -70])", "levels[0].spawn.at",
         "(-90, -70) is inside or next to a wall or obstacle of Harbour", "[-90, -70]"},
        {"spawn by the water", R"("spawn": {"at": [0, -70])", R"("spawn": {"at": [-22.5, 89])", "levels[0].spawn.at",
         "is in or next to a death zone of Harbour", "[-22.5, 89]"},
        {"spawn missing", R"("spawn": {"at": [0, -70], "heading": 0},)", "", "levels[0]", "missing \"spawn\"", R"({
      "note")"},
        {"enemy on the spawn point", R"("at": [10, -30])", R"("at": [2, -68])", "levels[0].objectives[0].enemies[0].at",
         "is less than 5 m from the spawn point", "[2, -68]"},
        {"enemy count", R"("totalenemies": 1)", R"("totalenemies": 2)", "levels[0].totalenemies",
         "says 2, but the objectives hold 1 enemies", R"(2,
      "objectives")"},
        {"unknown objective kind", R"("kind": "secure")", R"("kind": "protect")", "levels[0].objectives[1].kind",
         "unknown objective kind \"protect\"", "\"protect\""},
        {"kill objective without enemies",
         R"("enemies": [{"kind": "scout", "at": [10, -30], "heading": 180, "aggression": 0.2, "hits": 2}])",
         R"("enemies": [])", "levels[0].objectives[0]", "a kill objective needs enemies", R"({
          "kind": "kill")"},
        {"secure objective with an enemy", R"("bays")",
         R"("enemies": [{"kind": "scout", "at": [30, 0], "aggression": 0.2, "hits": 2}], "bays")",
         "levels[0].objectives[1].enemies", "only kill objectives have enemies",
         "[{\"kind\": \"scout\", \"at\": [30, 0]"},
        {"hits out of range", R"("hits": 2)", R"("hits": 9)", "levels[0].objectives[0].enemies[0].hits",
         "9 is outside 1 to 7", "9}"},
        {"heading out of range", R"("heading": 180)", R"("heading": 400)", "levels[0].objectives[0].enemies[0].heading",
         "400 is outside -360 to 360", "400"},
        {"a text for a number", R"("hits": 2)", R"("hits": "two")", "levels[0].objectives[0].enemies[0].hits",
         "expected a number, found a text", "\"two\""},
        {"misspelt key", R"("hideAfter")", R"("hideafter")", "levels[0].objectives[1].props[0]",
         "unknown key \"hideafter\"", R"({"center": [-15.5)"},
        {"no levels", R"("levels": [)", R"("levels": [], "old": [)", "levels", "expected 1 to 30 levels, found 0",
         "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelsFile file = read(c.from, c.to);
        EXPECT_TRUE(file.levels.empty()) << "a file with problems plays no level";
        // Path and text must match in the same problem. Others may stand beside it, since one
        // change can break more than one rule: a renamed key is both missing and unknown.
        const auto named = std::find_if(file.problems.begin(), file.problems.end(), [&](const LevelProblem& p) {
            return p.path == c.path && p.problem.find(c.says) != std::string::npos;
        });
        // Not finding the problem fails this case but lets the remaining ones run. The `continue`
        // is needed because `named` points past the end here.
        if (named == file.problems.end()) {
            ADD_FAILURE() << (file.problems.empty() ? "no problem" : file.problems.front().message());
            continue;
        }
        EXPECT_EQ(named->file, (dir_ / "mine.json").string());
        // rfind with start 0 can match only at the beginning, so this checks that the message
        // starts with the file's name.
        EXPECT_EQ(named->message().rfind(named->file + ": ", 0), 0u) << named->message();
        if (c.marker.empty())
            continue;
        // The marker is looked up in the text read() has just written, so the expected place
        // follows the example when lines are added to it. It must not occur earlier in the text
        // than the value meant.
        const auto [line, column] = placeOf(text_, c.marker);
        EXPECT_EQ(named->line, line) << named->message();
        EXPECT_EQ(named->column, column) << named->message();
    }
}

// Compares the full list of paths, so a problem too many, one missing and a different order all
// fail.
TEST_F(LevelsFileTest, EveryProblemOfAFileInOnePass) {
    // Three places broken in the example, and one enemy broken twice.
    std::string broken = example_;
    // Spelling out the type of the first pair fixes the element type for the others. The four
    // changes touch different texts, so the order in which they are applied does not matter.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{R"("spawn": {"at": [0, -70])", R"("spawn": {"at": [-90, -70])"},
          {R"("kind": "scout")", R"("kind": "tank")"},
          {R"("hits": 2)", R"("hits": 0)"},
          {R"("at": [-20, 20])", R"("at": [-20, 400])"}}) {
        // A text that is no longer in the example gives npos here, and replace then throws
        // std::out_of_range, which fails the test.
        broken.replace(broken.find(from), from.size(), to);
    }
    std::ofstream(dir_ / "mine.json", std::ios::binary) << broken;
    const LevelsFile file = readLevelsFile(dir_ / "mine.json", shipped());
    std::vector<std::string> paths;
    for (const LevelProblem& p : file.problems)
        paths.push_back(p.path);
    // The enemy with the unknown kind has its hits checked as well, and it still counts as an
    // enemy: no problem about "totalenemies" is in the list.
    const std::vector<std::string> expected{"levels[0].spawn.at", "levels[0].objectives[0].enemies[0].kind",
                                            "levels[0].objectives[0].enemies[0].hits",
                                            "levels[0].objectives[1].bays[0].at"};
    EXPECT_EQ(paths, expected);

    // A list that is not a list is one problem, not also the counts it leaves unknown.
    const LevelsFile notAList =
        read(R"("enemies": [{"kind": "scout", "at": [10, -30], "heading": 180, "aggression": 0.2, "hits": 2}])",
             R"("enemies": {"kind": "scout"})");
    ASSERT_EQ(notAList.problems.size(), 1u) << notAList.problems.back().message();
    // The message is file, path and problem joined by ": ". Line and column are not part of it,
    // they have fields of their own.
    EXPECT_EQ(notAList.problems[0].message(),
              (dir_ / "mine.json").string() + ": levels[0].objectives[0].enemies: expected an array, found an object");
}

TEST_F(LevelsFileTest, ALevelThatStartsOnTheSpawnBeforeKeepsItsEnemiesOffIt) {
    // Ten levels: index 9, without spawn keys, starts where the shipped level 9 does, on the spawn
    // point of 8, at (0, -70).
    auto level = [](const std::string& spawn, const std::string& enemyAt) {
        return "{" + spawn +
               R"("totalenemies": 1, "objectives": [{"kind": "kill", "enemies": [{"kind": "scout", "at": )" + enemyAt +
               R"(, "aggression": 0.2, "hits": 2}]}]})";
    };
    auto file = [&](const std::string& lastEnemyAt) {
        std::string levels;
        for (int i = 0; i < 9; ++i)
            levels += level(R"("spawn": {"at": [0, -70]}, )", "[10, -30]") + ",\n";
        return "{\"levels\": [\n" + levels + level("", lastEnemyAt) + "\n]}";
    };
    // (10, -30) is about 41 m from (0, -70), well clear of the 5 m limit.
    std::ofstream(dir_ / "ten.json", std::ios::binary) << file("[10, -30]");
    const LevelsFile clear = readLevelsFile(dir_ / "ten.json", shipped());
    EXPECT_TRUE(clear.problems.empty()) << clear.problems.front().message();
    EXPECT_EQ(clear.levels.size(), 10u);

    // Only the last level's enemy moves, to about 2.8 m from the inherited spawn point. The nine
    // levels before it keep theirs, so one problem is expected.
    std::ofstream(dir_ / "ten.json", std::ios::binary) << file("[2, -68]");
    const LevelsFile crowded = readLevelsFile(dir_ / "ten.json", shipped());
    ASSERT_EQ(crowded.problems.size(), 1u);
    EXPECT_EQ(crowded.problems[0].path, "levels[9].objectives[0].enemies[0].at");
    EXPECT_EQ(crowded.problems[0].problem, "(2, -68) is less than 5 m from the spawn point at (0, -70)");
    EXPECT_EQ(crowded.problems[0].line, 11u);
}

TEST_F(LevelsFileTest, ALevelStartsOnASpawnPointOfItsModeThatTheGameWillHave) {
    // `count` levels of one wreck each, the last with `last` for its spawn keys.
    auto file = [](int count, const std::string& last) {
        std::string levels;
        for (int i = 0; i < count; ++i)
            levels +=
                std::string(i ? ",\n" : "") + "{" + (i + 1 < count ? R"("spawn": {"at": [0, -70]}, )" : last) +
                R"("totalenemies": 1, "objectives": [{"kind": "kill", "enemies": [{"kind": "scout", "at": [10, -30], "aggression": 0.2, "hits": 2}]}]})";
        return "{\"levels\": [\n" + levels + "\n]}";
    };
    // 2 m from the first enemy of the shipped level 9, which starts on level 8's spawn point.
    const Vec2 enemy = shipped().levels[9].objectives[0].enemies[0].place.at;
    const Vec2 nextToEnemy{enemy.x, enemy.y + 2};
    // Writes numbers as the reader's messages do, 10 and not 10.000000 as std::to_string would.
    // The same text serves as the file's input and as the expected message.
    auto coordinates = [](Vec2 p, const char* between) {
        std::ostringstream out;
        out << p.x << between << p.y;
        return out.str();
    };
    struct Case {
        const char* name;
        int count;
        std::string last;
        std::optional<int> startsOn; // when it reads
        std::string path, says;      // the problem otherwise
    };
    // `count` decides which shipped levels stay. With 10 levels the file replaces level 9 too, and
    // its last level can point to the file's own level 3. With 1, levels 1 to 29 stay shipped and
    // can be pointed to. With 9, the last one is level 8, while the shipped level 9 stays and
    // still depends on its spawn point.
    const Case cases[] = {
        {"on a level of the file", 10, R"("spawnOf": 3, )", 3, "", ""},
        {"on a shipped level of its mode", 1, R"("spawnOf": 5, )", 5, "", ""},
        {"on a level of another mode", 1, R"("spawnOf": 12, )", std::nullopt, "levels[0].spawnOf",
         "level 12 is in mode 1, this level in mode 0: a level starts in its own mode's arena"},
        {"on a shipped level without a spawn point", 1, R"("spawnOf": 9, )", std::nullopt, "levels[0].spawnOf",
         "level 9 has no spawn point of its own (it starts on level 8's)"},
        {"on one that does not exist", 1, R"("spawnOf": 30, )", std::nullopt, "levels[0].spawnOf",
         "there is no level 30 (levels are 0 to 29)"},
        // The shipped level 9 starts on level 8's spawn point, which the file takes away.
        {"taking the spawn point a shipped level starts on", 9, R"("spawnOf": 7, )", std::nullopt, "levels[8]",
         "the shipped level 9 starts on this level's spawn point, so it needs a \"spawn\" of its own"},
        {"moving it next to an enemy of that shipped level", 9,
         R"("spawn": {"at": [)" + coordinates(nextToEnemy, ", ") + "]}, ", std::nullopt, "levels[8].spawn.at",
         "(" + coordinates(nextToEnemy, ", ") + ") is less than 5 m from an enemy at (" + coordinates(enemy, ", ") +
             ") of the shipped level 9, which starts here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir_ / "mine.json", std::ios::binary) << file(c.count, c.last);
        const LevelsFile read = readLevelsFile(dir_ / "mine.json", shipped());
        if (c.startsOn) {
            ASSERT_TRUE(read.problems.empty()) << read.problems.front().message();
            // back() is the level that got `last`. A level that borrows a spawn point holds the
            // index of the other level and no place of its own.
            EXPECT_EQ(read.levels.back().spawnOf, c.startsOn);
            EXPECT_FALSE(read.levels.back().spawn);
            continue;
        }
        // Exactly one problem: a bad spawn reference must not draw further ones after it, such as
        // a missing spawn.
        ASSERT_EQ(read.problems.size(), 1u) << (read.problems.empty() ? "none" : read.problems.back().message());
        EXPECT_EQ(read.problems[0].path, c.path);
        EXPECT_EQ(read.problems[0].problem, c.says);
    }
}

TEST_F(LevelsFileTest, WhatAPlayersLevelLeavesOutIsTheShippedLevelsItReplaces) {
    // Level 9 without spawn keys starts where the shipped level 9 does; a level without a mission
    // text shows the shipped one's, and one with a text its own.
    const LevelsFile inherits = read(R"("totalenemies": 1,)", R"("missionText": "Wreck it.", "totalenemies": 1,)");
    ASSERT_TRUE(inherits.problems.empty()) << inherits.problems.front().message();
    EXPECT_EQ(inherits.levels[0].missionText, "Wreck it.");
    const LevelsFile example = readLevelsFile(WP_SOURCE_DIR "/docs/level-example.json", shipped());
    ASSERT_EQ(example.levels.size(), 1u);
    EXPECT_EQ(example.levels[0].missionText, shipped().levels[0].missionText);
    // Without this, the comparison above would also hold if both texts were empty.
    EXPECT_FALSE(example.levels[0].missionText.empty());
}

TEST_F(LevelsFileTest, UnreadableFilesAreNamed) {
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string says;
    };
    // The length has to be given: built from the literal alone, the string would end at the NUL
    // and be empty.
    std::ofstream(dir_ / "nul.json", std::ios::binary) << example_ << std::string("\0", 1);
    // The padding alone is as long as the limit, so the file is above it whatever the example's
    // length. Spaces after the document are valid JSON, so size is the one thing wrong with it.
    std::ofstream(dir_ / "big.json", std::ios::binary) << example_ << std::string(maxDataFileBytes, ' ');
    std::filesystem::create_directory(dir_ / "folder.json");
    const Case cases[] = {
        {"missing", dir_ / "none.json", "cannot be read"},
        {"a folder", dir_ / "folder.json", "is a folder, not a file"},
        {"a NUL byte", dir_ / "nul.json", "a NUL byte"},
        {"above 16 MiB", dir_ / "big.json", "larger than 16 MiB (16777216 bytes), not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelsFile file = readLevelsFile(c.file, shipped());
        // A file that cannot be read gives one problem and no levels, the same form as a file with
        // broken content, so callers need no second way to handle it.
        ASSERT_EQ(file.problems.size(), 1u);
        EXPECT_NE(file.problems[0].message().find(c.says), std::string::npos) << file.problems[0].message();
        EXPECT_EQ(file.problems[0].message().rfind(c.file.string() + ": ", 0), 0u);
        EXPECT_TRUE(file.levels.empty());
    }
}

TEST_F(LevelsFileTest, AFileThatReadsTakesThePlaceOfTheLevelsItCovers) {
    log::setEcho(false);
    const GameData mine = loadGameData(WP_SOURCE_DIR "/content/data", WP_SOURCE_DIR "/docs/level-example.json");
    log::setEcho(true);
    ASSERT_TRUE(mine.complete()) << mine.errors.front();
    // The example holds one level, so level 0 comes from the file and levels 1 to 29 stay the
    // shipped ones.
    ASSERT_EQ(mine.levels.size(), 30u);
    EXPECT_EQ(mine.levels[0].objectives.size(), 2u) << "the file's level";
    EXPECT_EQ(mine.levels[0].objectives[1].kind, ObjectiveTypes::secure);
    EXPECT_EQ(mine.levels[0].spawn->at.y, -70);
    // Shows that the two objectives above can only come from the file.
    EXPECT_EQ(shipped().levels[0].objectives.size(), 1u) << "the shipped first level has one objective";
    for (std::size_t i = 1; i < 30; ++i)
        EXPECT_EQ(mine.levels[i].objectives.size(), shipped().levels[i].objectives.size()) << "shipped level " << i;
}

TEST_F(LevelsFileTest, AFileWithProblemsLeavesNoLevelsAndLogsThem) {
    // Serves twice: it writes the broken mine.json that is loaded below and gives the message that
    // load is expected to report.
    const LevelsFile broken = read(R"("kind": "scout")", R"("kind": "tank")");
    ASSERT_FALSE(broken.problems.empty());
    log::setEcho(false);
    // Empties the log so that the lines checked at the end come from this load.
    log::clear();
    const GameData data = loadGameData(WP_SOURCE_DIR "/content/data", dir_ / "mine.json");
    log::setEcho(true);
    EXPECT_FALSE(data.complete());
    // The shipped levels do not step in for a broken file, though the other data, such as the
    // vehicles, is still loaded.
    EXPECT_TRUE(data.levels.empty());
    EXPECT_EQ(data.vehicles.size(), 4u);
    ASSERT_EQ(data.errors.size(), 1u);
    EXPECT_EQ(data.errors[0], broken.problems[0].message());
    ASSERT_FALSE(log::lines().empty());
    EXPECT_EQ(log::lines().back().text, "level data: " + broken.problems[0].message());
}

// [SECTION] Places in a document

TEST(PlaceOfPath, FindsEachValueBehindStringsThatLookLikeStructure) {
    // The strings hold commas, brackets, braces and an escaped quote: a search that counts
    // brackets without skipping strings would lose its way. In the document the first value reads
    // "x, } ] \" [".
    const std::string text = "{\"a\": \"x, } ] \\\" [\",\n"
                             " \"b\": [1, {\"c\": [true, null]}, \"{\"],\n"
                             "  \"d\": {\"e\": {}, \"f\": [[], [0, 7]]}}";
    struct Case {
        std::string path;
        std::optional<std::pair<std::size_t, std::size_t>> place;
    };
    const Case cases[] = {
        {"", std::pair<std::size_t, std::size_t>{1, 1}},
        {"a", std::pair<std::size_t, std::size_t>{1, 7}},
        {"b", std::pair<std::size_t, std::size_t>{2, 7}},
        {"b[1].c[1]", std::pair<std::size_t, std::size_t>{2, 24}},
        {"b[2]", std::pair<std::size_t, std::size_t>{2, 32}},
        {"d.f[1][1]", std::pair<std::size_t, std::size_t>{3, 32}},
        {"d.e", std::pair<std::size_t, std::size_t>{3, 14}},
        {"b[3]", std::nullopt},
        {"d.g", std::nullopt},
        {"a.b", std::nullopt},
        {"b[x]", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<TextPlace> place = placeOfPath(text, c.path);
        ASSERT_EQ(place.has_value(), c.place.has_value());
        if (place) {
            EXPECT_EQ(place->line, c.place->first);
            EXPECT_EQ(place->column, c.place->second);
        }
    }
}

// The mark is three bytes long, so counting it would put the first value at column 10 instead of
// 7. On the second line it makes no difference.
TEST(PlaceOfPath, LooksPastAByteOrderMarkAsTheReaderDoes) {
    const std::string text = "\xEF\xBB\xBF{\"a\": [1,\n 2]}";
    const std::optional<TextPlace> first = placeOfPath(text, "a");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->line, 1u);
    EXPECT_EQ(first->column, 7u) << "columns counted after the mark";
    const std::optional<TextPlace> second = placeOfPath(text, "a[1]");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->line, 2u);
    EXPECT_EQ(second->column, 2u);
}

} // namespace
} // namespace wp::content
