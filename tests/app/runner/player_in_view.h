// Whether the follow camera shows the player's car: sight lines from the main camera to points of
// the car's outline (the corners of its hull and the top ones of its cabin, where the car is
// shown), cast in the physics world. A line
// is cut by any solid collider but the car's own, except one of a vehicle the camera has faded.
#pragma once

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"

#include <array>
#include <optional>

namespace wp::test {

class PlayerInView {
public:
    // Points of the outline hidden from the camera and points looked at, or nothing while the
    // player is not driving in front of the follow camera (no car, wrecked, the camera stopped).
    struct Seen {
        int hidden = 0;
        int points = 0;
    };
    [[nodiscard]] static std::optional<Seen> look(Engine& engine) {
        VehicleController* car = VehicleController::player();
        Camera* camera = Camera::main();
        if (!car || !camera || !camera->isActiveAndEnabled())
            return std::nullopt;
        const GameObject* rig = camera->gameObject().parent() ? camera->gameObject().parent()->parent() : nullptr;
        const VehicleCamera* follow = rig ? rig->getComponent<VehicleCamera>() : nullptr;
        GameObject* body = car->gameObject().findChild("Body");
        if (!follow || !follow->isActiveAndEnabled() || !body || !body->activeInHierarchy())
            return std::nullopt;
        const BoxCollider* hull = colliderOf(body->findChild("HullCollider"));
        const BoxCollider* cabin = colliderOf(body->findChild("CabinCollider"));
        if (!hull || !cabin)
            return std::nullopt;
        // Where the car is shown this frame: its body's pose between physics steps.
        const Pose shown = car->body()->shownPose();
        const Vec3 origin = car->gameObject().position();
        const Quat toCar = car->gameObject().rotation().inverse();
        PhysicsWorld& world = engine.extension<PhysicsWorld>();
        const Vec3 eye = camera->gameObject().position();
        Seen seen;
        auto look = [&](Vec3 point) {
            ++seen.points;
            point = shown.position + shown.rotation * (toCar * (point - origin));
            // What touches the car there (a vehicle ramming it) does not hide it.
            if (auto hit = world.raycast(eye, point, car->body());
                hit && length(point - hit->point) > touching && !faded(*hit->collider))
                ++seen.hidden;
        };
        for (const Vec3& point : corners(*hull))
            look(point);
        const auto top = corners(*cabin);
        for (std::size_t upper : {2u, 3u, 6u, 7u})
            look(top[upper]);
        return seen;
    }

private:
    static constexpr float touching = 0.25f; // metres

    static const BoxCollider* colliderOf(const GameObject* o) { return o ? o->getComponent<BoxCollider>() : nullptr; }

    // The box's corners (bit 1 set: the upper ones), a tenth of the way in toward its centre.
    static std::array<Vec3, 8> corners(const BoxCollider& box) {
        std::array<Vec3, 8> out;
        const Vec3 half = box.size * 0.45f;
        for (int i = 0; i < 8; ++i)
            out[static_cast<std::size_t>(i)] = box.gameObject().transformPoint(
                box.center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
        return out;
    }

    // A collider of a vehicle that is drawn see-through.
    static bool faded(const Collider& collider) {
        const RigidBody* body = collider.attachedRigidBody();
        if (!body || !body->gameObject().getComponent<VehicleController>())
            return false;
        const MeshRenderer* looks = body->gameObject().getComponentInChildren<MeshRenderer>();
        return looks && looks->fade < 0.5f;
    }
};

} // namespace wp::test
