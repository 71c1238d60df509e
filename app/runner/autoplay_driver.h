// The autoplay driver's decisions: one frame's driving input toward the current objective's
// targets (enemies to ram, a bay to park in), around what its ground plan shows.
#pragma once

#include "app/runner/autoplay_map.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

#include <vector>

namespace wp::autodrive {

// A live target of the current objective.
struct Target {
    enum class Kind { enemy, bay } kind = Kind::enemy;
    const GameObject* object = nullptr;
    const FilledImage* bar = nullptr; // an enemy's health
    Vec2 at;                          // x, z
    Vec2 velocity;                    // an enemy's, metres per second
    Vec2 forward{0, 1};               // an enemy's heading (unit, x, z)
    Footprint area;                   // a bay's floor
};

// What the driver sees this frame.
struct View {
    const GameObject* car = nullptr;
    const VehicleController* drive = nullptr;
    // The car as it stands this frame, read once: its place on the ground, its heading (radians,
    // 0 along +z, clockwise seen from above) and its forward speed (km/h).
    Vec2 at;
    float heading = 0;
    float speed = 0;
    std::vector<Target> targets; // empty: wait (wrecks are still being counted)
};

class Driver {
public:
    // This frame's input; dt is the game-clock frame time in seconds.
    [[nodiscard]] DriveInput step(const View& view, const GroundPlan& plan, float dt);

private:
    enum class Mode { chase, backOff, extend, regroup, unstick };

    struct Steer {
        float heading; // radians, 0 along +z, clockwise seen from above
        float clearance;
    };

    [[nodiscard]] const Target* pick(const View& view) const;
    [[nodiscard]] Steer choose(Vec2 from, float wanted, float reach, float goalDistance, const GroundPlan& plan,
                               const GameObject* goal);
    [[nodiscard]] DriveInput toward(const View& view, const GroundPlan& plan, Vec2 goal, float speedKmh,
                                    const GameObject* goalObject);
    [[nodiscard]] DriveInput ram(const View& view, const GroundPlan& plan, const Target& enemy, float dt);
    [[nodiscard]] DriveInput park(const View& view, const GroundPlan& plan, const Target& bay);
    [[nodiscard]] DriveInput guard(const View& view, const GroundPlan& plan, DriveInput in) const;
    [[nodiscard]] float cruiseKmh(const View& view) const;
    [[nodiscard]] Vec2 safeGround(Vec2 me, Vec2 enemy, const GroundPlan& plan, float wallGap, float enemyGap) const;
    void watchStuck(const View& view, const DriveInput& in, float dt);

    Mode mode_ = Mode::chase;
    const GameObject* target_ = nullptr;
    float lastFill_ = -1;
    float modeTime_ = 0;  // seconds in the current mode
    float stuckTime_ = 0; // seconds of pushing without moving
    float contactTime_ = 0;
    float circleTime_ = 0; // seconds of the enemy staying off the nose
    Vec2 extendFrom_;      // what it draws away from
    Vec2 regroupAt_;       // open ground to start an attack afresh from
    float sinceHit_ = 0;   // seconds since the last hit on the target
    float unstickSteer_ = 0;
    float unstickThrottle_ = -1;
    float unstickTime_ = 1.2f;
    int tries_ = 0; // unsticking again and again at one place
    Vec2 stuckAt_;
    float stuckClock_ = -100;
    float clock_ = 0; // seconds driven
    int preferredSide_ = 1;
};

} // namespace wp::autodrive
