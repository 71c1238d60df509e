// Cameras, shapes, particle emitters and map markers.
#include "platform/render.h"

#include "platform/game_object.h"

namespace wp {

// Gives the rendering components their class names and field tables, and finds the main camera by
// a scan of the engine's objects.
const ClassInfo Camera::info{"Camera", {}, {WP_FIELD(fieldOfView), WP_FIELD(depth), WP_FIELD(fogDistance)}};
const ClassInfo MeshRenderer::info{"MeshRenderer", {}, {}};
const ClassInfo PictureCamera::info{"PictureCamera", {}, {WP_FIELD(image), WP_FIELD(width), WP_FIELD(height)}};
const ClassInfo MapMarker::info{"MapMarker", {}, {}};
const ClassInfo ParticleEmitter::info{
    "ParticleEmitter", {}, {WP_FIELD(rate), WP_FIELD(burst), WP_FIELD(radius), WP_FIELD(size)}};

Camera* Camera::main() {
    Camera* found = nullptr;
    Engine::current().forEachObject([&](GameObject& o) {
        // The scan is not cut short, so after the first match the remaining visits return at once;
        // an object without an enabled camera lets it go on.
        if (found || o.tag != "MainCamera" || !o.activeInHierarchy())
            return;
        if (Camera* c = o.getComponent<Camera>(); c && c->enabled())
            found = c;
    });
    return found;
}

} // namespace wp
