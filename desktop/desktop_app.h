// The game in a window: SDL2 window, OpenGL scene and UI drawing, keyboard, gamepad, mouse and
// sound around the same engine the headless runner drives.
#pragma once

#include "app/game_options.h"

namespace wp {

// Starts the game for these options and plays it in a window until the window closes or the game
// quits. Returns the process exit status (1 when no window could be opened).
int runDesktop(const GameOptions& options);

class Engine;

// Plays an engine whose first scene is open in a window, as runDesktop does.
int playInWindow(Engine& engine);

} // namespace wp
