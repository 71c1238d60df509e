// The click of the menu screens' buttons: one sound source that every button under a widget
// tree plays, through its binding table, before its own operation.
#pragma once

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace wp::content {

// Adds the source "ButtonSound" (clip "click") to `holder` and binds its `play` first on every
// button under `root`, hidden ones too. Call once the screen's buttons are built.
AudioSource& addButtonClicks(Scene& scene, GameObject& holder, GameObject& root);

} // namespace wp::content
