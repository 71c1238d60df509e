// The vehicles of the level scene: the player's four (hit part, park collider, ram trigger,
// wreck sequence) and the enemy templates (hit collider, health bar, wreck effect, ram trigger,
// driver), built from the level data.
#pragma once

#include "content/levels/game_data.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace wp::content {

// Wheel centres sit at the vehicle object's origin; a vehicle placed with its origin this high
// above the ground settles onto its wheels.
inline constexpr float standHeight = 0.6f;

// A player vehicle as the level scene holds it, named "Vehicle1" .. "Vehicle4" by `number`:
//   Vehicle1              RigidBody, VehicleController (player), ShowDamageCar
//     Body                the hit part, hidden at the wreck with every collider of the vehicle
//       Damaged           child 0, shown at the wreck
//       HullCollider      the hull's solid collider
//       PlayerCollider    tagged "PlayerCollider": the enemies' ram target
//       Hull, Cabin, ...  shapes, the cabin's solid collider and the four VehicleWheel objects
//       parkcollider      what the parking bays look for
//       Bumper            trigger with the PlayerDamageGiver: rams enemies, meets death zones
// The body shows the damage of `health` (the player's health bar).
GameObject& buildPlayerVehicle(Scene& scene, const VehicleDef& def, int number, FilledImage* health);

// A vehicle as the garage shows it, named "Vehicle1" .. "Vehicle4" by `number`: the same body,
// looks and driving kit as the level's player vehicle, not player controlled, with its engine off
// until the garage starts it, and nothing of the level's damage and parking parts.
GameObject& buildShowroomVehicle(Scene& scene, const VehicleDef& def, int number);

// A vehicle's body and wheels alone, under `parent`: no body, driving kit or collider (the
// menus' backdrops). Its wheels are children named "WheelFL", "WheelFR", "WheelRL", "WheelRR".
GameObject& buildVehicleLooks(Scene& scene, const VehicleDef& def, GameObject* parent = nullptr);

// The template of an enemy kind (built once per run):
//   Enemy <kind>          RigidBody, VehicleController, EnemyDriver
//     HealthBar           child 0, HealthGauge
//       Frame
//         Fill            the FilledImage of the enemy's health
//     WreckFx             child 1, shown at the wreck
//     Rival               tagged "Rival": the body's solid collider, with the EnemyDamageGiver;
//                         the player's ram target, and what rams the player and meets death zones
//     Hull, Cabin, ...
GameObject& enemyTemplate(Engine& engine, const EnemyKind& kind);

// An enemy of a level made from its kind's template under `parent`, inactive: its place, its
// driver's aggression and a bar that `hits` rams empty. `viewer` is the camera its bar faces.
GameObject& buildEnemy(Scene& scene, GameObject& parent, const EnemyKind& kind, const EnemyDef& def, GameObject* viewer,
                       const std::string& name);

// The bar's starting fill for a number of rams of 0.15 each (the last one leaves exactly 0).
[[nodiscard]] float fillForHits(int hits);

} // namespace wp::content
