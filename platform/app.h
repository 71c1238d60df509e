// Application facts and services: platform, package identifier, internet reachability, data
// and asset folders, rendering quality, keep-awake, opening URLs and quitting.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

enum class AppPlatform { android, desktop };
enum class Reachability { none, carrier, lan };

class App {
public:
    AppPlatform platform = AppPlatform::desktop;
    Reachability reachability = Reachability::lan;
    std::filesystem::path dataPath;   // persistent data folder
    std::filesystem::path assetsPath; // packaged assets folder
    std::filesystem::path levelsFile; // a levels file played in place of the packaged levels (empty: none)
    int qualityLevel = 0;
    bool keepAwake = false;
    bool headless = true; // headless: URLs are recorded, not opened
    // A front end draws the scenes each frame; without one, what only shows (wheel poses, the
    // follow camera) is left unplaced.
    bool drawn = false;

    [[nodiscard]] static std::string_view packageId(); // a build setting

    // Opens a URL with the system's opener (started with an argument vector, never a shell).
    // Every URL is recorded; headless runs only record it.
    void openUrl(std::string_view url);
    [[nodiscard]] const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    void quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

private:
    std::vector<std::string> openedUrls_;
    bool quitRequested_ = false;
};

// Starts `argv[0]` found on PATH with the given arguments, without a shell and without waiting.
// Returns false when it could not be started.
bool spawnDetached(const std::vector<std::string>& argv);

// The default persistent data folder: $XDG_DATA_HOME/wreckpark or ~/.local/share/wreckpark.
[[nodiscard]] std::filesystem::path defaultDataPath();

} // namespace wp
