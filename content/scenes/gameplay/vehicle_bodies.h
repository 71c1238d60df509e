// The drawn bodies of the vehicles: a silhouette and details of their own for each style (the
// player's hatchback, pickup, roadster and bruiser, and the enemies' scout, raider and brute),
// with wheel arches, windows, lights and the panels that damage takes off. Shapes only: the
// colliders and wheels are the vehicle builder's.
#pragma once

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <string_view>

namespace wp::content {

enum class BodyStyle { hatchback, pickup, roadster, bruiser, scout, raider, brute };

// The style a vehicle or enemy kind of the data is drawn in, by its name ("Pickup", "brute");
// a name of no style is drawn as a hatchback.
[[nodiscard]] BodyStyle bodyStyleOf(std::string_view name);
[[nodiscard]] bool isEnemyStyle(BodyStyle style);

// Where the body goes, in the vehicle's frame (wheel centres at y = 0, front along +z).
struct BodyFrame {
    float width = 0, length = 0;
    float wheelRadius = 0;
    float wheelZ = 0;   // the front axle's z; the rear one is at -wheelZ
    float bottom = 0;   // underside of the hull
    float beltLine = 0; // top of the hull
    float top = 0;      // top of the cabin
};

// What damage changes on a body: groups that are shown or hidden as health falls.
struct BodyDamage {
    GameObject* dents = nullptr;  // shown: creased panels and scrapes
    GameObject* panels = nullptr; // hidden: the bonnet and a door come off, the bare metal shows
    GameObject* smoke = nullptr;  // shown: smoke from under the bonnet
};

// Builds the style's shapes under `parent` in `color`.
BodyDamage addBody(Scene& scene, GameObject& parent, BodyStyle style, Color color, const BodyFrame& frame);

} // namespace wp::content
