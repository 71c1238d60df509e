// The banner slide of the level scene: a banner bounces in to local x = 0, stays about two
// seconds and slides out to x = -1000. Runs on the game clock.
#pragma once

#include "platform/game_object.h"

#include <string_view>

namespace wp {

// Starts both moves at once: in (in-out bounce, 1 s) and out (linear, 1 s after a 3 s delay).
// An empty banner is logged as `field` not being set.
void slideBanner(const Ref<GameObject>& banner, std::string_view field);

} // namespace wp
