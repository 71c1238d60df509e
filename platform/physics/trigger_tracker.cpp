// Trigger overlaps between steps: read from Bullet's contact manifolds, compared with the last
// step's, and reported to the components on both sides.
#include "platform/physics/trigger_tracker.h"

#include "platform/game_object.h"
#include "platform/physics/physics_state.h"

#include <algorithm>

namespace wp::physics {
namespace {

// Shapes that only touch (a trigger standing on the ground) do not overlap.
constexpr float touchTolerance = 1e-4f; // metres

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; }

bool involves(const Collider& c, const Collider* a, const Collider* b) { return a == &c || b == &c; }

} // namespace

void TriggerTracker::add(Collider& first, Collider& second) {
    const std::uint32_t idFirst = Access::of(first).id;
    const std::uint32_t idSecond = Access::of(second).id;
    if (idFirst == idSecond)
        return;
    if (idFirst < idSecond)
        current_.push_back({pairKey(idFirst, idSecond), &first, &second});
    else
        current_.push_back({pairKey(idSecond, idFirst), &second, &first});
}

void TriggerTracker::update(btDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            continue;
        const auto* h0 = static_cast<const Handle*>(o0->getUserPointer());
        const auto* h1 = static_cast<const Handle*>(o1->getUserPointer());
        if (!h0 || !h1)
            continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() > -touchTolerance)
                continue; // apart but within the contact margin, or just touching
            Collider* c0 = h0->colliderAt(point.m_index0);
            Collider* c1 = h1->colliderAt(point.m_index1);
            if (c0 && c1)
                add(*c0, *c1);
            if (!h0->body && !h1->body)
                break; // one collider on each side: one touching point settles it
        }
    }
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current_.erase(
        std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
        current_.end());

    // Merge with the reported pairs: those missing now have ended, the others carry on.
    exits_.clear();
    std::size_t old = 0;
    for (Pair& now : current_) {
        while (old < active_.size() && active_[old].key < now.key)
            exits_.push_back(active_[old++]);
        if (old < active_.size() && active_[old].key == now.key)
            now.entered = active_[old++].entered;
    }
    while (old < active_.size())
        exits_.push_back(active_[old++]);
    active_.swap(current_);

    // Callbacks may end pairs (a collider disabled, an object deactivated): those pairs are marked
    // and their exits sent right after the call that ended them.
    updating_ = true;
    sendPendingExits();
    for (const Pair& ended : exits_)
        sendBothWays(Call::exit, ended);
    sendPendingExits();
    for (std::size_t i = 0; i < active_.size(); ++i) {
        if (active_[i].ended)
            continue;
        const bool first = !active_[i].entered;
        active_[i].entered = true;
        sendBothWays(first ? Call::enter : Call::stay, active_[i]);
        sendPendingExits();
    }
    updating_ = false;
    std::erase_if(active_, [](const Pair& p) { return p.ended; });
}

void TriggerTracker::endPairsOf(const Collider& collider) {
    std::vector<Pair> ended;
    for (Pair& p : active_) {
        if (p.ended || !involves(collider, p.a, p.b))
            continue;
        if (p.entered)
            ended.push_back(p);
        p.ended = true;
    }
    pendingExits_.insert(pendingExits_.end(), ended.begin(), ended.end());
    if (!updating_)
        std::erase_if(active_, [](const Pair& p) { return p.ended; });
}

void TriggerTracker::sendPendingExits() {
    // Exits may end further pairs, which then queue more exits here.
    while (!pendingExits_.empty()) {
        std::vector<Pair> batch;
        batch.swap(pendingExits_);
        for (const Pair& p : batch)
            sendBothWays(Call::exit, p);
    }
}

void TriggerTracker::sendBothWays(Call call, const Pair& pair) {
    // Enter and stay stop as soon as a callback ends the pair; exits always reach both sides.
    const Pair* live = call == Call::exit ? nullptr : &pair;
    auto sendTo = [&](GameObject& object, Collider& other) {
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            if (live && live->ended)
                return;
            Component& c = *object.components()[i];
            if (!c.isActiveAndEnabled())
                continue;
            switch (call) {
            case Call::enter: c.onTriggerEnter(other); break;
            case Call::stay: c.onTriggerStay(other); break;
            case Call::exit: c.onTriggerExit(other); break;
            }
        }
    };
    auto side = [&](Collider& self, Collider& other) {
        sendTo(self.gameObject(), other);
        RigidBody* body = self.attachedRigidBody();
        if (body && &body->gameObject() != &self.gameObject())
            sendTo(body->gameObject(), other);
    };
    side(*pair.a, *pair.b);
    side(*pair.b, *pair.a);
}

} // namespace wp::physics
