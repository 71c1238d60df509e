// The game in a window: SDL2 window, OpenGL scene and UI drawing, keyboard, gamepad, mouse and
// sound around the same engine the headless runner drives.
#pragma once

namespace wp {

class Engine;

// Plays an engine whose first scene is open in a window until the window closes or the game
// quits. Returns the process exit status (1 when no window could be opened).
int playInWindow(Engine& engine);

} // namespace wp
