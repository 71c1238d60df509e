// The game in a window: SDL2 window, OpenGL scene and UI drawing, keyboard, gamepad, mouse and
// sound around the same engine the headless runner drives.
#pragma once

#include <filesystem>

namespace wp {

class Engine;

// A run that ends by itself: `frames` frames of 1/60 s each (drawn as fast as they can be),
// then the last one written as a PNG to `screenshot` when that is set.
struct WindowRun {
    int frames = 0;                   // 0: until the window closes or the game quits
    std::filesystem::path screenshot; // empty: no picture
};

// Plays an engine whose first scene is open in a window until the window closes, the game
// quits or the run's frames are done. Returns the process exit status (1 when no window could be
// opened or the screenshot could not be written).
int playInWindow(Engine& engine, const WindowRun& run = {});

} // namespace wp
