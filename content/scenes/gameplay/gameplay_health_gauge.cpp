// The world health bar follows its image every frame: the fill box's length and colour, and,
// while a front end draws, its facing.
#include "content/scenes/gameplay/gameplay_health_gauge.h"

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_object.h"

#include <cmath>

namespace wp::content {

const ClassInfo HealthGauge::info{
    "HealthGauge", {}, {WP_FIELD(bar), WP_FIELD(fill), WP_FIELD(viewer), WP_FIELD(width)}};

void HealthGauge::lateUpdate() {
    FilledImage* image = bar.get();
    MeshRenderer* mesh = fill.get();
    if (!image || !mesh)
        return;
    const float shown = width * image->fillAmount();
    mesh->size.x = shown;
    mesh->offset.x = (shown - width) / 2; // shrinks toward the left end
    mesh->color = image->color;
    // Turned about the vertical only so that it is seen face on, its left end on the viewer's
    // left, from any side. Only a picture shows it: with nothing drawn it is left as it is.
    if (!engine().app().drawn)
        return;
    if (const GameObject* eye = viewer.get(); eye && eye->activeInHierarchy()) {
        const Vec3 away = gameObject().position() - eye->position();
        gameObject().setRotation(Quat::euler({0, std::atan2(away.x, away.z) * radToDeg, 0}));
    }
}

} // namespace wp::content
