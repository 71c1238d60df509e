// Command line of the game: the window-run options and how they combine with --headless.
#include "app/game_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp {
namespace {

// Feeds argument lists to parseGameOptions and checks the options it fills in and the status it
// returns: nullopt to go on, 2 for a refused command line. The helper puts the program name first
// and hands over pointers into its own copy of the strings, so that copy must not change once argv
// is built.
std::optional<int> parse(std::vector<std::string> args, GameOptions& options) {
    args.insert(args.begin(), "wreckpark");
    std::vector<char*> argv;
    argv.reserve(args.size());
    for (std::string& a : args)
        argv.push_back(a.data());
    return parseGameOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(GameOptions, ScreenshotRunTakesSceneFramesAndFile) {
    GameOptions options;
    EXPECT_EQ(parse({"--screenshot", "out.png", "--frames", "12", "--scene", "Main Menu"}, options), std::nullopt);
    EXPECT_EQ(options.screenshot, "out.png");
    EXPECT_EQ(options.frames, 12);
    EXPECT_EQ(options.scene, "Main Menu");
}

TEST(GameOptions, ScreenshotWithoutFramesDrawsOneSecond) {
    GameOptions options;
    EXPECT_EQ(parse({"--screenshot", "out.png"}, options), std::nullopt);
    EXPECT_EQ(options.frames, 60);
}

TEST(GameOptions, AReplayNeedsNoScriptHeadless) {
    GameOptions options;
    EXPECT_EQ(parse({"--headless", "--replay", "run.wpreplay"}, options), std::nullopt);
    EXPECT_EQ(options.replay, "run.wpreplay");
    GameOptions window;
    EXPECT_EQ(parse({"--replay", "run.wpreplay", "--replay-speed", "0.25"}, window), std::nullopt);
    // Exact comparison works because 0.25 has an exact float form.
    EXPECT_EQ(window.replaySpeed, 0.25f);
}

TEST(GameOptions, RefusesWindowOptionsThatCannotApply) {
    // The first four rows carry a script, so that the last option is what gets them refused, not a
    // headless run with nothing to play. The speeds 0 and 3 lie outside the accepted range, 0.25
    // inside it.
    const std::vector<std::vector<std::string>> bad = {
        {"--headless", "--script", "-", "--screenshot", "out.png"},
        {"--headless", "--script", "-", "--scene", "Main Menu"},
        {"--headless", "--script", "-", "--quality", "1"},
        {"--headless", "--script", "-", "--bench-frames", "10"},
        {"--bench-frames", "0"},
        {"--bench-short"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "many"},
        {"--replay", "run.wpreplay", "--script", "-"},
        {"--replay", "run.wpreplay", "--replay-speed", "3"},
        {"--replay", "run.wpreplay", "--replay-speed", "0"},
    };
    for (const auto& args : bad) {
        // Fresh for each row, so no option set by an earlier one can cause the refusal.
        GameOptions options;
        EXPECT_EQ(parse(args, options), 2) << args[0] << " " << args.back();
    }
}

} // namespace
} // namespace wp
