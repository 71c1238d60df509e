// Small vector and rotation types of the engine: positions in metres, angles in degrees where
// they face designers (Euler angles), radians inside.
#pragma once

#include <cmath>

namespace wp {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // The left operand is taken by value, so the compound operator changes a copy and the caller's
    // vector stays as it was.
    friend Vec3 operator+(Vec3 a, Vec3 b) { return a += b; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return a -= b; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return a *= s; }
    friend Vec3 operator*(float s, Vec3 a) { return a *= s; }
    // Multiplies component by component, as for applying a scale; use dot() or cross() for the
    // vector products.
    friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 v) { return std::sqrt(dot(v, v)); }
// A vector no longer than 1e-6 gives the zero vector instead of a division by almost nothing, so
// callers can't count on a unit result.
inline Vec3 normalized(Vec3 v) {
    float l = length(v);
    return l > 1e-6f ? v * (1.0f / l) : Vec3{};
}

// Unit quaternion. Euler angles follow the engine convention: applied z, then x, then y
// (roll, pitch, yaw), in degrees; +y is up, +z is forward.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat axisAngle(Vec3 axis, float radians);
    static Quat euler(Vec3 degrees);
    [[nodiscard]] Vec3 toEuler() const;
    // Negating only the vector part gives the inverse just for unit length; no division by the
    // squared length is made.
    [[nodiscard]] Quat inverse() const { return {-x, -y, -z, w}; }

    // The product a * b rotates by b first, then by a, so a chain reads from right to left.
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates without building a matrix, and needs a unit quaternion. A 90 degree turn about +y
    // has u = (0, 0.707, 0) and w = 0.707; for v = (0, 0, 1), t is (1.414, 0, 0) and the result
    // (1, 0, 0).
    friend Vec3 operator*(Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = 2.0f * cross(u, v);
        return v + q.w * t + cross(u, t);
    }
    // Compares components exactly, so q and its negation differ although they describe the same
    // rotation.
    friend bool operator==(Quat a, Quat b) = default;
};

inline Quat Quat::axisAngle(Vec3 axis, float radians) {
    Vec3 a = normalized(axis);
    float s = std::sin(radians * 0.5f);
    return {a.x * s, a.y * s, a.z * s, std::cos(radians * 0.5f)};
}

inline constexpr float degToRad = 3.14159265358979f / 180.0f;
inline constexpr float radToDeg = 180.0f / 3.14159265358979f;

inline Quat Quat::euler(Vec3 d) {
    return axisAngle({0, 1, 0}, d.y * degToRad) * axisAngle({1, 0, 0}, d.x * degToRad) *
           axisAngle({0, 0, 1}, d.z * degToRad);
}

inline Vec3 Quat::toEuler() const {
    // Inverse of euler(): yaw * pitch * roll.
    float sinPitch = 2.0f * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN; such values become
    // exactly 90 degrees up or down.
    float pitch = std::abs(sinPitch) >= 1.0f ? std::copysign(1.5707963f, sinPitch) : std::asin(sinPitch);
    float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    // Angles arrive within -180 to 180, so one added turn is enough: a pitch of -30 comes back as
    // 330.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(pitch * radToDeg), wrap(yaw * radToDeg), wrap(roll * radToDeg)};
}

} // namespace wp
