// On each enemy vehicle: ramming the player's vehicle pushes it and lowers the player's bar by
// 0.2 (wrecking it at 0); a death zone counts the enemy as destroyed and hides it 2 s later.
#pragma once

#include "platform/component.h"

namespace wp {

class GameManager;

class EnemyDamageGiver : public Component {
    WP_COMPONENT(EnemyDamageGiver)
public:
    // Finds the scene's GameManager.
    void start() override;
    // "PlayerCollider": player hit; "DeathCollider": counted at once, hidden 2 s later.
    void onTriggerEnter(Collider& other) override;
    // Deactivates the enemy vehicle (the parent of this object).
    void off_enemy();

private:
    void hitPlayer(Collider& other);

    Ref<GameManager> gm_instance;
};

} // namespace wp
