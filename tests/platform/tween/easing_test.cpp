// Easing curves: every curve's endpoints, values inside the curve from the published formulas,
// the in/out mirror relation and the curve names of scene data.
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <string>

namespace wp {
namespace {

// The loops in this file reach every curve through this cast, which requires the Ease values to
// run from 0 to easeCount - 1 without gaps.
Ease curveAt(int index) { return static_cast<Ease>(index); }

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < easeCount; ++i) {
        SCOPED_TRACE(std::string(easeName(curveAt(i))));
        EXPECT_FLOAT_EQ(ease(curveAt(i), 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(ease(curveAt(i), 1.0f), 1.0f);
    }
}

// Without the clamp, inQuad would give 0.25 at -0.5 and 2.25 at 1.5.
TEST(EasingTest, ProgressOutsideTheRangeIsClamped) {
    for (int i = 0; i < easeCount; ++i) {
        SCOPED_TRACE(std::string(easeName(curveAt(i))));
        EXPECT_FLOAT_EQ(ease(curveAt(i), -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(ease(curveAt(i), 1.5f), 1.0f);
    }
}

// One point on a curve: `t` is the progress from 0 to 1 and `expected` the eased value there,
// which may lie outside 0..1.
struct Sample {
    Ease curve;
    float t;
    float expected;
};

// In-out curves are sampled off the middle, where every symmetric curve reads 0.5.
const Sample samples[] = {
    {Ease::linear, 0.25f, 0.25f},
    {Ease::inQuad, 0.5f, 0.25f},
    {Ease::outQuad, 0.5f, 0.75f},
    {Ease::inOutQuad, 0.25f, 0.125f},
    {Ease::inOutQuad, 0.75f, 0.875f},
    {Ease::inCubic, 0.5f, 0.125f},
    {Ease::outCubic, 0.5f, 0.875f},
    {Ease::inOutCubic, 0.25f, 0.0625f},
    {Ease::inQuart, 0.5f, 0.0625f},
    {Ease::outQuart, 0.5f, 0.9375f},
    {Ease::inOutQuart, 0.25f, 0.03125f},
    {Ease::inQuint, 0.5f, 0.03125f},
    {Ease::outQuint, 0.5f, 0.96875f},
    {Ease::inOutQuint, 0.25f, 0.015625f},
    {Ease::inSine, 0.5f, 0.29289322f},
    {Ease::outSine, 0.5f, 0.70710678f},
    {Ease::inOutSine, 0.25f, 0.14644661f},
    {Ease::inExpo, 0.5f, 0.03125f},
    {Ease::outExpo, 0.5f, 0.96875f},
    {Ease::inOutExpo, 0.25f, 0.015625f},
    {Ease::inOutExpo, 0.75f, 0.984375f},
    {Ease::inCirc, 0.5f, 0.13397460f},
    {Ease::outCirc, 0.5f, 0.86602540f},
    {Ease::inOutCirc, 0.25f, 0.06698730f},
    {Ease::inBack, 0.5f, -0.0876975f},
    {Ease::outBack, 0.5f, 1.0876975f},
    {Ease::inOutBack, 0.25f, -0.09968184f},
    {Ease::inOutBack, 0.75f, 1.09968184f},
    {Ease::inElastic, 0.5f, -0.015625f},
    {Ease::outElastic, 0.5f, 1.015625f},
    {Ease::inOutElastic, 0.25f, 0.01196944f},
    {Ease::inOutElastic, 0.75f, 0.98803056f},
    {Ease::inBounce, 0.5f, 0.234375f},
    {Ease::outBounce, 0.5f, 0.765625f},
    {Ease::outBounce, 0.8f, 0.94f},
    {Ease::inOutBounce, 0.25f, 0.1171875f},
    {Ease::inOutBounce, 0.5f, 0.5f},
    {Ease::spring, 0.5f, 1.04784825f},
    {Ease::punch, 0.25f, 1.5625f},
};

// For example, inOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and outBounce at 0.8 falls in its
// third arc, 7.5625 * (0.8 - 2.25 / 2.75)^2 + 0.9375 = 0.94.
TEST(EasingTest, ValuesInsideTheCurveFollowTheFormulas) {
    for (const Sample& s : samples) {
        SCOPED_TRACE(std::string(easeName(s.curve)) + " at " + std::to_string(s.t));
        // The tolerance is absolute, which suits expected values that are negative or close to 0.
        EXPECT_NEAR(ease(s.curve, s.t), s.expected, 2e-6f);
    }
}

TEST(EasingTest, OutCurvesMirrorTheirInCurves) {
    const Ease pairs[][2] = {
        {Ease::inQuad, Ease::outQuad},     {Ease::inCubic, Ease::outCubic}, {Ease::inQuart, Ease::outQuart},
        {Ease::inQuint, Ease::outQuint},   {Ease::inSine, Ease::outSine},   {Ease::inExpo, Ease::outExpo},
        {Ease::inCirc, Ease::outCirc},     {Ease::inBack, Ease::outBack},   {Ease::inElastic, Ease::outElastic},
        {Ease::inBounce, Ease::outBounce},
    };
    for (const auto& [in, out] : pairs) {
        SCOPED_TRACE(std::string(easeName(in)));
        // Samples 0.05 to 0.95. The rounding that builds up in `t` does no harm, because both
        // sides of the comparison use the same value.
        for (float t = 0.05f; t < 1.0f; t += 0.1f)
            EXPECT_NEAR(ease(out, t), 1.0f - ease(in, 1.0f - t), 1e-5f) << "t = " << t;
    }
}

TEST(EasingTest, OvershootingCurvesStayNearTheirRange) {
    // Back, elastic, spring and punch leave 0..1 by a bounded amount; the rest never do.
    for (int i = 0; i < easeCount; ++i) {
        const Ease curve = curveAt(i);
        SCOPED_TRACE(std::string(easeName(curve)));
        // The match on the name is case-sensitive and covers the in, out and in-out forms
        // together. Bounce curves are not in the list, so they must stay within 0..1.
        const bool overshoots = std::string(easeName(curve)).find("Back") != std::string::npos ||
                                std::string(easeName(curve)).find("Elastic") != std::string::npos ||
                                curve == Ease::spring || curve == Ease::punch;
        // Punch already reaches 1.5625 at 0.25, so a slack below 0.5625 would fail. The 1e-6 for
        // the other curves leaves room only for rounding.
        const float slack = overshoots ? 0.6f : 1e-6f;
        // Adding 0.01 repeatedly may step just past 1 and skip the last point; the endpoints have
        // their own test above.
        for (float t = 0; t <= 1.0f; t += 0.01f) {
            EXPECT_GE(ease(curve, t), -slack);
            EXPECT_LE(ease(curve, t), 1.0f + slack);
        }
    }
}

TEST(EasingTest, NamesReadBackToTheirCurves) {
    for (int i = 0; i < easeCount; ++i) {
        const std::string_view name = easeName(curveAt(i));
        EXPECT_FALSE(name.empty());
        // This also requires the names to be distinct, since two curves sharing one could not both
        // read back.
        EXPECT_EQ(parseEase(name), curveAt(i)) << name;
    }
    EXPECT_EQ(parseEase("inOutBounce"), Ease::inOutBounce);
    // The whole name must match, so a prefix is refused. Unknown and empty names give nullopt, not
    // a default curve, and the caller has to choose one.
    EXPECT_EQ(parseEase("easeInOutBounce"), std::nullopt);
    EXPECT_EQ(parseEase(""), std::nullopt);
}

} // namespace
} // namespace wp
