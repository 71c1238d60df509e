// The enemy's ram on the player's vehicle and its fall into a death zone.
// Depends on the physics colliders, the manager's health bar and the objectives handler.
#include "gameplay/enemy_damage_giver.h"

#include "gameplay/banner_slide.h"
#include "gameplay/failure_reason.h"
#include "gameplay/game_manager.h"
#include "gameplay/health_bar.h"
#include "gameplay/objectives_handler.h"
#include "gameplay/show_damage_car.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace wp {

// Turns the enemy's trigger contacts into game events. A touch on the player pushes its body,
// drains the health bar and, once the bar is empty, swaps in the wreck, slides the banner and
// schedules the failure panel. A death zone reports the kill at once and hides the enemy vehicle
// later through off_enemy. start caches the manager, from which hitPlayer takes the bar and the
// failure flow.
const ClassInfo EnemyDamageGiver::info{"EnemyDamageGiver", {WP_OP(off_enemy)}, {WP_FIELD(gm_instance)}};

void EnemyDamageGiver::start() {
    gm_instance = GameManager::find(engine());
    if (!gm_instance)
        log::error("EnemyDamageGiver: the scene has no GameManager");
}

void EnemyDamageGiver::onTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "PlayerCollider") {
        hitPlayer(other);
    } else if (tag == "DeathCollider") {
        if (ObjectivesHandler* handler = ObjectivesHandler::instance.get())
            handler->EnemyKilled();
        else
            log::error("EnemyDamageGiver: an enemy fell, but there is no ObjectivesHandler");
        // Invoked by name, so the string has to match the method.
        invoke("off_enemy", 2);
    }
}

void EnemyDamageGiver::off_enemy() {
    if (GameObject* vehicle = gameObject().parent())
        vehicle->setActive(false);
    else
        log::error("EnemyDamageGiver: " + gameObject().name + " has no parent vehicle to hide");
}

void EnemyDamageGiver::hitPlayer(Collider& other) {
    RigidBody* body = other.attachedRigidBody();
    if (body)
        body->addForce({0, 0, 90000});
    else
        log::error("EnemyDamageGiver: the player collider " + other.gameObject().name + " has no rigid body");
    GameManager* manager = gm_instance.get();
    FilledImage* bar = manager ? manager->health.get() : nullptr;
    if (!bar) {
        log::error("EnemyDamageGiver: the player's health bar (GameManager.health) is not set");
        return;
    }
    // Only a fill of exactly 0 counts as wrecked; a tiny remainder from float subtraction leaves
    // the player alive until another hit.
    if (damageBar(*bar, 0.2f, 0.7f, 0.4f) != 0)
        return;

    // Wrecked: the copy under the hit part takes its place.
    GameObject* part = other.gameObject().parent();
    // The wreck is found by position, so it has to stay the part's first child.
    if (GameObject* wreck = part ? part->child(0) : nullptr)
        wreck->setActive(true);
    else
        log::error("EnemyDamageGiver: the player collider " + other.gameObject().name +
                   " has no hit part with a wreck child");
    if (body)
        body->isKinematic = true;
    if (ShowDamageCar* show = other.gameObject().getComponentInParent<ShowDamageCar>())
        show->show_deadcar();
    else
        log::error("EnemyDamageGiver: no ShowDamageCar on the player vehicle");
    if (part)
        part->setActive(false);
    // The manager cannot be null here, since the bar was reached through it.
    slideBanner(manager->missionFailed, "GameManager.missionFailed");
    // Reported before the delayed OnFailed opens the panel, so its texts are in place when it
    // shows.
    reportFailure(manager, FailureReason::Cause::wrecked);
    manager->OnFailedAfter(3);
}

} // namespace wp
