// The wreck sequence: sound, explosion, wreck copy, parts pushed apart and destroyed.
// Depends on the physics bodies and the main camera.
#include "gameplay/show_damage_car.h"

#include "gameplay/scene_refs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <vector>

namespace wp {
namespace {

constexpr float partLifetime = 5; // seconds of game clock
constexpr float liftForce = 10000;

} // namespace

const ClassInfo ShowDamageCar::info{
    "ShowDamageCar", {WP_OP(show_deadcar)}, {WP_FIELD(Explosionfxdummy), WP_FIELD(Deadprefab)}};

void ShowDamageCar::show_deadcar() {
    const Vec3 p = gameObject().position();
    if (Camera* camera = Camera::main())
        AudioSource::playClipAtPoint(Damage, camera->gameObject().position(), 1);
    else {
        log::error("ShowDamageCar: no main camera; the explosion sound plays at the vehicle");
        AudioSource::playClipAtPoint(Damage, p, 1);
    }
    if (GameObject* explosion = require(Explosionfxdummy, "ShowDamageCar.Explosionfxdummy"))
        engine().instantiate(*explosion, p, Quat{});
    GameObject* wreckTemplate = require(Deadprefab, "ShowDamageCar.Deadprefab");
    if (!wreckTemplate)
        return;
    GameObject& wreck = engine().instantiate(*wreckTemplate, p, wreckTemplate->rotation());

    std::vector<GameObject*> parts;
    wreck.forEachInTree([&](GameObject& part) {
        if (part.activeInHierarchy())
            parts.push_back(&part);
    });
    const Vec3 up = gameObject().up();
    Random& random = engine().random();
    for (GameObject* part : parts) {
        if (RigidBody* body = part->getComponent<RigidBody>()) {
            part->setParent(nullptr);
            // Drawn one after the other: x, then y, then z.
            const float x = random.range(-10.0f, 10.0f);
            const float y = random.range(0.0f, 30.0f);
            const float z = random.range(-10.0f, 10.0f);
            body->addForce({x, y, z});
            body->addForce(up * liftForce);
        }
        engine().destroy(*part, partLifetime);
    }
}

} // namespace wp
