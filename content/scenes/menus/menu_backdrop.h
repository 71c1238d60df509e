// The live 3D scene behind the menus: an arena with the player's car driving round in it, seen
// by a camera that slowly circles too; and the pictures of the mode cards, each a still of its
// arena that the renderer draws once.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <vector>

namespace wp::content {

// Drives its object round a circle on the game clock: facing along it, its wheels turning.
class CirclingCar : public Component {
    WP_COMPONENT(CirclingCar)
public:
    Vec3 centre;
    float radius = 10;
    float metresPerSecond = 7;
    float wheelRadius = 0.35f;
    std::vector<Ref<GameObject>> wheels;

    void update();

private:
    float angle_ = 0;  // radians round the circle
    float rolled_ = 0; // degrees the wheels have turned
};

// The arena of environment `environment` (data order) with the chosen vehicle circling in it,
// and the main camera over it.
void buildMenuBackdrop(Scene& scene, std::size_t environment);

// A still of environment `environment`'s arena, far from the backdrop, as the picture of
// `image` (width x height pixels).
void buildArenaPicture(Scene& scene, std::size_t environment, RawImage& image, int width, int height);

} // namespace wp::content
