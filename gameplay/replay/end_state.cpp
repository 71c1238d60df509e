// The end state of a level run.
#include "gameplay/replay/end_state.h"

#include "gameplay/game_manager.h"
#include "platform/vehicle.h"

#include <bit>

namespace wp {
namespace {

// Reads a run's outcome from the manager's panels and condenses the vehicles' poses into one
// 64-bit number. Taking a state only copies seven floats per vehicle and the step count; hashing
// is a separate step that can wait until the run is over. The order of vehicles and components and
// the exact bits of each float enter the hash, so a change to any of them makes stored hashes stop
// matching.
bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

struct Fnv {
    std::uint64_t value = 1469598103934665603ull;
    void add(std::uint64_t v) {
        // Shifting takes the low byte first on every machine, so the result does not depend on the
        // byte order in memory.
        for (int i = 0; i < 8; ++i)
            value = (value ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
    // The bits are hashed, not the number: 0.0f and -0.0f compare equal but give different hashes.
    void add(float f) { add(std::uint64_t{std::bit_cast<std::uint32_t>(f)}); }
};

} // namespace

replay::Outcome levelOutcome(const GameManager& manager) {
    // The order decides when several panels show: success comes before failure, and failure before
    // time up.
    if (shown(manager.Sucesspanel))
        return replay::Outcome::won;
    if (shown(manager.Failedpanel))
        return replay::Outcome::failed;
    if (shown(manager.Timeuppanel))
        return replay::Outcome::timeUp;
    return replay::Outcome::left;
}

void EndState::take(const Engine& engine, std::uint32_t stepsSoFar) {
    poses.clear();
    engine.forEachLive<VehicleController>([&](VehicleController& v) {
        const GameObject::Frame frame = v.gameObject().worldFrame(); // one walk up for both
        const Vec3 p = frame.position;
        const Quat q = frame.rotation;
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    });
    steps = stepsSoFar;
}

std::uint64_t EndState::hash() const {
    Fnv hash;
    for (float f : poses)
        hash.add(f);
    hash.add(std::uint64_t{steps});
    return hash.value;
}

std::uint64_t endStateHash(const Engine& engine, std::uint32_t steps) {
    EndState state;
    state.take(engine, steps);
    return state.hash();
}

} // namespace wp
