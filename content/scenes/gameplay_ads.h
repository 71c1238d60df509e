// The ad setup of the level scene: a native banner block under the box of the pause, success,
// failure and time-up panels, and the held interstitial shown when an outcome panel opens.
#pragma once

#include "content/scenes/gameplay_ui.h"

namespace wp::content {

void addGameplayAds(Scene& s, const GameplayUi& ui);

} // namespace wp::content
