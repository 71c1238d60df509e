// Command line of the game, on CLI11.
#include "app/game_options.h"

#include "app/backend_choice.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <map>

namespace wp {

// Describes the command line to CLI11, parses it into the options and then applies the rules that
// span several options. Checks on a single value sit on the option itself and fail during parsing;
// conflicts between options are tested afterwards, when all values are known. An empty result
// tells the caller to go on, while a number is the exit status: 0 after help, 2 after a usage
// error. Options may be partly filled when a number is returned.
std::optional<int> parseGameOptions(int argc, char** argv, GameOptions& options) {
    CLI::App cli{"wreckpark: ram enemy vehicles into wrecks and park before the countdown runs out"};
    cli.add_flag("--headless", options.headless, "run without a window, driven by a script");
    cli.add_flag("--verbose", options.verbose,
                 "print every log line on the terminal (else errors only; the log file keeps all)");
    cli.add_option("--script", options.script, "scenario script to run headless (- for standard input)");
    cli.add_option("--data-dir", options.dataDir, "persistent data folder (progress store, caches)");
    cli.add_option("--assets", options.assetsDir, "packaged assets folder (holds Data.xml)");
    const std::map<std::string, AppPlatform> platforms{{"android", AppPlatform::android},
                                                       {"desktop", AppPlatform::desktop}};
    // The transformer replaces the name by its enum value and ignores case, so "Android" is
    // accepted as well; a name outside the map is a parse error.
    cli.add_option("--platform", options.platform, "platform the game believes it runs on")
        ->transform(CLI::CheckedTransformer(platforms, CLI::ignore_case));
    const std::map<std::string, Reachability> reaches{
        {"none", Reachability::none}, {"carrier", Reachability::carrier}, {"lan", Reachability::lan}};
    cli.add_option("--reachability", options.reachability, "internet reachability the game sees")
        ->transform(CLI::CheckedTransformer(reaches, CLI::ignore_case));
    cli.add_option("--ads", options.ads,
                   "ad networks: every load fails, every load fills, or only the listed placements fill; "
                   "jvm: the same through the Java virtual machine's network adapters")
        ->check([](const std::string& text) {
            // CLI11 takes an empty string as a pass and other text as the error message, so the
            // exception is turned into its text here. The parsed choice is dropped: the option
            // keeps the raw text, which is parsed again when the backend is set.
            try {
                (void)parseAdsChoice(text);
                return std::string();
            } catch (const std::invalid_argument& e) {
                return std::string(e.what());
            }
        })
        ->option_text("fail|fill|fill:ID[,ID...]|jvm[:RULE]");
    // Held as text during parsing and mapped to the enum at the end, so leaving out the option
    // keeps the host mode the caller's options came with.
    std::string host;
    cli.add_option("--host", host, "Android host helper: none, accept, reward, or jvm (on the Java virtual machine)")
        ->check(CLI::IsMember({"none", "accept", "reward", "jvm"}));
    // The comma splits one argument into several names: "a,b" gives two entries.
    cli.add_option("--installed", options.installed, "package names installed on the device")->delimiter(',');
    cli.add_option("--seed", options.seed, "seed of the game's random numbers");
    cli.add_option("--scene", options.scene, "in a window: open this scene first (before --script, if any)");
    cli.add_option("--frames", options.frames, "in a window: close after N frames of 1/60 s")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", options.screenshot, "in a window: write the last frame to this PNG file");
    // The pointer is kept so that --bench-short can require this option.
    auto* benchFrames = cli.add_option("--bench-frames", options.benchFrames,
                                       "in a window: time N frames of a busy level at each quality level")
                            ->check(CLI::PositiveNumber);
    cli.add_flag("--bench-short", options.benchShort,
                 "with --bench-frames: a quick run (a short warm-up) that prints the goals without judging them")
        ->needs(benchFrames);
    cli.add_option("--replay", options.replay,
                   "play a replay file: in the window, or --headless to reproduce it and print its end");
    cli.add_option("--replay-speed", options.replaySpeed, "in a window: the replay's starting speed")
        ->check([](const std::string& text) {
            // Compares the text, not the number, so "0.5" passes while "0.50" is refused.
            for (const char* speed : {"0.25", "0.5", "1", "2", "4"})
                if (text == speed)
                    return std::string();
            return std::string("the speed is one of 0.25, 0.5, 1, 2, 4");
        });
    cli.add_option("--quality", options.quality, "in a window: rendering quality level to start at (0 low, 1, 2 high)");
    cli.add_option("--levels", options.levels,
                   "play this levels file in place of the shipped levels (see docs/level-format.md)");
    auto* check = cli.add_option("--check-levels", options.checkLevels,
                                 "check a levels file, name every problem and exit (0: fine)");
    auto* prove =
        cli.add_option("--prove-levels", options.proveLevels,
                       "play every level of a levels file with every vehicle, headless, and exit (0: all won)");
    // Declared on one side, the exclusion holds for both: giving the two options together is a
    // parse error.
    check->excludes(prove);
    cli.add_option("--jobs", options.jobs, "with --prove-levels: runs at a time (default: one per core)")->needs(prove);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "wreckpark: " << e.what() << "\n"
                  << "Run with --help for the options.\n";
        return 2;
    }
    if (!options.replay.empty() && !options.script.empty()) {
        std::cerr << "wreckpark: --replay plays a replay, not a script: give one of them\n";
        return 2;
    }
    // A headless run takes its input from a script or a replay, so one of them must be there. The
    // test above has already ruled out having both.
    if (options.headless && options.script.empty() && options.replay.empty()) {
        std::cerr << "wreckpark: --headless needs --script FILE (or - for standard input)\n";
        return 2;
    }
    if (options.headless && (!options.scene.empty() || options.frames > 0 || !options.screenshot.empty() ||
                             options.quality || options.benchFrames > 0)) {
        std::cerr << "wreckpark: --scene, --frames, --screenshot, --quality and --bench-frames are for a window run, "
                     "not --headless\n";
        return 2;
    }
    // The picture is taken of the last frame, so the run needs an end: without --frames it gets 60
    // frames of 1/60 s, one second. An explicit count is kept.
    if (!options.screenshot.empty() && options.frames == 0)
        options.frames = 60;
    // An empty text matches no branch and leaves options.host alone. A new mode needs an entry
    // both here and in the IsMember list above.
    if (host == "none")
        options.host = HostMode::none;
    else if (host == "accept")
        options.host = HostMode::accept;
    else if (host == "reward")
        options.host = HostMode::reward;
    else if (host == "jvm")
        options.host = HostMode::jvm;
    return std::nullopt;
}

} // namespace wp
