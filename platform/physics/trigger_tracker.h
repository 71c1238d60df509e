// Trigger overlaps from one physics step to the next, and the enter, stay and exit calls they
// cause. Internal to the physics library.
#pragma once

#include "platform/physics.h"

#include <cstdint>
#include <vector>

class btDispatcher;

namespace wp::physics {

class TriggerTracker {
public:
    // Reads this step's overlaps from the contact manifolds (pairs with at least one trigger) and
    // sends onTriggerExit for ended pairs, then onTriggerEnter or onTriggerStay for the others.
    void update(btDispatcher& dispatcher);

    // Ends every reported overlap of a collider leaving the world. Its onTriggerExit calls (both
    // sides) wait for sendPendingExits(), which runs once the disabling, deactivation or
    // destruction in progress is over, so that the leaving side's components no longer get calls.
    void endPairsOf(const Collider& collider);
    void sendPendingExits();

    [[nodiscard]] std::size_t pairCount() const { return active_.size(); }

private:
    struct Pair {
        std::uint64_t key = 0; // the two colliders' registration numbers, lower one first
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool entered = false; // onTriggerEnter has been sent
        bool ended = false;   // ended during update(); dropped afterwards
    };
    enum class Call { enter, stay, exit };

    void add(Collider& first, Collider& second);
    void sendBothWays(Call call, const Pair& pair);

    std::vector<Pair> active_;  // reported overlaps, sorted by key
    std::vector<Pair> current_; // this step's overlaps (scratch)
    std::vector<Pair> exits_;   // scratch
    std::vector<Pair> pendingExits_;
    bool updating_ = false; // pairs are marked, not erased, while update() walks them
};

} // namespace wp::physics
