// The game in a window: SDL2 window, OpenGL scene and UI drawing, keyboard, gamepad, mouse,
// touch and sound around the same engine the headless runner drives.
#pragma once

#include "desktop/window.h"

#include <filesystem>
#include <memory>
#include <string>

namespace wp {

class Engine;

// A run that ends by itself: `frames` frames of 1/60 s each (drawn as fast as they can be),
// then the last one written as a PNG to `screenshot` when that is set.
struct WindowRun {
    int frames = 0;                   // 0: until the window closes or the game quits
    std::filesystem::path screenshot; // empty: no picture
};

// Opens the game window as it was left in `dataDir` (size, fullscreen), before the game starts.
// Null with the reason in `error` when no window can be shown.
std::unique_ptr<Window> openGameWindow(const std::filesystem::path& dataDir, std::string& error);

// Plays an engine whose first scene is open in `window` until the window closes, the game quits
// or the run's frames are done; then remembers the window in the engine's data folder and closes
// it. Returns the process exit status (1 when the screenshot could not be written).
int playInWindow(Engine& engine, std::unique_ptr<Window> window, const WindowRun& run = {});

} // namespace wp
