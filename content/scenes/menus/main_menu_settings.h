// The main menu's settings panel: graphics level stepper, the four control schemes, sound and
// music switches with their highlights, Cancel and Done, wired to a GameSettingsManager.
#pragma once

#include "menus/game_settings_manager.h"
#include "menus/main_menu_script.h"
#include "platform/scene.h"

namespace wp::content {

// Builds the hidden panel under `parent` and fills in the manager's references to it. The
// manager's two sources are on objects outside the panel (they must stay switchable).
GameObject& buildSettingsPanel(Scene& scene, GameObject& parent, GameSettingsManager& settings, MainMenuScript& menu);

} // namespace wp::content
