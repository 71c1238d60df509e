// Connects the runner to the game's layers.
#include "app/runner/runner_setup.h"

#include "platform/build_settings.h"

namespace wp {

void setUpRunner(ScenarioRunner&) {}

std::filesystem::path demoScriptPath(const GameOptions& options) {
    const std::filesystem::path assets = options.assetsDir.empty() ? std::filesystem::path(build::defaultAssetsDir) : options.assetsDir;
    return assets / "demo.scenario";
}

} // namespace wp
