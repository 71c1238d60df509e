// The window's size and fullscreen state, remembered between runs in "window.json" of the data
// folder. Display-free.
#pragma once

#include <filesystem>
#include <string_view>

namespace wp {

struct WindowSettings {
    int width = 1280; // window coordinates, of the window when it is not fullscreen
    int height = 720;
    bool fullscreen = false;

    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

inline constexpr std::string_view windowSettingsFile = "window.json";

// Smallest window the game opens (a remembered size below it grows to it).
inline constexpr int smallestWindowWidth = 320;
inline constexpr int smallestWindowHeight = 200;

// The settings stored in `folder`: defaults when there is no file; defaults and one logged line
// when it cannot be read as settings. Sizes below the smallest window grow to it.
[[nodiscard]] WindowSettings loadWindowSettings(const std::filesystem::path& folder);
// Writes them (a failure is logged; the game goes on).
void saveWindowSettings(const std::filesystem::path& folder, const WindowSettings& settings);

} // namespace wp
