// The garage's stand: a platform that turns slowly about its vertical axis and carries the
// vehicles standing on it round with it.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/physics.h"

#include <optional>
#include <vector>

namespace wp::content {

// On the stand's object (with a kinematic RigidBody and its collider): turns it every frame on
// the game clock, and turns each shown rider with it about the stand's axis. A rider keeps its own
// physics while it settles onto the stand (it holds itself with its brakes: the wheels of the
// vehicle kit do not take a moving ground along, so the stand does it for them). Once it has
// rested for `settleSeconds` its body turns kinematic and the stand carries it, with no physics of
// its own, until it is hidden or something else moves it; then it is dynamic again.
class Turntable : public Component {
    WP_COMPONENT(Turntable)
public:
    float degreesPerSecond = 12; // positive: anticlockwise seen from above
    float settleSeconds = 0.5f;  // at rest this long before the stand carries it
    std::vector<Ref<GameObject>> riders;

    void start() override;
    void update();

    // Whether the stand carries the rider (its body kinematic) rather than it resting by itself.
    [[nodiscard]] bool carries(const GameObject& rider) const;

private:
    struct Ride {
        float restingFor = 0;       // seconds at rest on its own physics
        bool carried = false;       // its body made kinematic by the stand
        std::optional<Pose> placed; // its world pose where the stand put it last frame
    };
    void carry(GameObject& rider, Ride& ride, Quat turn, Vec3 axis);
    void release(GameObject& rider, Ride& ride);

    Quat rest_;               // its rotation when the scene started
    float turned_ = 0;        // degrees turned since, kept within one turn
    std::vector<Ride> rides_; // one per rider
};

} // namespace wp::content
