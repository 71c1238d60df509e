// Building blocks of the level scene's world: shaded shapes, static boxes that collide, and
// trigger volumes, each a child object with its transform set.
#pragma once

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

#include <string>

namespace wp::content {

// A shape drawn at `position` (local to `parent`), turned by yaw degrees. Sizes in metres.
GameObject& shape(Scene& scene, std::string name, GameObject* parent, MeshRenderer::Shape kind, Vec3 position,
                  Vec3 size, Color color, float yaw = 0);
inline GameObject& box(Scene& scene, std::string name, GameObject* parent, Vec3 position, Vec3 size, Color color,
                       float yaw = 0) {
    return shape(scene, std::move(name), parent, MeshRenderer::Shape::box, position, size, color, yaw);
}

// A drawn box with a solid collider of its size.
GameObject& solidBox(Scene& scene, std::string name, GameObject* parent, Vec3 position, Vec3 size, Color color,
                     float yaw = 0);

// An invisible trigger box of `size` at `position`, with its tag.
BoxCollider& triggerBox(Scene& scene, std::string name, GameObject* parent, Vec3 position, Vec3 size,
                        std::string tag = "Untagged");

// The colour darkened (0..1: 0 black, 1 unchanged), alpha kept.
[[nodiscard]] Color shade(Color c, float amount);

} // namespace wp::content
