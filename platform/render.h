// What a renderer draws: cameras and simple shaded shapes. Headless runs keep them as data.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace wp {

class Camera : public Component {
    WP_COMPONENT(Camera)
public:
    float fieldOfView = 60; // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000;
    int depth = 0;          // the live camera with the highest depth renders
    Color background{0.45f, 0.62f, 0.8f, 1};

    // The live camera tagged "MainCamera" (the first one), or null.
    [[nodiscard]] static Camera* main();
};

// A shape drawn at its object's transform: a box of `size`, a sphere of diameter size.x, or a
// cylinder (wheel) of diameter size.y and width size.x along its local x axis.
class MeshRenderer : public Component {
    WP_COMPONENT(MeshRenderer)
public:
    enum class Shape { box, sphere, cylinder } shape = Shape::box;
    Vec3 size{1, 1, 1};
    Vec3 offset;
    Color color{0.8f, 0.8f, 0.8f, 1};
};

// Scene setup for a front end's HUD: a live marker puts its object on the small map of the arena.
// Ground and wall markers draw their MeshRenderer's footprint (the map spans the ground); player,
// enemy and bay markers draw a dot, and enemies and bays, the current objective's targets while
// they are shown, also get a pointer over them in the 3D view.
class MapMarker : public Component {
    WP_COMPONENT(MapMarker)
public:
    enum class Kind { ground, wall, player, enemy, bay } kind = Kind::enemy;

    [[nodiscard]] bool isTarget() const { return kind == Kind::enemy || kind == Kind::bay; }
};

} // namespace wp
