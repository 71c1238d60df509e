// The easing curves: the usual polynomial, sine, exponential, circular, back, elastic and bounce
// families (in, out, in-out), and our spring and punch, each as a pure function of progress.
#include "platform/tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace wp {
namespace {

// Turns a progress value into an eased one and translates between curves and their names. ease()
// clamps its input and picks a formula; most families define just the "in" shape and get the
// others through out() and inOut(), while some have closed forms of their own. The name table
// serves both easeName() and parseEase(), so its order ties it to the enum.
constexpr float pi = std::numbers::pi_v<float>;

// "Out" is the "in" curve mirrored through the middle, "in-out" runs "in" over the first half
// and "out" over the second.
template <class In>
float out(In in, float t) {
    // For a square, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    return 1.0f - in(1.0f - t);
}
template <class In>
float inOut(In in, float t) {
    // Each half is scaled to half the height, and they meet at 0.5 because in(1) is 1. For a
    // square, 0.25 gives 0.125 and 0.75 gives 0.875.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float inSine(float t) { return 1.0f - std::cos(t * pi * 0.5f); }
// The power alone would give 1/1024 at 0, so the start is pinned to 0.
float inExpo(float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }
// The max keeps the root's argument from going below 0, which would give NaN.
float inCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }

constexpr float backOvershoot = 1.70158f; // about 10% below the start
// inOut() halves the height of the curve, so the dip must be about 20% here to come out as about
// 10%.
constexpr float backInOutOvershoot = 1.70158f * 1.525f;
float inBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }

float inElastic(float t) {
    // The formula gives about -0.0005 at 0, so both ends are returned exactly.
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * pi / 3.0f));
}
float inOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float wave = std::sin((20.0f * t - 11.125f) * (2.0f * pi / 4.5f));
    // At t = 0.5 the wave is -1 and both branches give 0.5, so the halves join without a jump.
    return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * wave : 0.5f * std::exp2(10.0f - 20.0f * t) * wave + 1.0f;
}

// Four parabolic hops of shrinking height, the last one landing at 1.
float outBounce(float t) {
    // k is d squared, so the first parabola reaches 1 at t = 1/d. The later hops are centred at
    // 1.5/d, 2.25/d and 2.625/d, and their added constants bring them back to 1 at their edges:
    // for the second, 0.25 + 0.75.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// A damped oscillation about the end; the (1 - t) factor makes it land exactly on 1.
float spring(float t) { return 1.0f - (1.0f - t) * std::exp(-4.0f * t) * std::cos(2.5f * pi * t); }
// At t = 0.25 the cosine is -1 and the result 1 + 0.75 * 0.75 = 1.5625; the squared factor fades
// the swing to nothing at 1.
float punch(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * std::cos(4.0f * pi * t); }

// Must follow the order of the Ease enumerators, since an index here is cast to and from the enum.
// A list that is too short still compiles, with empty names at its end.
constexpr std::array<std::string_view, easeCount> names{
    "linear",    "inQuad",    "outQuad",     "inOutQuad", "inCubic",   "outCubic",   "inOutCubic",
    "inQuart",   "outQuart",  "inOutQuart",  "inQuint",   "outQuint",  "inOutQuint", "inSine",
    "outSine",   "inOutSine", "inExpo",      "outExpo",   "inOutExpo", "inCirc",     "outCirc",
    "inOutCirc", "inBack",    "outBack",     "inOutBack", "inElastic", "outElastic", "inOutElastic",
    "inBounce",  "outBounce", "inOutBounce", "spring",    "punch",
};

} // namespace

float ease(Ease curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto poly = [](int n) { return [n](float u) { return power(u, n); }; };
    auto back = [](float u) { return inBack(u, backOvershoot); };
    auto backInOut = [](float u) { return inBack(u, backInOutOvershoot); };
    switch (curve) {
    case Ease::linear: return t;
    case Ease::inQuad: return poly(2)(t);
    case Ease::outQuad: return out(poly(2), t);
    case Ease::inOutQuad: return inOut(poly(2), t);
    case Ease::inCubic: return poly(3)(t);
    case Ease::outCubic: return out(poly(3), t);
    case Ease::inOutCubic: return inOut(poly(3), t);
    case Ease::inQuart: return poly(4)(t);
    case Ease::outQuart: return out(poly(4), t);
    case Ease::inOutQuart: return inOut(poly(4), t);
    case Ease::inQuint: return poly(5)(t);
    case Ease::outQuint: return out(poly(5), t);
    case Ease::inOutQuint: return inOut(poly(5), t);
    case Ease::inSine: return inSine(t);
    // The same curve as out(inSine, t), since 1 - (1 - cos((1 - t) * pi / 2)) equals sin(t * pi /
    // 2).
    case Ease::outSine: return std::sin(t * pi * 0.5f);
    case Ease::inOutSine: return 0.5f - 0.5f * std::cos(t * pi);
    case Ease::inExpo: return inExpo(t);
    case Ease::outExpo: return t >= 1.0f ? 1.0f : out(inExpo, t);
    case Ease::inOutExpo: return t <= 0.0f || t >= 1.0f ? t : inOut(inExpo, t);
    case Ease::inCirc: return inCirc(t);
    case Ease::outCirc: return out(inCirc, t);
    case Ease::inOutCirc: return inOut(inCirc, t);
    case Ease::inBack: return back(t);
    case Ease::outBack: return out(back, t);
    case Ease::inOutBack: return inOut(backInOut, t);
    case Ease::inElastic: return inElastic(t);
    case Ease::outElastic: return out(inElastic, t);
    case Ease::inOutElastic: return inOutElastic(t);
    // Mirroring undoes itself, so out() applied to the "out" bounce yields the "in" one.
    case Ease::inBounce: return out(outBounce, t);
    case Ease::outBounce: return outBounce(t);
    case Ease::inOutBounce:
        return t < 0.5f ? 0.5f - 0.5f * outBounce(1.0f - 2.0f * t) : 0.5f + 0.5f * outBounce(2.0f * t - 1.0f);
    case Ease::spring: return spring(t);
    case Ease::punch: return punch(t);
    }
    // Reached for a value outside the enumerators, which then eases linearly.
    return t;
}

std::string_view easeName(Ease curve) {
    const auto index = static_cast<std::size_t>(curve);
    // A negative value turns into a huge index and so gets the empty name too.
    return index < names.size() ? names[index] : std::string_view{};
}

std::optional<Ease> parseEase(std::string_view name) {
    // The match is exact, including case.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<Ease>(i);
    return std::nullopt;
}

} // namespace wp
