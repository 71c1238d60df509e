// The garage's stand: a platform that turns slowly about its vertical axis and carries the
// vehicles standing on it round with it.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

#include <vector>

namespace wp::content {

// On the stand's object (with a kinematic RigidBody and its collider): turns it every frame on
// the game clock, and turns each shown rider with it about the stand's axis. The riders keep
// their own physics (they settle onto the stand and hold themselves with their brakes): the
// wheels of the vehicle kit do not take a moving ground along, so the stand does it for them.
class Turntable : public Component {
    WP_COMPONENT(Turntable)
public:
    float degreesPerSecond = 12; // positive: anticlockwise seen from above
    std::vector<Ref<GameObject>> riders;

    void start() override;
    void update();

private:
    Quat rest_;        // its rotation when the scene started
    float turned_ = 0; // degrees turned since, kept within one turn
};

} // namespace wp::content
