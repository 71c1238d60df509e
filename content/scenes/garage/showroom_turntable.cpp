// The garage's turning stand.
#include "content/scenes/garage/showroom_turntable.h"

#include "platform/engine.h"

#include <cmath>

namespace wp::content {

const ClassInfo Turntable::info{"Turntable", {}, {WP_FIELD(degreesPerSecond)}};

void Turntable::start() { rest_ = gameObject().localRotation; }

void Turntable::update() {
    const float step = degreesPerSecond * engine().time().deltaTime;
    if (step == 0)
        return;
    // From the resting rotation each frame, so no rounding piles up over a long look.
    turned_ = std::fmod(turned_ + step, 360.0f);
    GameObject& stand = gameObject();
    stand.localRotation = rest_ * Quat::axisAngle({0, 1, 0}, turned_ * degToRad);

    const Quat turn = Quat::axisAngle(stand.up(), step * degToRad);
    const Vec3 axis = stand.position();
    for (const Ref<GameObject>& ref : riders) {
        GameObject* rider = ref.get();
        if (!rider || !rider->activeInHierarchy())
            continue;
        rider->setPosition(axis + turn * (rider->position() - axis));
        rider->setRotation(turn * rider->rotation());
    }
}

} // namespace wp::content
