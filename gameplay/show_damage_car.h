// The player vehicle's wreck: an explosion sound and effect, and a wreck copy whose parts with
// bodies fly apart and are cleared away 5 s later.
#pragma once

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace wp {

// On each player vehicle. Templates and clip are scene data.
class ShowDamageCar : public Component {
    WP_COMPONENT(ShowDamageCar)
public:
    Ref<GameObject> Explosionfxdummy; // explosion effect template, left in place
    Ref<GameObject> Deadprefab;       // wreck template; parts may carry rigid bodies
    AudioClip Damage;                 // explosion sound, played at the main camera

    // The wreck sequence at this object's position.
    void show_deadcar();
};

} // namespace wp
