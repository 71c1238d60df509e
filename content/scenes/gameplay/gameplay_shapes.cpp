// Shapes, solid boxes and triggers for the level scene: child objects with their transform and
// one component each.
#include "content/scenes/gameplay/gameplay_shapes.h"

namespace wp::content {

// The size goes into the mesh and the object's own scale is left alone, so children hung under a
// shape still measure in metres.
GameObject& shape(Scene& scene, std::string name, GameObject* parent, MeshRenderer::Shape kind, Vec3 position,
                  Vec3 size, Color color, float yaw) {
    GameObject& o = scene.create(std::move(name), parent);
    o.setLocalPosition(position);
    o.setLocalRotation(Quat::euler({0, yaw, 0}));
    MeshRenderer& mesh = o.addComponent<MeshRenderer>();
    mesh.shape = kind;
    mesh.size = size;
    mesh.color = color;
    return o;
}

GameObject& solidBox(Scene& scene, std::string name, GameObject* parent, Vec3 position, Vec3 size, Color color,
                     float yaw) {
    GameObject& o = box(scene, std::move(name), parent, position, size, color, yaw);
    // On the same object as the mesh, so the yaw turns both and the collider matches what is
    // drawn.
    o.addComponent<BoxCollider>().size = size;
    return o;
}

// Takes no yaw, so the volume stays aligned with its parent. Returns the collider, not the object.
BoxCollider& triggerBox(Scene& scene, std::string name, GameObject* parent, Vec3 position, Vec3 size, std::string tag) {
    GameObject& o = scene.create(std::move(name), parent);
    o.setLocalPosition(position);
    o.tag = std::move(tag);
    BoxCollider& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = true;
    return c;
}

// Amounts are not clamped. Example: {0.8, 0.4, 0.2, 1} at 0.5 gives {0.4, 0.2, 0.1, 1}.
Color shade(Color c, float amount) { return {c.r * amount, c.g * amount, c.b * amount, c.a}; }

} // namespace wp::content
