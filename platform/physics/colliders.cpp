// Collider components: box and sphere shapes, trigger flag, and their place in the world.
#include "platform/physics.h"

#include "platform/game_object.h"
#include "platform/physics/world_state.h"

namespace wp {

const ClassInfo Collider::info{"Collider", {}, {WP_FIELD(isTrigger)}};
const ClassInfo BoxCollider::info{"BoxCollider", {}, {}, &Collider::info};
const ClassInfo SphereCollider::info{"SphereCollider", {}, {WP_FIELD(radius)}, &Collider::info};

Collider::Collider() : state_(std::make_unique<physics::ColliderState>()) {}

// Only the settings are copied. The copy gets a fresh state with id 0 and no Bullet objects, so it
// is not in the world until it is enabled itself.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center),
      state_(std::make_unique<physics::ColliderState>()) {}

// Defaulted here because destroying state_ needs the complete ColliderState, which the public
// header only declares.
Collider::~Collider() = default;

void Collider::onEnable() { physics::Access::of(engine().extension<PhysicsWorld>()).addCollider(*this); }

void Collider::onDisable() {
    if (auto* world = engine().findExtension<PhysicsWorld>())
        physics::Access::of(*world).removeCollider(*this);
}

// While registered (id not 0), the owner recorded in the state answers, null meaning static;
// otherwise the tree is searched upwards on each call.
RigidBody* Collider::attachedRigidBody() const {
    return state_->id ? state_->owner : gameObject().getComponentInParent<RigidBody>();
}

} // namespace wp
