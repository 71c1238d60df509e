// Matrices of the 3D pass: placement of shapes, the camera's view and its projection.
// Column-major, as OpenGL reads them.
#include "desktop/render/view_math.h"

#include "platform/game_object.h"
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

namespace wp {

// Builds the matrices the 3D pass multiplies together, with vectors as columns, so in a product
// the rightmost matrix acts first. The small builders start from the identity that Mat4 defaults
// to and overwrite just the elements they need. shownMatrix and viewMatrix chain them to place
// objects and the camera. A projection times a view, from perspective or from sunViewProjection,
// can then go to viewVolume for culling with ViewVolume::sees.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.at(row, k) * b.at(k, col);
            r.at(row, col) = sum;
        }
    return r;
}

Vec4 operator*(const Mat4& m, Vec4 v) {
    auto row = [&](int r) { return m.at(r, 0) * v.x + m.at(r, 1) * v.y + m.at(r, 2) * v.z + m.at(r, 3) * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

Mat4 translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Expects a unit quaternion. A quarter turn about y, (0, 0.707, 0, 0.707), gives at(0, 2) = 1 and
// at(2, 2) = 0, so +z turns to +x.
Mat4 rotation(Quat q) {
    Mat4 r;
    r.at(0, 0) = 1 - 2 * (q.y * q.y + q.z * q.z);
    r.at(0, 1) = 2 * (q.x * q.y - q.w * q.z);
    r.at(0, 2) = 2 * (q.x * q.z + q.w * q.y);
    r.at(1, 0) = 2 * (q.x * q.y + q.w * q.z);
    r.at(1, 1) = 1 - 2 * (q.x * q.x + q.z * q.z);
    r.at(1, 2) = 2 * (q.y * q.z - q.w * q.x);
    r.at(2, 0) = 2 * (q.x * q.z - q.w * q.y);
    r.at(2, 1) = 2 * (q.y * q.z + q.w * q.x);
    r.at(2, 2) = 1 - 2 * (q.x * q.x + q.y * q.y);
    return r;
}

Mat4 scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDegrees * degToRad * 0.5f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Camera space already looks along +z, so w takes +z (no mirroring as in a right-handed setup).
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With near 1 and far 3, the row is 2z - 3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
    // The planes must differ.
    r.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1;
    // Clears the identity's 1, so that w is the depth alone.
    r.at(3, 3) = 0;
    return r;
}

// Undoes the camera's placement in reverse order: first its position, then its rotation.
Mat4 viewMatrix(const GameObject& cameraObject) {
    return rotation(cameraObject.rotation().inverse()) * translation(-cameraObject.position());
}

// The transpose undoes a rotation but not a scale. The translation is then turned by the finished
// transpose and negated, so the rotation part has to be filled first.
Mat4 rigidInverse(const Mat4& m) {
    Mat4 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.at(row, col) = m.at(col, row);
    for (int row = 0; row < 3; ++row)
        r.at(row, 3) = -(r.at(row, 0) * m.at(0, 3) + r.at(row, 1) * m.at(1, 3) + r.at(row, 2) * m.at(2, 3));
    return r;
}

Mat4 shownMatrix(const GameObject& object) {
    const Mat4 world = translation(object.position()) * rotation(object.rotation()) * scaling(object.lossyScale());
    for (const GameObject* o = &object; o; o = o->parent()) {
        const RigidBody* body = o->getComponent<RigidBody>();
        if (!body)
            continue;
        // The nearest body up the chain decides. With no turn, a body at x = 10 shown at 9.5 moves
        // a part at 12 to 11.5.
        const Pose shown = body->shownPose();
        const Mat4 now = translation(o->position()) * rotation(o->rotation());
        return translation(shown.position) * rotation(shown.rotation) * rigidInverse(now) * world;
    }
    return world;
}

// May accept a sphere just outside a corner, but does not reject one that reaches inside.
bool ViewVolume::sees(Vec3 c, float radius) const {
    for (const Vec4& p : planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius)
            return false;
    return true;
}

ViewVolume viewVolume(const Mat4& m) {
    // Each clip plane is the last row plus or minus another row; normalised so that distances
    // come out in metres.
    ViewVolume v;
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const Vec4 w = row(3);
    for (int i = 0; i < 3; ++i)
        for (int sign : {1, -1}) {
            const Vec4 r = row(i);
            const float s = static_cast<float>(sign);
            Vec4 p{w.x + s * r.x, w.y + s * r.y, w.z + s * r.z, w.w + s * r.w};
            const float n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (n > 0)
                p = {p.x / n, p.y / n, p.z / n, p.w / n};
            // Plane order: left, right, bottom, top, near, far.
            v.planes[static_cast<std::size_t>(i) * 2 + (sign > 0 ? 0 : 1)] = p;
        }
    return v;
}

Mat4 sunViewProjection(Vec3 towardsSun, Vec3 focus, float reach, int mapSize, float depthRange) {
    // Light space: x and y across the sunlight, z along it (away from the sun).
    const Vec3 along = normalized(-towardsSun);
    // The sun must not stand exactly on the vertical, where this cross product is zero and gives
    // no side.
    const Vec3 side = normalized(cross(Vec3{0, 1, 0}, along));
    const Vec3 up = cross(along, side);
    Mat4 view;
    const Vec3 axes[3] = {side, up, along};
    for (int r = 0; r < 3; ++r) {
        view.at(r, 0) = axes[r].x;
        view.at(r, 1) = axes[r].y;
        view.at(r, 2) = axes[r].z;
    }
    // The focus in whole texels: the map's grid stays put under the world.
    const float texel = reach / static_cast<float>(std::max(mapSize, 1));
    // With reach 80 and 2048 texels, a texel is 0.039 m and 10.03 snaps to 10. Depth needs no
    // snapping, as it does not shift the grid.
    const float fx = std::floor(dot(focus, side) / texel) * texel;
    const float fy = std::floor(dot(focus, up) / texel) * texel;
    const float fz = dot(focus, along);
    view.at(0, 3) = -fx;
    view.at(1, 3) = -fy;
    view.at(2, 3) = -fz;
    const Mat4 project = scaling({2 / reach, 2 / reach, 1 / depthRange});
    return project * view;
}

} // namespace wp
