// The physics world's inside: registration of colliders and bodies, building their Bullet
// objects, and keeping them in step with their objects around each Bullet step.
//
// [SECTION] Helpers
// [SECTION] Registration
// [SECTION] Building
// [SECTION] Stepping
#include "platform/physics/world_state.h"

#include "platform/game_object.h"
#include "platform/physics/bullet_math.h"

#include <algorithm>
#include <cmath>

namespace wp::physics {
namespace {

// [SECTION] Helpers

constexpr float minExtent = 1e-3f; // metres: no shape is thinner than this
// Bullet treats a mass of 0 as immovable, so a simulated body set to 0 or less is built with this
// instead.
constexpr float minMass = 1e-4f;   // kilograms
constexpr float defaultMargin = 0.04f;

Pose objectPose(const GameObject& o) {
    const GameObject::Frame frame = o.worldFrame();
    return {frame.position, frame.rotation};
}

Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Compares exactly, with no tolerance: the slightest difference counts as a move. This is why
// writeBack() records the pose as read back from the object.
bool operator==(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }

// The collider's frame in the world: its object's pose moved by the scaled centre offset.
btTransform colliderFrame(const Collider& c, const Pose& objectWorld, Vec3 scale) {
    return btTransform(toBullet(objectWorld.rotation),
                       toBullet(objectWorld.position + objectWorld.rotation * (c.center * scale)));
}

btTransform colliderFrame(const Collider& c) {
    const GameObject& o = c.gameObject();
    return colliderFrame(c, objectPose(o), o.lossyScale());
}

// Expects a scale without signs, as both callers pass it. A sphere stays round under uneven scale
// by taking the largest axis: diameter 1 with scale (1, 3, 2) gives radius 1.5.
std::unique_ptr<btCollisionShape> makeShape(const Collider::Shape& shape, Vec3 scale) {
    if (shape.kind == Collider::Shape::Kind::sphere) {
        const float largest = std::max({scale.x, scale.y, scale.z});
        return std::make_unique<btSphereShape>(std::max(0.5f * shape.size.x * largest, minExtent));
    }
    const Vec3 half = absolute(shape.size * scale) * 0.5f;
    const btVector3 extents(std::max(half.x, minExtent), std::max(half.y, minExtent), std::max(half.z, minExtent));
    // A half extent of 0.025 gives a margin of 0.005; from 0.2 upwards the default 0.04 applies.
    auto box = std::make_unique<btBoxShape>(extents);
    // Bullet keeps its margin inside the box: thin boxes get a thinner one.
    box->setMargin(std::min(defaultMargin, 0.2f * extents[extents.minAxis()]));
    return box;
}

// Removes items[slot] by moving the last item into its place.
template <class T>
void swapRemove(std::vector<T*>& items, std::size_t slot) {
    // The moved item must learn its new slot, or its own removal would later hit the wrong entry.
    // If the removed item is itself the last, it is just popped. The list's order is not kept.
    T* last = items.back();
    items[slot] = last;
    Access::of(*last).slot = slot;
    items.pop_back();
}

} // namespace

// These sizes are a starting reserve, not a limit: when a pool is full, Bullet by default takes
// further manifolds and algorithms from the heap.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Setting a filter callback replaces Bullet's own group and mask test, so it is repeated here,
    // and both sides must accept the other.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto& oa = *static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto& ob = *static_cast<const btCollisionObject*>(b->m_clientObject);
    if (triggersIgnoreScenery) {
        // Kinematic bodies carry a different flag from static objects, so they do not count as
        // scenery and still meet triggers. Two triggers also pass, as neither has a contact
        // response.
        const auto scenery = [](const btCollisionObject& o) { return o.isStaticObject() && o.hasContactResponse(); };
        if ((!oa.hasContactResponse() && scenery(ob)) || (!ob.hasContactResponse() && scenery(oa)))
            return false;
    }
    const auto* ha = static_cast<const Handle*>(oa.getUserPointer());
    const auto* hb = static_cast<const Handle*>(ob.getUserPointer());
    // Parts of one body ignore each other: a trigger carried by a body reports neither that body
    // nor its other triggers. Colliders without an owner are not affected.
    return !(ha && hb && ha->owner && ha->owner == hb->owner);
}

WorldState::WorldState(Engine& owner) : engine(owner) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet asks the filter when a pair is about to form, not again while it lasts. A change that
    // alters the answer has to take the object out of the world and add it again.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only simulated objects refresh their bounds; resting static ones are moved by hand.
    world.setForceUpdateAllAabbs(false);
}

WorldState::~WorldState() = default;

// [SECTION] Registration

void WorldState::addCollider(Collider& c) {
    // An id of 0 means not registered, so a repeated call does nothing. Each registration takes a
    // new number, and trigger pairs are keyed by it.
    ColliderState& s = Access::of(c);
    if (s.id)
        return;
    s.id = nextId++;
    s.slot = colliders.size();
    colliders.push_back(&c);
    // built runs parallel to colliders: built[i] describes colliders[i], so both lists must grow
    // and shrink together. The field pointers let builtAsIs() compare boxes and spheres without
    // calling shape().
    Built& b = built.emplace_back();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c))
        b.boxSize = &box->size;
    else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c))
        b.sphereRadius = &sphere->radius;
    s.dirty = true;
    rebuildPending = true;
    GameObject& o = c.gameObject();
    collidersOn[&o].push_back(&c);
    engine.watchTransform(o);
    markMoved(c);
    resolveOwner(c);
}

void WorldState::removeCollider(Collider& c) {
    ColliderState& s = Access::of(c);
    if (!s.id)
        return;
    // The Bullet object leaves the world before it is destroyed, and goes before the shape it
    // points to.
    removeOwnObject(s);
    s.object.reset();
    s.shape.reset();
    detachFromOwner(c);
    // Same move as swapRemove() makes in colliders, done first while the slot is still this
    // collider's, so the two lists stay parallel.
    built[s.slot] = built.back();
    built.pop_back();
    swapRemove(colliders, s.slot);
    const auto on = collidersOn.find(&c.gameObject());
    std::erase(on->second, &c);
    if (on->second.empty())
        collidersOn.erase(on);
    // The moved list holds plain pointers, so the collider must not stay in it after leaving.
    if (s.moved) {
        s.moved = false;
        std::erase(moved, &c);
    }
    s.id = 0;
    s.dirty = true;
    rebuildPending = true;
    // This only queues the exit calls; they go out at a later sendPendingExits(), at the latest at
    // the start of the next step.
    triggers.endPairsOf(c);
}

void WorldState::addBody(RigidBody& b) {
    BodyState& s = Access::of(b);
    if (s.registered)
        return;
    s.registered = true;
    s.slot = bodies.size();
    bodies.push_back(&b);
    s.dirty = true;
    rebuildPending = true;
    // Forces added while the body was out of the world are dropped here, while its stored velocity
    // is kept and used when it is built.
    s.force = {};
    s.previous = s.current = objectPose(b.gameObject());
    ownersDirty = true; // colliders below may now belong to it
}

void WorldState::removeBody(RigidBody& b) {
    BodyState& s = Access::of(b);
    if (!s.registered)
        return;
    if (s.inWorld) {
        // Bullet holds the current velocities while the body is live. Saving them lets velocity()
        // still answer afterwards and lets the body go on with them if it is enabled again.
        s.velocity = fromBullet(s.rigid->getLinearVelocity());
        s.angularVelocity = fromBullet(s.rigid->getAngularVelocity());
        world.removeRigidBody(s.rigid.get());
        s.inWorld = false;
    }
    swapRemove(bodies, s.slot);
    s.registered = false;
    s.dirty = true;
    rebuildPending = true;
    forgetBody(b);
}

void WorldState::forgetBody(RigidBody& b) {
    BodyState& s = Access::of(b);
    // The members are released as if they had no body; the next flush() searches for the owner of
    // every collider again.
    for (Collider* c : s.members) {
        ColliderState& cs = Access::of(*c);
        cs.owner = nullptr;
        cs.dirty = true;
    }
    s.members.clear();
    // Entries are nulled, not removed, because their positions match the child shapes of the
    // compound, which lives on until the next build.
    std::fill(s.children.begin(), s.children.end(), nullptr);
    ownersDirty = true;
    rebuildPending = true;
}

void WorldState::resolveOwner(Collider& c) {
    ColliderState& s = Access::of(c);
    const GameObject& o = c.gameObject();
    // Remembers the parent this search started under; detectChanges() searches again once the
    // object has a different one.
    s.searchedFrom = o.parent();
    RigidBody* found = o.getComponentInParent<RigidBody>();
    if (found == s.owner)
        return;
    // Detaching comes first because it uses the old owner to find the member list to leave and the
    // body to rebuild. It also clears the owner, so the new one is set after it.
    detachFromOwner(c);
    s.owner = found;
    if (found) {
        BodyState& body = Access::of(*found);
        body.members.push_back(&c);
        body.dirty = true;
    }
    // The owner is part of the handle that the pair filter reads, so the collider's object has to
    // be built anew.
    s.dirty = true;
    rebuildPending = true;
}

void WorldState::detachFromOwner(Collider& c) {
    ColliderState& s = Access::of(c);
    if (!s.owner)
        return;
    BodyState& body = Access::of(*s.owner);
    std::erase(body.members, &c);
    // The old compound still contains this collider's shape until the rebuild, so its place is
    // nulled and the later children keep their numbers.
    std::replace(body.children.begin(), body.children.end(), &c, static_cast<Collider*>(nullptr));
    body.dirty = true;
    rebuildPending = true;
    s.owner = nullptr;
}

// [SECTION] Building

void WorldState::flush() {
    if (!rebuildPending)
        return;
    rebuildPending = false;
    // Owners come first, since a body is built from its members. Bodies come before colliders,
    // since building a body also settles the solid colliders that belong to it.
    if (ownersDirty) {
        ownersDirty = false;
        for (Collider* c : colliders)
            resolveOwner(*c);
    }
    for (RigidBody* b : bodies)
        if (Access::of(*b).dirty)
            rebuildBody(*b);
    for (Collider* c : colliders) {
        ColliderState& s = Access::of(*c);
        // A solid collider with an owner lives in the compound and gets no object of its own. A
        // trigger keeps its own object but waits until its body is registered. Without an owner
        // both kinds are wanted.
        const bool own = !(s.owner && !c->isTrigger);
        const bool wanted = own && (!s.owner || Access::of(*s.owner).registered);
        // The second test catches a static collider that has just joined a body: rebuildBody()
        // cleared its dirty flag, but its own object is still in the world and has to go.
        if (s.dirty || wanted != s.inWorld)
            rebuildCollider(*c);
    }
}

void WorldState::rebuildCollider(Collider& c) {
    ColliderState& s = Access::of(c);
    s.dirty = false;
    removeOwnObject(s);
    GameObject& o = c.gameObject();
    // Recorded even when no object is built below; otherwise builtAsIs() would find the same
    // difference again at the next step.
    recordBuilt(c);
    // Signs are dropped, so a mirrored object gets the same shape as an unmirrored one.
    s.builtScale = absolute(o.lossyScale());
    const bool own = !(s.owner && !c.isTrigger);
    const bool wanted = own && (!s.owner || Access::of(*s.owner).registered);
    if (!wanted) {
        // Part of its body's compound, or waiting for its body to be live.
        s.object.reset();
        s.shape.reset();
        return;
    }
    s.shape = makeShape(built[s.slot].shape, s.builtScale);
    if (c.isTrigger) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        // Mass 0 makes this a static body in Bullet.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
        s.object = std::make_unique<btRigidBody>(info);
    }
    s.object->setCollisionShape(s.shape.get());
    s.handle = {&c, nullptr, s.owner};
    // Bullet keeps this raw pointer, so the state holding the handle must stay at the same address
    // while the object exists.
    s.object->setUserPointer(&s.handle);
    // With synced equal to seen, syncInbound() does not move the new object a second time.
    s.synced = s.seen = objectPose(o); // as it stands now (a part of a body may not have looked)
    s.seenScale = o.lossyScale();
    const btTransform frame = colliderFrame(c, s.synced, s.seenScale);
    s.object->setWorldTransform(frame);
    s.object->setInterpolationWorldTransform(frame);
    if (c.isTrigger)
        world.addCollisionObject(s.object.get(), groupTrigger, btBroadphaseProxy::AllFilter);
    else
        world.addRigidBody(static_cast<btRigidBody*>(s.object.get()), groupStatic,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    s.inWorld = true;
    // The version counts solid static objects entering, moving or leaving; triggers do not change
    // it.
    if (!c.isTrigger)
        ++staticsVersion;
    wake(s);
}

void WorldState::rebuildBody(RigidBody& b) {
    BodyState& s = Access::of(b);
    s.dirty = false;
    // The body leaves the world while its shape, mass and flags change, because Bullet sorts it by
    // them when it is added. Its velocities are saved first and put back below.
    if (s.inWorld) {
        s.velocity = fromBullet(s.rigid->getLinearVelocity());
        s.angularVelocity = fromBullet(s.rigid->getAngularVelocity());
        world.removeRigidBody(s.rigid.get());
        s.inWorld = false;
    }
    GameObject& o = b.gameObject();
    const Pose pose = objectPose(o);
    s.builtMass = b.mass;
    s.builtKinematic = b.isKinematic;
    s.builtGravity = b.useGravity;
    s.builtCenterOfMass = b.centerOfMass;
    // Bullet's origin is the centre of mass. With a centre of (0, 1, 0) and a scale of 2, the
    // Bullet body sits 2 metres along the object's up axis, and writeBack() takes the same offset
    // off again.
    s.centerOffset = b.centerOfMass * o.lossyScale();
    const btTransform frame(toBullet(pose.rotation), toBullet(pose.position + pose.rotation * s.centerOffset));
    const btTransform toLocal = frame.inverse();

    auto compound = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<Collider*> children;
    for (Collider* c : s.members) {
        if (c->isTrigger)
            continue;
        ColliderState& cs = Access::of(*c);
        recordBuilt(*c);
        cs.builtScale = absolute(c->gameObject().lossyScale());
        cs.dirty = false;
        auto shape = makeShape(built[cs.slot].shape, cs.builtScale);
        // Child shapes are placed relative to the centre of mass, not to the object's origin.
        compound->addChildShape(toLocal * colliderFrame(*c), shape.get());
        shapes.push_back(std::move(shape));
        // Pushed in the same order as the child shapes, so child i of the compound comes from
        // children[i]; this is how a contact's child index leads back to a collider. Triggers are
        // skipped in both.
        children.push_back(c);
    }

    const bool kinematic = b.isKinematic;
    const float mass = kinematic ? 0.0f : std::max(b.mass, minMass);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (compound->getNumChildShapes() > 0)
            compound->calculateLocalInertia(mass, inertia);
        else
            btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
    }
    if (!s.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        s.rigid = std::make_unique<btRigidBody>(info);
    } else {
        // The rigid body switches to the new compound before the old one is freed by the
        // assignment further down.
        s.rigid->setCollisionShape(compound.get());
        s.rigid->setMassProps(mass, inertia);
    }
    s.compound = std::move(compound);
    s.childShapes = std::move(shapes);
    s.children = std::move(children);

    btRigidBody& rigid = *s.rigid;
    // Setting a mass of 0 makes Bullet flag the body as static, so that flag is cleared here, and
    // a kinematic body gets its own flag instead.
    int flags =
        rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    // Adding a body to the world gives it the world's gravity unless this flag is set.
    rigid.setFlags(b.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    // With the flag set, Bullet would leave the value from an earlier build in place, so it is
    // zeroed by hand.
    if (!b.useGravity || kinematic)
        rigid.setGravity(btVector3(0, 0, 0));
    rigid.setDamping(b.drag, b.angularDrag);
    rigid.setWorldTransform(frame);
    rigid.setInterpolationWorldTransform(frame);
    // Brings the world space inertia in line with the rotation just set.
    rigid.updateInertiaTensor();
    rigid.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : toBullet(s.velocity));
    rigid.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : toBullet(s.angularVelocity));
    rigid.setInterpolationLinearVelocity(rigid.getLinearVelocity());
    rigid.setInterpolationAngularVelocity(rigid.getAngularVelocity());
    s.handle = {nullptr, &s, &b};
    rigid.setUserPointer(&s.handle);
    // A kinematic body must not fall asleep by Bullet's own timer; restOrWakeKinematic() decides
    // that instead.
    rigid.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rigid.setDeactivationTime(0);
    s.resting = false;
    s.stillSteps = 0;
    if (kinematic)
        world.addRigidBody(&rigid, groupStatic, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    else
        world.addRigidBody(&rigid, groupDynamic, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
    s.written = s.previous = s.current = pose; // shown where it enters the world
}

void WorldState::recordBuilt(const Collider& c) {
    Built& b = built[Access::of(c).slot];
    b.shape = c.shape();
    b.center = c.center;
    b.trigger = c.isTrigger;
}

// Compares the live fields with what recordBuilt() stored, scale excepted, which detectChanges()
// checks for moved colliders.
bool WorldState::builtAsIs(const Collider& c, const Built& b) {
    if (c.isTrigger != b.trigger || !(c.center == b.center))
        return false;
    if (b.boxSize)
        return b.shape.kind == Collider::Shape::Kind::box && *b.boxSize == b.shape.size;
    if (b.sphereRadius) {
        // Shapes store a sphere as its diameter on three axes: a radius of 0.5 matches a size of
        // (1, 1, 1).
        const float diameter = 2 * *b.sphereRadius;
        return b.shape.kind == Collider::Shape::Kind::sphere && b.shape.size == Vec3{diameter, diameter, diameter};
    }
    const Collider::Shape now = c.shape();
    return now.kind == b.shape.kind && now.size == b.shape.size;
}

void WorldState::removeOwnObject(ColliderState& s) {
    if (s.inWorld) {
        if (s.object->hasContactResponse())
            ++staticsVersion;
        world.removeCollisionObject(s.object.get());
        s.inWorld = false;
    }
    // The awake list points at this state and step() uses the object behind each entry, so the
    // entry goes before the object can be destroyed.
    if (s.awake) {
        s.awake = false;
        std::erase(awake, &s);
    }
}

void WorldState::wake(ColliderState& s) {
    // Resting static objects and triggers sleep; one that was built or moved takes part in this
    // step's collision detection (a pair of two sleepers is not looked at).
    s.object->forceActivationState(ACTIVE_TAG);
    // The flag keeps a collider from being listed twice when it is both rebuilt and moved in one
    // step.
    if (!s.awake) {
        s.awake = true;
        awake.push_back(&s);
    }
}

// [SECTION] Stepping

void WorldState::markMoved(Collider& c) {
    ColliderState& s = Access::of(c);
    if (!s.moved) {
        s.moved = true;
        moved.push_back(&c);
    }
}

// A moved object carries its children along, so the walk goes down the tree, but just into
// children whose transform is watched. Reaching a collider twice is harmless, as its flag lists it
// once.
void WorldState::markMoved(const GameObject& o) {
    if (const auto on = collidersOn.find(&o); on != collidersOn.end())
        for (Collider* c : on->second)
            markMoved(*c);
    for (const GameObject* child : o.children())
        if (child->transformWatched())
            markMoved(*child);
}

void WorldState::collectMoved() {
    engine.takeMovedObjects(movedObjects);
    for (const GameObject* o : movedObjects)
        markMoved(*o);
}

void WorldState::detectChanges() {
    collectMoved();
    for (Collider* c : moved) {
        ColliderState& s = Access::of(*c);
        const GameObject& o = c->gameObject();
        // The owner is settled first, because the choice below between the full frame and the
        // scale alone depends on it.
        if (o.parent() != s.searchedFrom)
            resolveOwner(*c);
        // One walk up the tree serves this check and the move into Bullet after the rebuilds. A
        // part of a body's compound needs only its scale: its body carries it.
        if (!s.owner || c->isTrigger) {
            const GameObject::Frame frame = o.worldFrame();
            s.seen = {frame.position, frame.rotation};
            s.seenScale = frame.scale;
        } else {
            s.seenScale = o.lossyScale();
        }
        // The scale changes only with a write of the object or an ancestor.
        if (!(absolute(s.seenScale) == s.builtScale))
            markDirty(*c);
    }
    // Shape, centre and trigger flag are plain fields: each collider's are compared every step.
    for (std::size_t i = 0; i < colliders.size(); ++i)
        if (!builtAsIs(*colliders[i], built[i]))
            markDirty(*colliders[i]);
    for (RigidBody* b : bodies) {
        BodyState& s = Access::of(*b);
        // These settings shape the Bullet body's mass, flags or origin, so a change means a
        // rebuild. Drag is simply passed on each step, once there is a Bullet body to take it.
        if (b->isKinematic != s.builtKinematic || b->mass != s.builtMass || b->useGravity != s.builtGravity ||
            !(b->centerOfMass == s.builtCenterOfMass)) {
            s.dirty = true;
            rebuildPending = true;
        } else if (s.rigid) {
            s.rigid->setDamping(b->drag, b->angularDrag);
        }
    }
}

void WorldState::markDirty(Collider& c) {
    ColliderState& s = Access::of(c);
    if (s.dirty)
        return;
    s.dirty = true;
    rebuildPending = true;
    // A solid member is part of the compound, and a switch of the trigger flag moves it in or out,
    // so the body is rebuilt too.
    if (s.owner)
        Access::of(*s.owner).dirty = true;
}

// Runs before the Bullet step, so the contacts it reads are those left by earlier steps.
void WorldState::markKinematicsTouchingSimulated() {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0)
            continue;
        const btCollisionObject* a = m.getBody0();
        const btCollisionObject* b = m.getBody1();
        // Puts the kinematic side in a. If both are kinematic, b still is after the swap and the
        // pair is skipped below, as is one with a static object.
        if (b->isKinematicObject())
            std::swap(a, b);
        if (!a->isKinematicObject() || b->isStaticOrKinematicObject())
            continue;
        // restOrWakeKinematic() compares with the same number within this step. An older mark no
        // longer matches, so marks need no clearing.
        if (const auto* handle = static_cast<const Handle*>(a->getUserPointer()); handle && handle->body)
            handle->body->touchedAtStep = steps + 1;
    }
}

// A kinematic body the game left where it was, that went through a whole step awake since it was
// built or moved (its pairs formed, its velocity taken back to zero) and touches no simulated
// body, sleeps: Bullet then leaves its velocity, bounds and broadphase entry as they are, which
// is all it would do with them. A move or a touch wakes it.
void WorldState::restOrWakeKinematic(BodyState& s, bool movedNow) {
    btRigidBody& rigid = *s.rigid;
    const bool touched = s.touchedAtStep == steps + 1;
    // A body that moves in step 10 counts 0 there, 1 in step 11 and 2 in step 12, the first step
    // in which it may go to rest.
    s.stillSteps = movedNow ? 0 : s.stillSteps + 1;
    if (s.resting) {
        if (movedNow || touched) {
            rigid.forceActivationState(DISABLE_DEACTIVATION);
            s.resting = false;
        }
        return;
    }
    if (s.stillSteps > 1 && !touched && rigid.getActivationState() == DISABLE_DEACTIVATION &&
        rigid.getLinearVelocity().isZero() && rigid.getAngularVelocity().isZero()) {
        rigid.forceActivationState(ISLAND_SLEEPING);
        s.resting = true;
    }
}

void WorldState::syncInbound() {
    markKinematicsTouchingSimulated();
    // Uses the frames that detectChanges() read. Parts of a compound have no object in the world
    // and are skipped, as their body carries them.
    for (Collider* c : moved) {
        ColliderState& s = Access::of(*c);
        s.moved = false;
        if (!s.inWorld)
            continue;
        const Pose& now = s.seen;
        if (now == s.synced)
            continue;
        s.synced = now;
        s.object->setWorldTransform(colliderFrame(*c, now, s.seenScale));
        if (s.object->hasContactResponse())
            ++staticsVersion;
        wake(s);
    }
    moved.clear();
    for (RigidBody* b : bodies) {
        BodyState& s = Access::of(*b);
        if (!s.inWorld)
            continue;
        const GameObject::Frame frame = b->gameObject().worldFrame();
        const Pose now{frame.position, frame.rotation};
        // written is the pose last exchanged with the object, so a difference means something
        // other than writeBack() has moved it.
        const bool movedNow = !(now == s.written);
        if (movedNow) {
            // Moved by its object (kinematic), or placed by someone else (dynamic).
            const btTransform frame(toBullet(now.rotation), toBullet(now.position + now.rotation * s.centerOffset));
            s.rigid->setWorldTransform(frame);
            // A kinematic body's interpolation transform stays at the old place on purpose for
            // Bullet, which divides the distance between the two by the step time: 0.1 metres in
            // 0.02 seconds gives 5 metres per second.
            if (!s.builtKinematic) {
                s.rigid->setInterpolationWorldTransform(frame);
                s.rigid->activate(true);
                s.current = now; // a placed body is shown from its new place, not slid there
            }
            s.written = now;
        }
        if (s.builtKinematic)
            restOrWakeKinematic(s, movedNow);
        if (!s.builtKinematic && !(s.force == Vec3{})) {
            s.rigid->applyCentralForce(toBullet(s.force));
            s.rigid->activate(true);
        }
        // Cleared for kinematic bodies as well, so a force added to one does not act later when it
        // becomes simulated.
        s.force = {};
    }
}

void WorldState::writeBack() {
    for (RigidBody* b : bodies) {
        BodyState& s = Access::of(*b);
        if (!s.inWorld)
            continue;
        // Shifted even for a body that stays still; after one such step both poses agree and
        // interpolation holds it in place.
        s.previous = s.current;
        // Sleeping bodies are not written, so their objects do not count as moved. Kinematic ones
        // are never written, as the object leads and Bullet follows.
        if (!s.builtKinematic && s.rigid->isActive()) {
            GameObject& o = b->gameObject();
            const btTransform& t = s.rigid->getWorldTransform();
            const Quat rotation = fromBullet(t.getRotation());
            // Takes off the centre of mass offset in the body's new rotation, the reverse of the
            // placing in rebuildBody().
            o.setPosition(fromBullet(t.getOrigin()) - rotation * s.centerOffset);
            o.setRotation(rotation);
            // Read back rather than copied: passing through the parents' transforms can round the
            // numbers, and the next exact comparison would take that for a move.
            s.written = objectPose(o);
        }
        s.current = s.written;
    }
}

// True when the world has no simulated body and no live trigger. A trigger alone already needs the
// full step, since its overlaps come from collision detection.
bool WorldState::onlyCarried() const {
    for (const RigidBody* b : bodies) {
        const BodyState& s = Access::of(*b);
        if (s.inWorld && !s.builtKinematic)
            return false;
    }
    for (std::size_t i = 0; i < colliders.size(); ++i)
        if (built[i].trigger && Access::of(*colliders[i]).inWorld)
            return false;
    return true;
}

void WorldState::carryKinematic(float dt) {
    // What a Bullet step does when nothing in the world is simulated: the kinematic bodies take
    // their velocity from how they moved, and whatever is awake refreshes its bounds.
    for (RigidBody* b : bodies) {
        BodyState& s = Access::of(*b);
        // Compares the present transform with the one kept from the last step and then stores the
        // present one, so a body that stops gets zero velocity at the next call.
        if (s.inWorld)
            s.rigid->saveKinematicState(dt);
    }
    // Refreshes active objects, not resting ones, because the constructor turned off the forced
    // update.
    world.updateAabbs();
}

// The order matters: changes are found, then built, then poses and forces go into Bullet, and
// results come back out after the step. Triggers report last, so their callbacks see objects in
// their new places.
void WorldState::step(float dt) {
    triggers.sendPendingExits();
    detectChanges();
    flush();
    ++steps;
    if (colliders.empty() && bodies.empty()) { // nothing to simulate (a menu after a level)
        // With no colliders left there are no overlaps to find, but the tracker still has to send
        // exits that are waiting.
        triggers.update(dispatcher);
        return;
    }
    syncInbound();
    // The full step passes 0 substeps, which makes Bullet advance once by exactly dt instead of
    // dividing time into fixed pieces.
    if (onlyCarried())
        carryKinematic(dt);
    else
        world.stepSimulation(dt, 0, dt);
    writeBack();
    // Static objects and triggers go back to sleep after the one step they were woken for.
    for (ColliderState* s : awake) {
        s->object->forceActivationState(ISLAND_SLEEPING);
        s->awake = false;
    }
    awake.clear();
    triggers.update(dispatcher);
}

} // namespace wp::physics
