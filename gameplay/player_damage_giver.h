// On each player vehicle: ramming an enemy pushes it and lowers its bar by 0.15 (wrecking it
// at 0, counted 2 s later); touching a death zone stops the camera and fails the level once.
#pragma once

#include "gameplay/failure_reason.h"
#include "platform/component.h"

namespace wp {

class GameManager;

class PlayerDamageGiver : public Component {
    WP_COMPONENT(PlayerDamageGiver)
public:
    // Finds the scene's GameManager.
    void start() override;
    // "Rival": enemy hit; "DeathCollider": the vehicle is lost.
    void onTriggerEnter(Collider& other) override;
    // Counts the wrecked enemy for the mission.
    void off_enemycar();

private:
    void hitEnemy(Collider& other);
    void lost(FailureReason::Cause cause); // drowned or fallen

    Ref<GameManager> gm_instance;
    bool dead = false; // already lost to a death zone
};

} // namespace wp
