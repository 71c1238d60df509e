// The player's ram on an enemy and the player's fall into a death zone.
// Depends on the physics colliders, the vehicle kit's camera and the objectives handler.
#include "gameplay/player_damage_giver.h"

#include "gameplay/banner_slide.h"
#include "gameplay/failure_reason.h"
#include "gameplay/game_manager.h"
#include "gameplay/health_bar.h"
#include "gameplay/objectives_handler.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"

namespace wp {
namespace {

// The enemy's bar: on the first child of the first child of the first child of the vehicle
// that carries the "Rival" collider.
FilledImage* enemyBar(GameObject* vehicle) {
    GameObject* o = vehicle;
    for (int depth = 0; o && depth < 3; ++depth)
        o = o->child(0);
    return o ? o->getComponent<FilledImage>() : nullptr;
}

// The kit's follow camera on the rig above the main camera.
VehicleCamera* followCamera() {
    Camera* camera = Camera::main();
    GameObject* pivot = camera ? camera->gameObject().parent() : nullptr;
    GameObject* rig = pivot ? pivot->parent() : nullptr;
    return rig ? rig->getComponent<VehicleCamera>() : nullptr;
}

} // namespace

const ClassInfo PlayerDamageGiver::info{
    "PlayerDamageGiver", {WP_OP(off_enemycar)}, {WP_FIELD(gm_instance), WP_FIELD(dead)}};

void PlayerDamageGiver::start() {
    gm_instance = GameManager::find(engine());
    if (!gm_instance)
        log::error("PlayerDamageGiver: the scene has no GameManager");
}

void PlayerDamageGiver::onTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Rival")
        hitEnemy(other);
    else if (tag == "DeathCollider")
        lost(other.gameObject().name == waterDeathZone ? FailureReason::Cause::drowned : FailureReason::Cause::fell);
}

void PlayerDamageGiver::off_enemycar() {
    if (ObjectivesHandler* handler = ObjectivesHandler::instance.get())
        handler->EnemyKilled();
    else
        log::error("PlayerDamageGiver: an enemy was wrecked, but there is no ObjectivesHandler");
}

void PlayerDamageGiver::hitEnemy(Collider& other) {
    RigidBody* body = other.attachedRigidBody();
    if (body)
        body->addForce({0, 0, 90000});
    else
        log::error("PlayerDamageGiver: the enemy collider " + other.gameObject().name + " has no rigid body");
    GameObject* vehicle = other.gameObject().parent();
    FilledImage* bar = enemyBar(vehicle);
    if (!bar) {
        log::error("PlayerDamageGiver: the enemy collider " + other.gameObject().name + " has no health bar");
        return;
    }
    if (damageBar(*bar, 0.15f, 0.75f, 0.5f) != 0)
        return;

    if (GameObject* effect = vehicle->child(1))
        effect->setActive(true);
    else
        log::error("PlayerDamageGiver: the enemy " + vehicle->name + " has no wreck effect");
    // The kinematic flag keeps a wreck from being counted twice. A body-less enemy still counts.
    if (!body || !body->isKinematic) {
        if (body)
            body->isKinematic = true;
        invoke("off_enemycar", 2);
    }
    other.setEnabled(false);
    if (GameManager* manager = gm_instance.get())
        slideBanner(manager->misionjob, "GameManager.misionjob");
    else
        log::error("PlayerDamageGiver: an enemy was wrecked, but there is no GameManager");
}

void PlayerDamageGiver::lost(FailureReason::Cause cause) {
    if (VehicleCamera* camera = followCamera())
        camera->setEnabled(false);
    else
        log::error("PlayerDamageGiver: no VehicleCamera on the rig of the main camera");
    GameManager* manager = gm_instance.get();
    if (!manager) {
        log::error("PlayerDamageGiver: the vehicle is lost, but there is no GameManager");
        return;
    }
    slideBanner(manager->missionFailed, "GameManager.missionFailed");
    if (!dead) {
        dead = true;
        reportFailure(manager, cause);
        manager->OnFailedAfter(3);
    }
}

} // namespace wp
