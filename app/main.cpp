// wreckpark: the game in a window, or headless driven by a scenario script. Without a display
// (or a desktop build) it plays the packaged demo scenario headless.
#include "app/game_options.h"
#include "app/game_session.h"
#include "app/runner/scenario_runner.h"
#include "app/runner/runner_setup.h"
#include "platform/log.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#ifdef WP_HAVE_DESKTOP
#include "desktop/desktop_app.h"
#endif

namespace {

int runHeadless(const wp::GameOptions& options) {
    std::ifstream file;
    std::istream* script = &std::cin;
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "wreckpark: cannot read the script " << options.script << "\n";
            return 2;
        }
        script = &file;
    }
    auto engine = wp::startGame(options);
    wp::ScenarioRunner runner(*engine, std::cout, std::cerr);
    wp::setUpRunner(runner);
    return runner.run(*script, options.script == "-" ? "<stdin>" : options.script) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    wp::GameOptions options;
    if (auto exitStatus = wp::parseGameOptions(argc, argv, options))
        return *exitStatus;
    if (options.headless)
        return runHeadless(options);
#ifdef WP_HAVE_DESKTOP
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        auto engine = wp::startGame(options);
        return wp::playInWindow(*engine);
    }
#endif
    std::cerr << "wreckpark: no display; playing the demo scenario headless\n";
    options.headless = true;
    options.script = wp::demoScriptPath(options).string();
    return runHeadless(options);
}
