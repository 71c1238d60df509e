// The arena props of an environment as shapes: containers, crates, bollards and cranes, boulders
// and rock walls, ice blocks, snow banks and railings, each built from a few textured shapes
// inside the box its data gives.
#pragma once

#include "content/levels/game_data.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace wp::content {

// The prop under `parent`, named after its kind ("Container", "Crane", ...). Solid: with static
// box colliders where arenaPropColliders() puts them, and on the HUD's map where they fill a box.
GameObject& buildArenaProp(Scene& scene, GameObject& parent, const ArenaProp& prop, bool solid);

// The name of a prop's object of `kind`.
[[nodiscard]] const char* arenaPropObjectName(ArenaProp::Kind kind);

} // namespace wp::content
