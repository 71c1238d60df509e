// A run of the game.
#include "app/game_session.h"

#include "app/backend_choice.h"
#include "content/build_order.h"
#include "platform/ads.h"
#include "platform/android.h"
#include "platform/build_settings.h"
#include "platform/jni/jvm_host.h"
#include "platform/log.h"

#include <system_error>
#include <utility>

namespace wp {

// An empty --data-dir falls back to defaultDataPath, so callers that lock the folder and
// startGame, which fills it, agree on the same path.
std::filesystem::path dataFolder(const GameOptions& options) {
    return options.dataDir.empty() ? defaultDataPath() : options.dataDir;
}

// Builds the configuration first, then the engine, then the host, the ads and the scenes, and
// calls start last. A data folder that cannot be made does not stop the run: the error is logged
// and no log file is set.
std::unique_ptr<Engine> startGame(const GameOptions& options, std::shared_ptr<Store> store) {
    EngineConfig config;
    config.store = std::move(store);
    config.dataDir = dataFolder(options);
    config.assetsDir = options.assetsDir.empty() ? std::filesystem::path(build::defaultAssetsDir) : options.assetsDir;
    config.platform = options.platform;
    config.reachability = options.reachability;
    config.seed = options.seed;
    config.headless = options.headless;

    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);
    if (ec)
        log::error("cannot create the data folder " + config.dataDir.string() + ": " + ec.message());
    else
        log::setFile(config.dataDir / log::fileName);

    auto engine = std::make_unique<Engine>(config);
    AndroidInterop& interop = engine->extension<AndroidInterop>();
    interop.setInstalledPackages(options.installed);
    // The Java machine goes through useJvmHost, which may throw, while the other modes are set
    // directly. Without a host option neither call is made, and the interop keeps the mode it has.
    if (options.host == HostMode::jvm)
        jni::useJvmHost(interop);
    else if (options.host)
        interop.setHostMode(*options.host);
    // In the window a filled ad is a house ad of our own, so ads fill there unless told otherwise.
    useAds(*engine, options.ads);
    // The levels file is set before the scenes are registered and the engine starts, so code that
    // runs in either step already sees it.
    engine->app().levelsFile = options.levels;
    content::registerScenes(*engine);
    engine->start();
    return engine;
}

} // namespace wp
