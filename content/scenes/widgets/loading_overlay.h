// The loading overlay of the menu screens: a full-screen cover with a status line, a bar that
// fills with its percentage over the wait, a spinner, a driving tip and the player's vehicle.
// Hidden until its screen shows it.
#pragma once

#include "platform/game_object.h"
#include "platform/scene.h"

namespace wp::content {

// Builds the overlay "Loading" over `canvas` (stretched over it, drawn above the widgets made
// before it). The bar fills once in `seconds` of game clock, the time the screen waits before
// its load. The vehicle it names comes from the level data of the assets folder, read when the
// overlay first shows.
GameObject& buildLoadingOverlay(Scene& scene, GameObject& canvas, float seconds);

} // namespace wp::content
