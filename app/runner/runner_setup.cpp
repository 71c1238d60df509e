// Connects the runner to the game's layers.
#include "app/runner/runner_setup.h"

#include "adconfig/reader_xml_controller.h"
#include "app/runner/autoplay.h"
#include "platform/build_settings.h"

#include <string>

namespace wp {
namespace {

// The entries of one promotion list of the configuration singleton (nothing before it exists).
ScenarioRunner::PrintTarget promotionList(std::vector<std::string> ReaderXMLController::*list) {
    // The member pointer is captured by value and the singleton is looked up at each print, so the
    // target can be registered before the configuration exists and still finds it later.
    return [list](const std::function<void(const std::string&)>& emit) {
        if (const ReaderXMLController* config = ReaderXMLController::instance.get())
            for (const std::string& link : config->*list)
                emit(link);
    };
}

} // namespace

void setUpRunner(ScenarioRunner& runner) {
    runner.addPrintTarget("adorder", [](const std::function<void(const std::string&)>& emit) {
        for (const AdOrderData& d : ReaderXMLController::adorderhandler->instance.ad_list)
            emit(std::to_string(d.AdOrder) + " " + std::to_string(d.AdNumber) + " " + d.AdOrderName);
    });
    runner.addPrintTarget("iconlist", promotionList(&ReaderXMLController::Iconlist));
    runner.addPrintTarget("fulllist", promotionList(&ReaderXMLController::FullInst_list));
    // Until this is set the runner's driver is empty and its autoplay command throws, so it must
    // happen before a script uses that command.
    runner.setAutoplay(&autoplay);
}

std::filesystem::path demoScriptPath(const GameOptions& options) {
    // With an empty assetsDir the build's default folder is used. Whether the script exists is not
    // checked here, so the caller meets a missing file when opening it.
    const std::filesystem::path assets =
        options.assetsDir.empty() ? std::filesystem::path(build::defaultAssetsDir) : options.assetsDir;
    return assets / "demo.scenario";
}

} // namespace wp
