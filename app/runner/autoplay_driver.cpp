// The autoplay driver: meets enemies nose to nose (the vehicle is hurt only through its doors),
// parks in bays and stays still inside, steers round obstacles and away from death zones, and
// backs out when it is stuck.
//
// [SECTION] Geometry
// [SECTION] Choosing a target and a heading
// [SECTION] Ramming and parking
// [SECTION] Safety
#include "app/runner/autoplay_driver.h"

#include <algorithm>
#include <cmath>

namespace wp::autodrive {
namespace {

// [SECTION] Geometry

constexpr float pi = 3.14159265358979f;
constexpr float kmh = 3.6f; // km/h per m/s
constexpr float headingStep = 10 * degToRad;
constexpr int headingSteps = 17;          // candidates each side of the wanted heading
constexpr float solidMargin = 1.9f;       // metres from the car's centre line to a wall
constexpr float deadlyMargin = 4.5f;      // ... to the edge of a death zone
constexpr float fullLock = 30 * degToRad; // heading error that takes full steering
constexpr float ramKmh = 28;              // speed into an enemy
constexpr float approachFrom = 35;        // metres from an enemy where it slows to ramming speed
constexpr float contactLimit = 3;         // seconds pressed against an enemy before backing off
constexpr float backOffDistance = 9;      // metres between centres before ramming again
constexpr float backKmh = 14;             // speed of backing off
constexpr float circleLimit = 2.5f;       // seconds of an enemy off the nose before drawing away
constexpr float extendTo = 28;            // metres to draw away to out of a circling fight
constexpr float giveUpAfter = 12;         // seconds without a hit before it starts the attack afresh
constexpr float openGround = 13;          // metres from a death zone that count as open ground
constexpr float brakeDecel = 3.5f;        // m/s^2 the driver counts on when it must stop

float headingOf(Vec2 d) { return std::atan2(d.x, d.y); }

float wrap(float a) {
    while (a > pi)
        a -= 2 * pi;
    while (a < -pi)
        a += 2 * pi;
    return a;
}

Vec2 unit(float heading) { return {std::sin(heading), std::cos(heading)}; }

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Throttle and brake that bring the speed toward `wanted` (km/h, forward).
DriveInput cruise(float speed, float wanted) {
    DriveInput in;
    if (speed < wanted)
        in.throttle = std::clamp((wanted - speed) / 12 + 0.25f, 0.0f, 1.0f);
    else if (speed > wanted + 6)
        in.brake = std::clamp((speed - wanted) / 25, 0.1f, 1.0f);
    return in;
}

} // namespace

// [SECTION] Choosing a target and a heading

const Target* Driver::pick(const View& view) const {
    // The one it is on until it is done, else the nearest.
    const Vec2 me = view.at;
    const Target* best = nullptr;
    for (const Target& t : view.targets) {
        if (t.object == target_)
            return &t;
        if (!best || distance(me, t.at) < distance(me, best->at))
            best = &t;
    }
    return best;
}

Driver::Steer Driver::choose(Vec2 from, float wanted, float reach, float goalDistance, const GroundPlan& plan,
                             const GameObject* goal) {
    // The last metres to the goal need not be clear: a goal beside a wall is still reached.
    const float needed = std::min(reach, std::max(goalDistance - 3, 2.0f));
    auto clearance = [&](float heading) {
        const Vec2 dir = unit(heading);
        float clear = reach;
        for (const Footprint& f : plan.solid)
            if (f.owner != goal)
                if (const float d = f.hit(from, dir, solidMargin, clear); d >= 0)
                    clear = d;
        for (const Footprint& f : plan.deadly)
            if (const float d = f.hit(from, dir, deadlyMargin, clear); d >= 0)
                clear = d;
        return clear;
    };
    Steer best{wanted, -1};
    for (int k = 0; k <= headingSteps; ++k) {
        for (int side : {preferredSide_, -preferredSide_}) {
            if (k == 0 && side != preferredSide_)
                continue;
            const float heading = wrap(wanted + static_cast<float>(side * k) * headingStep);
            const float clear = clearance(heading);
            if (clear >= needed - 1e-3f) {
                if (k > 0)
                    preferredSide_ = side;
                return {heading, clear};
            }
            if (clear > best.clearance)
                best = {heading, clear};
        }
    }
    return best;
}

DriveInput Driver::toward(const View& view, const GroundPlan& plan, Vec2 goal, float speedKmh,
                          const GameObject* goalObject) {
    const Vec2 me = view.at;
    const float speed = view.speed;
    const float heading = view.heading;
    const float wanted = headingOf({goal.x - me.x, goal.y - me.y});
    const float reach = std::clamp(std::abs(speed) / kmh * 2 + 8, 10.0f, 30.0f);
    const Steer steer = choose(me, wanted, reach, distance(me, goal), plan, goalObject);
    const float error = wrap(steer.heading - heading);

    // A goal behind and near is inside the turning circle: back up turning the nose toward it.
    if (std::abs(error) > 100 * degToRad && distance(me, goal) < 12) {
        DriveInput in{-0.7f, -std::clamp(error / fullLock, -1.0f, 1.0f), 0, 0};
        if (speed > 3)
            in = {0, 0, 1, 0};
        return in;
    }
    const float slow = std::max(0.3f, 1 - std::abs(error) / (pi / 2));
    DriveInput in = cruise(speed, speedKmh * slow);
    in.steering = std::clamp(error / fullLock, -1.0f, 1.0f);
    return in;
}

float Driver::cruiseKmh(const View& view) const {
    // Slower on slippery ground: grip 0 .. 100 gives 40 .. 70 km/h.
    return 40 + 0.3f * static_cast<float>(std::clamp(view.drive->grip, 0, 100));
}

// [SECTION] Ramming and parking

DriveInput Driver::ram(const View& view, const GroundPlan& plan, const Target& enemy, float dt) {
    const Vec2 me = view.at;
    const float gap = distance(me, enemy.at);
    const float fill = enemy.bar ? enemy.bar->fillAmount() : 1;
    const bool hit = lastFill_ >= 0 && fill < lastFill_ - 1e-4f;
    lastFill_ = fill;

    // Where it is, seen from the nose (radians, right > 0).
    const float bearing = wrap(headingOf({enemy.at.x - me.x, enemy.at.y - me.y}) - view.heading);
    // Backing off keeps the nose turned to it, so that it meets the nose when it follows.
    // Slowly, so that a pushing enemy does not run it far (on ice least of all).
    const bool tooFast = view.speed < -backKmh;
    // Pushed back faster than that: brake, nose still to it.
    const DriveInput backing{tooFast ? 0.0f : -1.0f, -std::clamp(bearing / fullLock, -1.0f, 1.0f),
                             tooFast ? 1.0f : 0.0f, 0};
    if (mode_ == Mode::backOff) {
        modeTime_ += dt;
        if ((gap > backOffDistance && modeTime_ > 0.5f) || modeTime_ > 2.5f)
            mode_ = Mode::chase;
        else
            return backing;
    }
    // No hit for long (wedged in a corner, or turning round each other): go out to open ground
    // and come again.
    sinceHit_ = hit ? 0 : sinceHit_ + dt;
    if (sinceHit_ > giveUpAfter && mode_ != Mode::regroup) {
        sinceHit_ = 0;
        mode_ = Mode::regroup;
        modeTime_ = 0;
        regroupAt_ = safeGround(me, enemy.at, plan, 10, 18);
    }
    if (mode_ == Mode::regroup) {
        modeTime_ += dt;
        if (modeTime_ < 6 && distance(me, regroupAt_) > 4)
            return toward(view, plan, regroupAt_, cruiseKmh(view), nullptr);
        mode_ = Mode::chase;
    }
    // Pressed against it for long: a hit needs a fresh contact, so draw back. (Usually the enemy
    // does: stuck against the nose, it reverses and comes again.)
    contactTime_ = gap < 6.5f ? contactTime_ + dt : 0;
    if (contactTime_ > contactLimit) {
        contactTime_ = 0;
        mode_ = Mode::backOff;
        modeTime_ = 0;
        return backing;
    }
    // Circling round each other: draw away in a straight line (it falls in behind), then turn and
    // meet it head on.
    circleTime_ = std::abs(bearing) > 45 * degToRad && gap < 25 ? circleTime_ + dt : 0;
    if (mode_ != Mode::extend && circleTime_ > circleLimit) {
        extendFrom_ = enemy.at;
        circleTime_ = 0;
        mode_ = Mode::extend;
        modeTime_ = 0;
    }
    // One close behind and coming: stop and take it on the tail (the back is as safe as the
    // front); turning round in front of it would offer it a door.
    const Vec2 toMe{(me.x - enemy.at.x) / std::max(gap, 0.1f), (me.y - enemy.at.y) / std::max(gap, 0.1f)};
    const float closing = enemy.velocity.x * toMe.x + enemy.velocity.y * toMe.y;
    if (std::abs(bearing) > 150 * degToRad && gap < 12 && closing > 1) {
        mode_ = Mode::chase;
        return {0, 0, 1, 0};
    }
    if (mode_ == Mode::extend) {
        modeTime_ += dt;
        if (modeTime_ < 3 && distance(me, extendFrom_) < extendTo)
            return toward(view, plan, {me.x + (me.x - extendFrom_.x) * 3, me.y + (me.y - extendFrom_.y) * 3},
                          cruiseKmh(view), nullptr);
        mode_ = Mode::chase;
    }
    // Nose to nose costs only the enemy: face it and drive into it. One that turns away is run
    // down at full cruise.
    const float lead = std::min(gap / 15, 0.6f);
    const Vec2 aim{enemy.at.x + enemy.velocity.x * lead, enemy.at.y + enemy.velocity.y * lead};
    const bool fleeing = enemy.forward.x * (me.x - enemy.at.x) + enemy.forward.y * (me.y - enemy.at.y) < 0.3f * gap;
    return toward(view, plan, aim, gap > approachFrom || fleeing ? cruiseKmh(view) : ramKmh, enemy.object);
}

Vec2 Driver::safeGround(Vec2 me, Vec2 enemy, const GroundPlan& plan, float wallGap, float enemyGap) const {
    // The nearest point around (in rings of 8 m) that is well away from death zones and walls,
    // and from the enemy; where it is when there is none.
    for (float radius : {0.0f, 8.0f, 16.0f, 24.0f, 32.0f, 40.0f})
        for (int k = 0; k < (radius > 0 ? 16 : 1); ++k) {
            const float angle = static_cast<float>(k) * pi / 8;
            const Vec2 p{me.x + std::sin(angle) * radius, me.y + std::cos(angle) * radius};
            if (plan.toDanger(p) >= openGround && plan.toSolid(p) >= wallGap && distance(p, enemy) >= enemyGap)
                return p;
        }
    return me;
}

DriveInput Driver::park(const View& view, const GroundPlan& plan, const Target& bay) {
    const Vec2 me = view.at;
    const float gap = distance(me, bay.at);
    const float speed = view.speed;
    // Inside with room to spare: stand still until the bay is full.
    if (bay.area.holds(me, -0.6f) && std::abs(speed) < 8)
        return {0, 0, 1, 1};
    // Arrive slowly enough to stop inside.
    const float stopping = std::sqrt(2 * 2.0f * std::max(gap - 0.5f, 0.0f)) * kmh;
    return toward(view, plan, bay.at, std::clamp(stopping, 6.0f, cruiseKmh(view)), bay.object);
}

// [SECTION] Safety

DriveInput Driver::guard(const View& view, const GroundPlan& plan, DriveInput in) const {
    // Never roll or drive toward a death zone nearer than its stopping distance: check the way it
    // rolls and the way the input pushes it.
    const float speed = view.speed / kmh;
    const float heading = view.heading;
    const Vec2 me = view.at;
    const auto danger = [&](float direction, float along) {
        const float stopping = along > 0 ? along * along / (2 * brakeDecel) + 2.5f : 2.5f;
        const Vec2 way = unit(heading + direction);
        for (const Footprint& f : plan.deadly)
            if (f.hit(me, way, 1.5f, stopping) >= 0)
                return true;
        return false;
    };
    const bool rollingInto = std::abs(speed) > 0.5f && danger(speed < 0 ? pi : 0, std::abs(speed));
    const bool pushingInto =
        std::abs(in.throttle) > 0.05f && danger(in.throttle < 0 ? pi : 0, in.throttle < 0 ? -speed : speed);
    if (rollingInto || pushingInto)
        return {0, in.steering, 1, 0};
    return in;
}

void Driver::watchStuck(const View& view, const DriveInput& in, float dt) {
    const bool pushing = std::abs(in.throttle) > 0.3f && in.brake < 0.1f;
    stuckTime_ = pushing && std::abs(view.speed) < 2 ? stuckTime_ + dt : 0;
    clock_ += dt;
    if (stuckTime_ > 1.2f) {
        stuckTime_ = 0;
        mode_ = Mode::unstick;
        modeTime_ = 0;
        // Stuck again where it was stuck before: wedged in. Each try goes the other way round
        // and for longer.
        const Vec2 here = view.at;
        tries_ = distance(here, stuckAt_) < 3 && clock_ - stuckClock_ < 10 ? tries_ + 1 : 0;
        stuckAt_ = here;
        stuckClock_ = clock_;
        const float away = in.throttle > 0 ? -in.steering : in.steering;
        const float steer = std::abs(away) > 0.2f ? (away > 0 ? 1.0f : -1.0f) : 1.0f;
        unstickSteer_ = tries_ % 2 ? -steer : steer;
        unstickThrottle_ = in.throttle > 0 ? -1.0f : 1.0f;
        unstickTime_ = std::min(1.2f + 0.5f * static_cast<float>(tries_), 3.0f);
    }
}

DriveInput Driver::step(const View& view, const GroundPlan& plan, float dt) {
    if (!view.car || !view.drive)
        return {};
    const Target* target = pick(view);
    if (!target) {
        target_ = nullptr;
        return {0, 0, 1, 0}; // wait for the objective to move on
    }
    if (target->object != target_) {
        target_ = target->object;
        lastFill_ = -1;
        sinceHit_ = 0;
        if (mode_ == Mode::backOff)
            mode_ = Mode::chase;
    }

    DriveInput in;
    if (mode_ == Mode::unstick) {
        modeTime_ += dt;
        if (modeTime_ < unstickTime_)
            return guard(view, plan, {unstickThrottle_, unstickSteer_, 0, 0});
        mode_ = Mode::chase;
    }
    in = target->kind == Target::Kind::enemy ? ram(view, plan, *target, dt) : park(view, plan, *target);
    watchStuck(view, in, dt);
    return guard(view, plan, in);
}

} // namespace wp::autodrive
