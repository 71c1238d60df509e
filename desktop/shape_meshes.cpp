// Builds the unit box, sphere and cylinder meshes (positions and normals, indexed triangles).
// Built once per run; the scene renderer uploads them.
#include "desktop/shape_meshes.h"

#include <cmath>

namespace wp {
namespace {

// Builds a fresh mesh on the CPU at each call and keeps no state. unitShape picks the builder: the
// box goes through addQuad, while the sphere and the cylinder push their own vertices and indices.
// Each part notes the vertex count before it adds vertices, or works out row offsets, so that its
// indices point at its own corners. Indices are 16-bit, so a mesh must stay within 65536 vertices.
constexpr float pi = 3.14159265358979f;

void addQuad(ShapeMesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    // Taken before the pushes, so base + 0 .. 3 are this quad's corners. The quad splits along its
    // a-c diagonal.
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    for (Vec3 p : {a, b, c, d})
        mesh.vertices.push_back({p, normal});
    for (int i : {0, 1, 2, 0, 2, 3})
        mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
}

ShapeMesh box() {
    ShapeMesh mesh;
    // One face per axis direction: its normal n and two in-plane axes u, v.
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n = axes[axis] * sign;
            Vec3 u = axes[(axis + 1) % 3] * 0.5f;
            // The sign flips v together with n, so u x v points along n on both faces of an axis
            // and the corners run the same way round seen from outside.
            Vec3 v = axes[(axis + 2) % 3] * 0.5f * sign;
            Vec3 centre = n * 0.5f;
            addQuad(mesh, centre - u - v, centre + u - v, centre + u + v, centre - u + v, n);
        }
    return mesh;
}

ShapeMesh sphere(int rings, int segments) {
    ShapeMesh mesh;
    for (int r = 0; r <= rings; ++r) {
        const float polar = pi * static_cast<float>(r) / static_cast<float>(rings);
        // The column at s == segments repeats the position of s == 0, so a + 1 below needs no
        // wrap-around. With 16 rings and 24 segments that makes 17 * 25 = 425 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float azimuth = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
            mesh.vertices.push_back({n * 0.5f, n});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // b lies one ring below a. At the poles a whole row falls on one point, so one of the
            // two triangles there has no area.
            const int a = r * row + s, b = a + row;
            for (int i : {a, b, a + 1, a + 1, b, b + 1})
                mesh.indices.push_back(static_cast<std::uint16_t>(i));
        }
    return mesh;
}

ShapeMesh cylinder(int segments) {
    ShapeMesh mesh;
    auto rim = [&](int s) {
        const float angle = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
        return Vec3{0, std::cos(angle), std::sin(angle)};
    };
    for (int s = 0; s < segments; ++s) {
        const Vec3 a = rim(s), b = rim(s + 1);
        // Side: normals follow the rim so the wheel reads round.
        const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
        mesh.vertices.push_back({Vec3{-0.5f, 0, 0} + a * 0.5f, a});
        mesh.vertices.push_back({Vec3{0.5f, 0, 0} + a * 0.5f, a});
        mesh.vertices.push_back({Vec3{0.5f, 0, 0} + b * 0.5f, b});
        mesh.vertices.push_back({Vec3{-0.5f, 0, 0} + b * 0.5f, b});
        for (int i : {0, 1, 2, 0, 2, 3})
            mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
        // Caps: a fan wedge on each end.
        for (float side : {0.5f, -0.5f}) {
            const auto cap = static_cast<std::uint16_t>(mesh.vertices.size());
            // Twice 0.5 or -0.5 gives a unit normal along x. The caps need vertices of their own
            // because the side's normals point outward from the axis.
            const Vec3 n{side * 2, 0, 0};
            mesh.vertices.push_back({{side, 0, 0}, n});
            mesh.vertices.push_back({Vec3{side, 0, 0} + a * 0.5f, n});
            mesh.vertices.push_back({Vec3{side, 0, 0} + b * 0.5f, n});
            for (int i : {0, 1, 2})
                mesh.indices.push_back(static_cast<std::uint16_t>(cap + i));
        }
    }
    return mesh;
}

} // namespace

ShapeMesh unitShape(MeshRenderer::Shape shape) {
    switch (shape) {
    case MeshRenderer::Shape::sphere:
        return sphere(16, 24);
    case MeshRenderer::Shape::cylinder:
        return cylinder(24);
    // Leaves the switch for the return below, so a value outside the enum also yields a box.
    case MeshRenderer::Shape::box:
        break;
    }
    return box();
}

} // namespace wp
