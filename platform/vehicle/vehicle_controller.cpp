// The vehicle controller: builds a Bullet ray-cast vehicle on its rigid body and wheels, and turns
// each step's input into steering, engine force and brakes.
#include "platform/vehicle.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/bullet_math.h"
#include "platform/vehicle/handling.h"
#include "platform/vehicle/vehicle_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wp {
namespace {

// Each fixedUpdate first has ensureVehicle keep, rebuild or tear down the Bullet vehicle held in
// state_, then sets steering, engine force and brake on its wheels. The world steps that vehicle
// as a registered action, and update reads the result back to place the wheel objects. A wheel has
// the same index in the Bullet vehicle, in wheels and in wheelBases, so the three must be filled
// and cleared together. Disabling drops the simulation, while the steering angle and the engine
// state stay in the controller.
constexpr float gravity = 9.81f;
constexpr float sleepBelow = 0.3f; // m/s and rad/s: a vehicle this still may fall asleep

float clampUnit(float v, float low = -1) { return std::clamp(v, low, 1.0f); }

// The wheel's rotation in the chassis frame before steering and spin, as Bullet's
// updateWheelTransform builds it (right x, up y, forward z): x against the axle, y against the
// suspension, z forward.
Quat wheelBasis(const btWheelInfo& wheel) {
    const btVector3 up = -wheel.m_wheelDirectionCS;
    const btVector3& right = wheel.m_wheelAxleCS;
    // With the directions ensureVehicle passes, up is (0, 1, 0) and the axle (-1, 0, 0), so
    // forward comes out as (0, 0, 1) and the basis as the identity.
    const btVector3 forward = up.cross(right).normalized();
    const btMatrix3x3 basis(-right[0], up[0], forward[0], -right[1], up[1], forward[1], -right[2], up[2], forward[2]);
    btQuaternion q;
    basis.getRotation(q);
    return physics::fromBullet(q);
}

// The wheel's pose in its vehicle's object frame from what the last step computed (suspension
// length, steering, spin): Bullet's updateWheelTransform in chassis space.
Pose wheelInVehicle(const btWheelInfo& wheel, Quat basis, Vec3 centerOffset) {
    const Vec3 up = physics::fromBullet(-wheel.m_wheelDirectionCS);
    const Vec3 right = physics::fromBullet(wheel.m_wheelAxleCS);
    // Applied from right to left: the spin comes before the steering, so that the axle turns with
    // the steered wheel.
    const Quat turned = Quat::axisAngle(up, wheel.m_steering) * Quat::axisAngle(right, -wheel.m_rotation) * basis;
    const Vec3 hub = physics::fromBullet(wheel.m_chassisConnectionPointCS +
                                         wheel.m_wheelDirectionCS * wheel.m_raycastInfo.m_suspensionLength);
    // Bullet measures the hub from the body's centre; adding the offset back undoes the
    // subtraction made for the mount in ensureVehicle.
    return {centerOffset + hub, turned};
}

} // namespace

InputMode VehicleController::inputMode = InputMode::touchScreen;

const ClassInfo VehicleController::info{"VehicleController",
                                        {WP_OP(StartEngine), WP_OP(StopEngine)},
                                        {WP_FIELD(playerControlled), WP_FIELD(engineRunningAtStart),
                                         WP_FIELD(acceleration), WP_FIELD(handling), WP_FIELD(grip), WP_FIELD(brake),
                                         WP_FIELD(topSpeed)}};

VehicleController::VehicleController() : state_(std::make_unique<vehicle::VehicleState>()) {}

// The copy gets an empty state of its own, because a built vehicle belongs to one chassis. The
// current steering angle and the engine's running state are not carried over.
VehicleController::VehicleController(const VehicleController& other)
    : Component(other), playerControlled(other.playerControlled), input(other.input),
      engineRunningAtStart(other.engineRunningAtStart), acceleration(other.acceleration), handling(other.handling),
      grip(other.grip), brake(other.brake), topSpeed(other.topSpeed),
      state_(std::make_unique<vehicle::VehicleState>()) {}

VehicleController::~VehicleController() = default;

// Marking the engine as decided keeps a call made before the first onEnable from being overwritten
// by engineRunningAtStart.
void VehicleController::StartEngine() {
    engineRunning_ = true;
    engineDecided_ = true;
}

void VehicleController::StopEngine() {
    engineRunning_ = false;
    engineDecided_ = true;
}

RigidBody* VehicleController::body() const { return gameObject().getComponent<RigidBody>(); }

float VehicleController::speed() const {
    const RigidBody* b = body();
    return b ? speedOf(*b) : 0.0f;
}

float VehicleController::speedOf(const RigidBody& b) const { return speedAlong(b, gameObject().forward()); }

float VehicleController::speedAlong(const RigidBody& body, Vec3 forward) {
    // From m/s to km/h, signed: 10 m/s along forward gives 36, rolling backwards gives a negative
    // speed.
    return dot(body.velocity(), forward) * 3.6f;
}

float VehicleController::steerAngle() const { return steer_ * radToDeg; }

// Counts the contacts that update() last stored, so it does not change between updates; wheels
// that no longer exist are skipped.
int VehicleController::wheelsOnGround() const {
    int grounded = 0;
    for (const Ref<VehicleWheel>& w : state_->wheels)
        grounded += w && w->grounded() ? 1 : 0;
    return grounded;
}

// If several vehicles are marked as the player's, the last one visited wins.
VehicleController* VehicleController::player() {
    if (!Engine::exists())
        return nullptr;
    VehicleController* last = nullptr;
    Engine::current().forEachLive<VehicleController>([&](VehicleController& v) {
        if (v.playerControlled)
            last = &v;
    });
    return last;
}

void VehicleController::onEnable() {
    // Only the first enabling takes the starting value; switching off and on again keeps the
    // engine as it was.
    if (!engineDecided_) {
        engineRunning_ = engineRunningAtStart;
        engineDecided_ = true;
    }
}

void VehicleController::onDisable() { teardown(); }

void VehicleController::teardown() {
    vehicle::VehicleState& s = *state_;
    // The order matters: the world holds a plain pointer to the action, so it is removed before
    // the vehicle is destroyed, and the vehicle goes before the raycaster it was given.
    if (s.vehicle)
        s.world->removeAction(s.vehicle.get());
    s.vehicle.reset();
    s.raycaster.reset();
    s.chassis = nullptr;
    s.wheels.clear();
    s.wheelBases.clear();
}

bool VehicleController::ensureVehicle(RigidBody* rb) {
    vehicle::VehicleState& s = *state_;
    if (!rb || !rb->isActiveAndEnabled()) {
        teardown();
        return false;
    }
    // Built on the body as it stands: nothing to look at again.
    if (s.vehicle && physics::builtBulletBody(*rb) == s.chassis &&
        physics::bodyCenterOffset(*rb) == s.builtCenterOffset)
        return true;
    PhysicsWorld& world = engine().extension<PhysicsWorld>();
    btRigidBody* chassis = physics::bulletBody(world, *rb);
    const Vec3 centerOffset = physics::bodyCenterOffset(*rb);
    if (s.vehicle && chassis == s.chassis && centerOffset == s.builtCenterOffset)
        return true;
    // Another chassis or centre offset makes the old body pointer or the wheel mounts wrong, so
    // everything is built anew.
    teardown();
    if (!chassis)
        return false;

    std::vector<VehicleWheel*> wheels;
    gameObject().forEachInTree([&](GameObject& o) {
        if (auto* w = o.getComponent<VehicleWheel>(); w && w->isActiveAndEnabled())
            wheels.push_back(w);
    });
    if (wheels.empty()) {
        // This is reached again on every step while there are no wheels; the flag, which teardown
        // leaves alone, keeps the log to one message.
        if (!s.reportedNoWheels)
            log::error("VehicleController on " + gameObject().name + " has no VehicleWheel below it");
        s.reportedNoWheels = true;
        return false;
    }

    s.world = &physics::bulletWorld(world);
    s.chassis = chassis;
    s.builtCenterOffset = centerOffset;
    s.raycaster = std::make_unique<vehicle::VehicleRaycaster>(*s.world, *chassis, &physics::staticsVersion(world));
    btRaycastVehicle::btVehicleTuning tuning;
    s.vehicle = std::make_unique<vehicle::CarriedVehicle>(tuning, chassis, s.raycaster.get());
    s.vehicle->setCoordinateSystem(0, 1, 2); // right x, up y, forward z
    const GameObject& car = gameObject();
    const Quat toCar = car.rotation().inverse();
    s.drivenWheels = 0;
    for (VehicleWheel* w : wheels) {
        // The rest position is taken once. update() moves the wheel objects, so reading them again
        // at a rebuild would mix suspension travel into the mount.
        if (!w->hasRest_) {
            w->rest_ = toCar * (w->gameObject().position() - car.position());
            w->hasRest_ = true;
        }
        // The mount lies one suspension length above the rest position. With rest height 0.3,
        // length 0.2 and centre offset 0.5 it is at 0 in the chassis frame; a hub hanging 0.2
        // below, with the offset added back, is at 0.3 again.
        const Vec3 mount = w->rest_ + Vec3{0, w->suspensionLength, 0} - centerOffset;
        btWheelInfo& info = s.vehicle->addWheel(physics::toBullet(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                w->suspensionLength, w->radius, tuning, w->steered);
        info.m_suspensionStiffness = vehicle::suspensionStiffness;
        info.m_wheelsDampingCompression = vehicle::dampingCompression;
        info.m_wheelsDampingRelaxation = vehicle::dampingRelaxation;
        info.m_rollInfluence = vehicle::rollInfluence;
        // One wheel may carry up to twice the weight of the whole vehicle: 19620 N for 1000 kg.
        info.m_maxSuspensionForce = rb->mass * gravity * 2;
        // Centimetres from metres, at nine tenths of the length: 0.2 m allows 18 cm of travel.
        info.m_maxSuspensionTravelCm = w->suspensionLength * 90;
        s.wheels.emplace_back(w);
        s.wheelBases.push_back(wheelBasis(info));
        s.drivenWheels += w->driven ? 1 : 0;
    }
    s.vehicle->resetSuspension();
    chassis->setSleepingThresholds(sleepBelow, sleepBelow);
    s.world->addAction(s.vehicle.get());
    return true;
}

// For the player's vehicle the device replaces the input field entirely. Both sources are clamped
// here, so fixedUpdate can rely on -1..1 for throttle and steering and 0..1 for the brakes.
DriveInput VehicleController::currentInput() const {
    DriveInput in = input;
    if (playerControlled) {
        const Input& device = engine().input();
        in = {device.throttle, device.steering, device.brake, device.handbrake};
    }
    return {clampUnit(in.throttle), clampUnit(in.steering), clampUnit(in.brake, 0), clampUnit(in.handbrake, 0)};
}

void VehicleController::fixedUpdate() {
    RigidBody* body = this->body();
    if (!ensureVehicle(body))
        return;
    vehicle::VehicleState& s = *state_;
    if (s.chassis->isKinematicObject()) // carried: nothing to drive
        return;
    btRaycastVehicle& v = *s.vehicle;
    RigidBody& rb = *body;
    const vehicle::Handling h = vehicle::handlingFor(*this, playerControlled);
    const DriveInput in = currentInput();
    const float kmh = speedOf(rb);
    const float dt = engine().time().deltaTime;

    const float target = in.steering * vehicle::steerLockAt(h, kmh, topSpeed);
    // The most the angle may change in this step: a lock of 0.6 rad reached in 0.3 s gives 0.04
    // rad per 0.02 s step. The lower bound avoids dividing by a zero steerTime.
    const float turn = h.maxSteer / std::max(h.steerTime, 1e-3f) * dt;
    steer_ += std::clamp(target - steer_, -turn, turn);

    // Throttle against the motion brakes; otherwise it pushes up to the top speed.
    float push = 0;
    float braking = in.brake;
    const bool throttling = engineRunning_ && std::abs(in.throttle) >= 0.05f && !rb.isKinematic;
    if (throttling) {
        // Full reverse throttle at 20 km/h brakes fully; once at 2 km/h or slower it pushes
        // backwards, up to a third of the top speed. The 2 km/h margin keeps a nearly standing
        // vehicle from braking against its own start.
        if ((in.throttle > 0 && kmh < -2) || (in.throttle < 0 && kmh > 2))
            braking = std::max(braking, std::abs(in.throttle));
        else if ((in.throttle > 0 && kmh < topSpeed) || (in.throttle < 0 && kmh > -topSpeed / 3))
            push = in.throttle * rb.mass * h.driveAcceleration;
    }
    const float wheels = static_cast<float>(std::max<std::size_t>(s.wheels.size(), 1));
    // Brakes are impulses per wheel and step in Bullet's vehicle.
    const float fullBrake = rb.mass * h.brakeDeceleration * dt / wheels;
    float wheelBrake = braking * fullBrake;
    // Throttle held at top speed also ends up here, as it gives no push: the vehicle then coasts
    // against rolling resistance.
    const bool idle = push == 0 && braking < 0.05f && in.handbrake < 0.05f;
    if (idle)
        wheelBrake =
            std::abs(kmh) < vehicle::holdBelowKmh ? fullBrake : rb.mass * vehicle::coastDeceleration * dt / wheels;

    for (int i = 0; i < v.getNumWheels(); ++i) {
        // A wheel object that is gone leaves its Bullet wheel in place: it is neither steered nor
        // driven, but still brakes.
        const VehicleWheel* w = s.wheels[static_cast<std::size_t>(i)].get();
        const bool steered = w && w->steered;
        const bool driven = w && w->driven;
        const bool pulled = w && w->handbraked && in.handbrake > 0;
        v.setSteeringValue(steered ? steer_ : 0, i);
        // Shared out so that the driven wheels together give the push, however many there are.
        float force = driven && s.drivenWheels > 0 ? push / static_cast<float>(s.drivenWheels) : 0;
        float wheelBrakeHere = wheelBrake;
        float slip = h.frictionSlip;
        if (pulled) {
            force = 0; // Bullet ignores the brake of a wheel that is being driven
            wheelBrakeHere = std::max(wheelBrakeHere, in.handbrake * 2 * fullBrake);
            // Full pull leaves 0.45 of the grip, half pull 0.725, so the handbraked wheels slide
            // sooner.
            slip *= 1 - (1 - vehicle::handbrakeGrip) * in.handbrake;
        }
        v.applyEngineForce(force, i);
        v.setBrake(wheelBrakeHere, i);
        v.getWheelInfo(i).m_frictionSlip = slip;
    }
    // A sleeping body would not respond to the forces set above; an idle one is left alone so that
    // it can fall asleep.
    if (!idle)
        rb.wakeUp();
}

void VehicleController::update() {
    // The wheel objects follow the simulated wheels (suspension travel, steering and spin) when
    // something draws them.
    vehicle::VehicleState& s = *state_;
    if (!s.vehicle)
        return;
    const bool drawn = engine().app().drawn;
    const GameObject& car = gameObject();
    for (int i = 0; i < s.vehicle->getNumWheels(); ++i) {
        VehicleWheel* w = s.wheels[static_cast<std::size_t>(i)].get();
        if (!w)
            continue;
        const btWheelInfo& wheel = s.vehicle->getWheelInfo(i);
        // Stored even when nothing is drawn, because wheelsOnGround() depends on it.
        w->grounded_ = wheel.m_raycastInfo.m_isInContact;
        if (!drawn)
            continue;
        Pose pose = wheelInVehicle(wheel, s.wheelBases[static_cast<std::size_t>(i)], s.builtCenterOffset);
        GameObject& o = w->gameObject();
        // Into the frame of the wheel's parent: the objects between it and the vehicle undone.
        std::array<const GameObject*, 4> between{};
        std::size_t depth = 0;
        const GameObject* p = o.parent();
        // Collects the parents from the wheel upwards and stops at the vehicle, at the root or
        // after four objects.
        for (; p && p != &car && depth < between.size(); p = p->parent())
            between[depth++] = p;
        if (p != &car) { // not close below its vehicle: placed in the world
            o.setPosition(car.position() + car.rotation() * pose.position);
            o.setRotation(car.rotation() * pose.rotation);
            continue;
        }
        // The pose is in unscaled units, so the vehicle's scale is divided out before its
        // children's transforms apply it again.
        const Vec3 scale = car.lossyScale();
        pose.position = {pose.position.x / scale.x, pose.position.y / scale.y, pose.position.z / scale.z};
        // Runs from the object nearest the vehicle down to the wheel's direct parent, undoing
        // position, rotation and scale at each level.
        while (depth > 0) {
            const GameObject& up = *between[--depth];
            const Quat undo = up.localRotation().inverse();
            const Vec3 local = undo * (pose.position - up.localPosition());
            pose = {{local.x / up.localScale().x, local.y / up.localScale().y, local.z / up.localScale().z},
                    undo * pose.rotation};
        }
        o.setLocalPosition(pose.position);
        o.setLocalRotation(pose.rotation);
    }
}

} // namespace wp
