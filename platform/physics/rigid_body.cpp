// Rigid body components: their settings, velocities and forces, and their place in the world.
#include "platform/physics.h"

#include "platform/game_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world_state.h"

#include <cmath>

namespace wp {

// Connects a body's settings, velocities and poses to the BodyState it shares with the physics
// world. Enabling and disabling only register and unregister it; the Bullet body is built in a
// later step. Until then the velocity calls work on stored values, and from then on they go
// through to Bullet. Each step leaves a previous and a current pose, which shownPose() blends for
// the time between steps.
const ClassInfo RigidBody::info{
    "RigidBody",
    {WP_OP(wakeUp)},
    {WP_FIELD(mass), WP_FIELD(isKinematic), WP_FIELD(useGravity), WP_FIELD(drag), WP_FIELD(angularDrag)}};

RigidBody::RigidBody() : state_(std::make_unique<physics::BodyState>()) {}

// A copy starts with its own empty BodyState, so velocity, pending force and world membership stay
// with the original.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other), mass(other.mass), isKinematic(other.isKinematic), useGravity(other.useGravity),
      drag(other.drag), angularDrag(other.angularDrag), centerOfMass(other.centerOfMass),
      state_(std::make_unique<physics::BodyState>()) {}

RigidBody::~RigidBody() = default;

void RigidBody::onEnable() { physics::Access::of(engine().extension<PhysicsWorld>()).addBody(*this); }

void RigidBody::onDisable() {
    if (auto* world = engine().findExtension<PhysicsWorld>())
        physics::Access::of(*world).removeBody(*this);
}

Vec3 RigidBody::velocity() const {
    return state_->inWorld ? physics::fromBullet(state_->rigid->getLinearVelocity()) : state_->velocity;
}

void RigidBody::setVelocity(Vec3 velocity) {
    state_->velocity = velocity;
    // The stored value starts the Bullet body when it is built. A live kinematic body is left
    // alone, since its velocity follows from how its object moves.
    if (state_->inWorld && !state_->builtKinematic) {
        state_->rigid->setLinearVelocity(physics::toBullet(velocity));
        state_->rigid->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    return state_->inWorld ? physics::fromBullet(state_->rigid->getAngularVelocity()) : state_->angularVelocity;
}

void RigidBody::setAngularVelocity(Vec3 velocity) {
    state_->angularVelocity = velocity;
    if (state_->inWorld && !state_->builtKinematic) {
        state_->rigid->setAngularVelocity(physics::toBullet(velocity));
        state_->rigid->activate(true);
    }
}

// Forces add up until the next step, where syncInbound() applies the sum once and resets it: two
// calls of 5 act as 10 for one step.
void RigidBody::addForce(Vec3 force) { state_->force += force; }

bool RigidBody::isSleeping() const { return state_->inWorld && state_->rigid->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::wakeUp() {
    if (state_->inWorld)
        state_->rigid->activate(true);
}

Pose RigidBody::previousPose() const { return state_->previous; }
Pose RigidBody::currentPose() const { return state_->current; }

Pose RigidBody::interpolatedPose(float alpha) const {
    const Pose& a = state_->previous;
    const Pose& b = state_->current;
    Quat to = b.rotation;
    // A quaternion and its negative are the same turn; a negative dot product means the blend
    // would take the longer arc.
    if (a.rotation.x * to.x + a.rotation.y * to.y + a.rotation.z * to.z + a.rotation.w * to.w < 0)
        to = {-to.x, -to.y, -to.z, -to.w}; // the short way round
    Quat q{a.rotation.x + (to.x - a.rotation.x) * alpha, a.rotation.y + (to.y - a.rotation.y) * alpha,
           a.rotation.z + (to.z - a.rotation.z) * alpha, a.rotation.w + (to.w - a.rotation.w) * alpha};
    const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (norm > 0)
        q = {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
    return {a.position + (b.position - a.position) * alpha, q};
}

Pose RigidBody::shownPose() const {
    const GameObject& object = gameObject();
    const Pose own{object.position(), object.rotation()};
    constexpr float moved = 1e-3f; // metres from where the last step left it
    const PhysicsWorld* world = engine().findExtension<PhysicsWorld>();
    // An object placed elsewhere since the step, say at x = 5 after a step that left it at x = 2,
    // shows at once where it is.
    if (!world || !state_->inWorld || length(own.position - state_->current.position) > moved)
        return own;
    return interpolatedPose(world->interpolationAlpha());
}

} // namespace wp
