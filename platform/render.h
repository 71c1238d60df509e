// What a renderer draws: cameras, simple shaded shapes and particle emitters. Headless runs keep
// them as data.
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
    int depth = 0;                           // the live camera with the highest depth renders
    Color background{0.45f, 0.62f, 0.8f, 1}; // the sky: its colour at the horizon
    float fogDistance = 0;                   // metres at which the scene has faded into the sky; 0: no fog

    // The live camera tagged "MainCamera" (the first one), or null.
    [[nodiscard]] static Camera* main();
};

// On an object with a Camera: the renderer draws the camera's view once, at width x height
// pixels, as the picture of `image` (a mode card's arena, say). Headless runs keep it as data,
// and the image shows its plain colour.
class PictureCamera : public Component {
    WP_COMPONENT(PictureCamera)
public:
    static constexpr bool listed = true; // the renderer looks for pictures to draw every frame
    Ref<RawImage> image;
    int width = 320;
    int height = 200;
};

// A shape drawn at its object's transform: a box of `size`, a sphere of diameter size.x, a
// cylinder (wheel) of diameter size.y and width size.x along its local x axis, or a rounded box
// of `size` (bevelled edges, smooth shading: vehicle bodies).
class MeshRenderer : public Component {
    WP_COMPONENT(MeshRenderer)
public:
    static constexpr bool listed = true; // renderers read Engine::forEachLive
    enum class Shape { box, sphere, cylinder, rounded } shape = Shape::box;
    // The surface's pattern, which the renderer makes for itself, under the shape's colour.
    enum class Surface {
        plain,
        asphalt,
        concrete,
        ice,
        water,
        paint,
        metal,
        wood,
        rock,
        snow
    } surface = Surface::plain;
    Vec3 size{1, 1, 1};
    Vec3 offset;
    Color color{0.8f, 0.8f, 0.8f, 1};
    float fade = 1; // 0..1, scales the colour's alpha: a camera fades what stands in its view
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

// Fire, smoke or sparks rising from its object while it is live (a burning wreck): the renderer
// makes and moves the particles; headless runs keep it as data.
class ParticleEmitter : public Component {
    WP_COMPONENT(ParticleEmitter)
public:
    static constexpr bool listed = true;
    enum class Kind { fire, smoke, sparks } kind = Kind::fire;
    float rate = 20;     // particles a second
    int burst = 0;       // particles at once when it becomes live
    float radius = 0.5f; // metres: they start inside this sphere around the object
    float size = 1;      // scale of each particle
};

} // namespace wp
