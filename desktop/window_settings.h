// The window's size and fullscreen state, remembered between runs in "window.json" of the data
// folder, and whether its framebuffer has a depth buffer. Display-free.
#pragma once

#include <filesystem>
#include <string_view>

namespace wp {

struct WindowSettings {
    int width = 1280; // window coordinates, of the window when it is not fullscreen
    int height = 720;
    bool fullscreen = false;
    // Only graphics level 0 draws the 3D pass straight into the window and needs its depth buffer
    // (3.5 MB at 1280x720); the other levels draw into targets of their own, and level 0 in a
    // window without one does too. Remembered from the level the last run ended at.
    bool depthBuffer = false;

    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

inline constexpr std::string_view windowSettingsFile = "window.json";

// Whether a window for graphics level `qualityLevel` wants a depth buffer (levels below 0 draw
// as level 0).
[[nodiscard]] constexpr bool depthBufferFor(int qualityLevel) { return qualityLevel <= 0; }

// Smallest window the game opens (a remembered size below it grows to it).
inline constexpr int smallestWindowWidth = 320;
inline constexpr int smallestWindowHeight = 200;

// The settings stored in `folder`: defaults when there is no file; defaults and one logged line
// when it cannot be read as settings. Sizes below the smallest window grow to it.
[[nodiscard]] WindowSettings loadWindowSettings(const std::filesystem::path& folder);
// Writes them (a failure is logged; the game goes on).
void saveWindowSettings(const std::filesystem::path& folder, const WindowSettings& settings);

} // namespace wp
