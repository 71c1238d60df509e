// 4x4 matrices for the 3D pass: object and shape placement, the camera's view and a left-handed
// perspective (+x right, +y up, +z forward, as the engine's transforms). Display-free.
#pragma once

#include "platform/math.h"

#include <array>
#include <cstddef>

namespace wp {

class GameObject;

// Column-major, as OpenGL reads it: element (row r, column c) is m[c * 4 + r].
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] float at(std::size_t row, std::size_t col) const { return m[col * 4 + row]; }
    float& at(std::size_t row, std::size_t col) { return m[col * 4 + row]; }
    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};
[[nodiscard]] Vec4 operator*(const Mat4& m, Vec4 v);

[[nodiscard]] Mat4 translation(Vec3 t);
[[nodiscard]] Mat4 rotation(Quat q);
[[nodiscard]] Mat4 scaling(Vec3 s);

// Perspective for a camera looking along +z: vertical field of view in degrees, width/height,
// near and far planes in metres; depth maps to -1 (near) .. 1 (far).
[[nodiscard]] Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

// World to camera space of the camera's object (its scale ignored).
[[nodiscard]] Mat4 viewMatrix(const GameObject& cameraObject);

// The inverse of a matrix made of rotations and translations only.
[[nodiscard]] Mat4 rigidInverse(const Mat4& m);

// Where the object is shown this frame: its world matrix (position, rotation, scale), moved with
// the rigid body it rides on (its own or an ancestor's) to that body's pose between the last two
// physics steps.
[[nodiscard]] Mat4 shownMatrix(const GameObject& object);

// The six planes of a view-projection's volume, each (a, b, c, d) with a*x + b*y + c*z + d >= 0
// inside; a sphere is seen when it is not wholly outside any of them.
struct ViewVolume {
    std::array<Vec4, 6> planes;
    [[nodiscard]] bool sees(Vec3 centre, float radius) const;
};
[[nodiscard]] ViewVolume viewVolume(const Mat4& viewProjection);

// The sun's view for a shadow map: an orthographic box `reach` metres across, looking along the
// sunlight at the ground round `focus`, moved only in whole texels of a map `mapSize` texels wide
// so that shadow edges do not crawl as the view moves. Depth covers +-depthRange metres.
[[nodiscard]] Mat4 sunViewProjection(Vec3 towardsSun, Vec3 focus, float reach, int mapSize, float depthRange = 120);

} // namespace wp
