// The three environments of the level scene: ground, walls, props, ramps and death zones of
// one arena each, built inactive (the objectives handler shows the one of the level's mode).
#pragma once

#include "content/levels/game_data.h"
#include "content/scenes/gameplay/gameplay_surface.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace wp::content {

// Top of the deadly volume under a hole in the ground, metres (the ground's top is 0).
inline constexpr float deathZoneTop = -1;

// "Env <name>", inactive, with its GroundSurface (drivers are added by the caller).
GameObject& buildEnvironment(Scene& scene, const EnvironmentDef& def);

// The environment's looks alone, standing at `at`: shapes with nothing that collides or
// triggers (the menus' backdrops and pictures).
GameObject& buildScenery(Scene& scene, const EnvironmentDef& def, Vec3 at);

} // namespace wp::content
