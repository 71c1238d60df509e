// Tweens: easing curves, and moves, rotations and scalings of objects over time, advanced once a
// frame by an engine extension on the game clock or on real time.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

// [SECTION] Easing curves

// The named easing curves. Every curve maps progress 0 to 0 and 1 to 1; back, elastic, spring
// and punch overshoot in between.
enum class Ease {
    linear,
    inQuad,
    outQuad,
    inOutQuad,
    inCubic,
    outCubic,
    inOutCubic,
    inQuart,
    outQuart,
    inOutQuart,
    inQuint,
    outQuint,
    inOutQuint,
    inSine,
    outSine,
    inOutSine,
    inExpo,
    outExpo,
    inOutExpo,
    inCirc,
    outCirc,
    inOutCirc,
    inBack,
    outBack,
    inOutBack,
    inElastic,
    outElastic,
    inOutElastic,
    inBounce,
    outBounce,
    inOutBounce,
    spring, // overshoots by about 15% and settles softly
    punch,  // shoots past the end by about half the distance, then shakes out
};

inline constexpr int easeCount = static_cast<int>(Ease::punch) + 1;

// The eased progress for progress t (clamped to 0..1).
[[nodiscard]] float ease(Ease curve, float t);

// The curve's name as written in scene data: the enumerator's own spelling ("inOutBounce").
[[nodiscard]] std::string_view easeName(Ease curve);
// The curve of that name, or nothing for an unknown name.
[[nodiscard]] std::optional<Ease> parseEase(std::string_view name);

// [SECTION] Tweens

enum class Loop {
    none,     // one pass, then the tween completes
    pingPong, // start -> end -> start ... without end; never completes
};

// Handle of a running tween; 0 is never a tween.
using TweenId = int;

// What a tween does, written as named arguments:
//   tweens.moveTo(banner, {.x = -1000, .delay = 3, .ease = Ease::linear});
// Designated initialisers must follow the order of declaration below.
struct TweenArgs {
    // Target coordinates: a position (metres), local Euler angles (degrees) or a scale. Only the
    // coordinates given are animated; the others are left to whatever else moves the object.
    std::optional<float> x, y, z;
    float duration = 1; // seconds of one pass
    float delay = 0;    // seconds before the pass starts; the start value is read when it ends
    Ease ease = Ease::linear;
    Loop loop = Loop::none;
    bool local = true;     // local coordinates (else world); scale tweens are always local
    bool realTime = false; // run on real time (else the game clock, which stops at time scale 0)
    // Called when a one-pass tween completes (not when it is cancelled or its object is gone):
    // first the function, then the named operation on the component, if it is still there.
    std::function<void()> onComplete;
    Ref<Component> onCompleteTarget;
    std::string onCompleteOperation;

    // Sets the target coordinate named "x", "y" or "z" (scene data names the axis as text);
    // false, and nothing set, for any other name.
    bool setAxis(std::string_view axis, float value);
};

// The tween facility of an engine: engine.extension<Tweens>().
//
// - Tweens run independently, also several on the same object and coordinate (the one started
//   last writes last in a frame).
// - A tween started during a frame first advances in the next frame, so a tween started at time
//   T completes in the first frame at or after T + delay + duration.
// - A tween on an object that is inactive in the hierarchy stands still (its delay too) and
//   resumes when the object is shown again; it never completes while hidden. A component that
//   starts a fresh tween each time its object is shown should cancel the old one when hidden.
// - A tween whose object is destroyed ends quietly, with no completion call.
// - Rotations go the shorter way round from the start angle to the target (0 to 270 turns -90).
class Tweens : public Extension {
public:
    explicit Tweens(Engine& engine) : engine_(engine) {}

    // Moves the position coordinates given in args to their targets.
    TweenId moveTo(GameObject& object, TweenArgs args);
    // Moves all three coordinates to `destination` (replaces args.x/y/z).
    TweenId moveTo(GameObject& object, Vec3 destination, TweenArgs args);
    // Turns the Euler angles given in args (degrees) to their targets.
    TweenId rotateTo(GameObject& object, TweenArgs args);
    // Scales the local scale coordinates given in args to their targets.
    TweenId scaleTo(GameObject& object, TweenArgs args);
    // Scales all three coordinates of the local scale to `scale` (replaces args.x/y/z).
    TweenId scaleTo(GameObject& object, Vec3 scale, TweenArgs args);

    // Stops a tween where it stands, with no completion call. False when it was not running.
    bool cancel(TweenId id);
    // The tween is waiting for its delay, paused on a hidden object, or moving.
    [[nodiscard]] bool running(TweenId id) const;
    // Number of running tweens.
    [[nodiscard]] std::size_t count() const;

    void frame(float gameDt, float realDt) override;

private:
    enum class Kind { move, rotate, scale };
    struct Tween {
        TweenId id;
        Kind kind;
        Ref<GameObject> object;
        TweenArgs args;
        std::uint64_t bornFrame; // frame in which it was started: not advanced in it
        double elapsed = 0;      // seconds since start, delay included
        bool begun = false;      // delay over, start values read
        bool done = false;
        std::array<bool, 3> animated{}; // x, y, z given
        std::array<float, 3> to{};      // targets
        std::array<float, 3> from{};    // start values
        std::array<float, 3> span{};    // way from start to target
    };

    TweenId start(Kind kind, GameObject& object, TweenArgs args);
    // Advances one tween; true when it has just completed.
    bool advance(Tween& tween, GameObject& object, double dt);
    static Vec3 read(const Tween& tween, const GameObject& object);
    static void write(const Tween& tween, GameObject& object, Vec3 value);
    static void begin(Tween& tween, const GameObject& object);
    static void apply(const Tween& tween, GameObject& object, float eased);

    Engine& engine_;
    std::vector<Tween> tweens_; // in start order
    TweenId nextId_ = 1;
};

} // namespace wp
