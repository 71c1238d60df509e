// The splash hand-over: one delayed call, then the main menu.
// Depends on the engine.
#include "menus/splash.h"

#include "platform/engine.h"

namespace wp {

const ClassInfo Splash::info{"Splash", {WP_OP(LoadMainMenu)}, {}};

void Splash::start() { invoke("LoadMainMenu", wait); }

void Splash::LoadMainMenu() { engine().loadScene("Main Menu"); }

} // namespace wp
