// The ad setup of the level scene: a native banner block under the box of the pause, success,
// failure and time-up panels, the held interstitial shown when an outcome panel opens, and the
// mark that a level has been played (for the promotion screen over the main menu).
#pragma once

#include "content/scenes/gameplay/gameplay_ui.h"

namespace wp::content {

void addGameplayAds(Scene& s, const GameplayUi& ui);

} // namespace wp::content
