// Builds the unit box, sphere, wheel and rounded-box meshes (positions, normals, own colours,
// indexed triangles). Built once per run; the scene renderer uploads them.
#include "desktop/render/shape_meshes.h"

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

constexpr float pi = 3.14159265358979f;

std::uint16_t add(ShapeMesh& mesh, Vec3 position, Vec3 normal, Color own = {0, 0, 0, 0}) {
    mesh.vertices.push_back({position, normal, own});
    return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
}

void triangle(ShapeMesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// a, b, c, d counter-clockwise seen from outside.
void quad(ShapeMesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    triangle(mesh, a, b, c);
    triangle(mesh, a, c, d);
}

ShapeMesh box() {
    ShapeMesh mesh;
    // One face per axis direction: its normal n and two in-plane axes u, v with u x v = n.
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[axis] * sign;
            const Vec3 u = axes[(axis + 1) % 3] * 0.5f;
            const Vec3 v = axes[(axis + 2) % 3] * 0.5f * sign;
            const Vec3 centre = n * 0.5f;
            quad(mesh, add(mesh, centre - u - v, n), add(mesh, centre + u - v, n), add(mesh, centre + u + v, n),
                 add(mesh, centre - u + v, n));
        }
    return mesh;
}

ShapeMesh sphere(int rings, int segments) {
    ShapeMesh mesh;
    for (int r = 0; r <= rings; ++r) {
        const float polar = pi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float azimuth = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
            add(mesh, n * 0.5f, n);
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint16_t>(r * row + s);
            const auto b = static_cast<std::uint16_t>(a + row);
            quad(mesh, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(b + 1), b);
        }
    return mesh;
}

// A tyre round the x axis with a rim on each side: five spokes in light metal over a darker
// dish, so the wheel's spin shows.
ShapeMesh wheel(int segments) {
    constexpr float tyreRadius = 0.5f;
    constexpr float rimRadius = 0.34f;
    constexpr float rimInset = 0.07f; // the rim sits this far inside the sidewall
    constexpr float hubRadius = 0.09f;
    constexpr Color spoke{0.78f, 0.79f, 0.81f, 1};
    constexpr Color dish{0.3f, 0.31f, 0.33f, 1};
    constexpr Color hub{0.85f, 0.86f, 0.88f, 1};
    ShapeMesh mesh;
    auto rim = [&](int s) {
        const float angle = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
        return Vec3{0, std::cos(angle), std::sin(angle)};
    };
    for (int s = 0; s < segments; ++s) {
        const Vec3 a = rim(s), b = rim(s + 1);
        // Tread: normals follow the rim so the tyre reads round.
        quad(mesh, add(mesh, Vec3{-0.5f, 0, 0} + a * tyreRadius, a), add(mesh, Vec3{-0.5f, 0, 0} + b * tyreRadius, b),
             add(mesh, Vec3{0.5f, 0, 0} + b * tyreRadius, b), add(mesh, Vec3{0.5f, 0, 0} + a * tyreRadius, a));
        for (float side : {1.0f, -1.0f}) {
            const Vec3 out{side, 0, 0};
            const Vec3 wall{side * 0.5f, 0, 0};
            const Vec3 face{side * (0.5f - rimInset), 0, 0};
            // Sidewall ring, then the lip down to the rim, then the rim's wedge.
            auto ring = [&](Vec3 at0, float r0, Vec3 at1, float r1, Vec3 n, Color own) {
                const std::uint16_t i0 = add(mesh, at0 + a * r0, n, own), i1 = add(mesh, at0 + b * r0, n, own);
                const std::uint16_t i2 = add(mesh, at1 + b * r1, n, own), i3 = add(mesh, at1 + a * r1, n, own);
                if (side > 0)
                    quad(mesh, i0, i1, i2, i3);
                else
                    quad(mesh, i0, i3, i2, i1);
            };
            ring(wall, tyreRadius, wall, rimRadius, out, {0, 0, 0, 0});
            const Vec3 inward = -normalized(a + b);
            const std::uint16_t l0 = add(mesh, wall + a * rimRadius, inward, dish),
                                l1 = add(mesh, wall + b * rimRadius, inward, dish);
            const std::uint16_t l2 = add(mesh, face + b * rimRadius, inward, dish),
                                l3 = add(mesh, face + a * rimRadius, inward, dish);
            if (side > 0)
                quad(mesh, l0, l1, l2, l3);
            else
                quad(mesh, l0, l3, l2, l1);
            const Color metal = (s % 6) < 2 ? spoke : dish;
            ring(face, rimRadius, face, hubRadius, out, metal);
            const std::uint16_t c = add(mesh, face + out * 0.03f, out, hub);
            const std::uint16_t h0 = add(mesh, face + a * hubRadius, out, hub),
                                h1 = add(mesh, face + b * hubRadius, out, hub);
            if (side > 0)
                triangle(mesh, c, h0, h1);
            else
                triangle(mesh, c, h1, h0);
        }
    }
    return mesh;
}

// A box whose edges are quarter rounds: each face is a grid whose outer rows bend its normal
// toward the neighbouring faces (the cube-to-sphere mapping over the last 45 degrees), and whose
// vertices name the corner of the shrunk box they hang from (see ShapeVertex).
ShapeMesh rounded(int steps) {
    ShapeMesh mesh;
    // Along one in-plane axis: the corner side (-0.5 or 0.5) and the slant of the normal.
    std::vector<std::pair<float, float>> line;
    for (int i = 0; i <= steps; ++i)
        line.emplace_back(-0.5f, -std::tan(pi / 4 * (1 - static_cast<float>(i) / static_cast<float>(steps))));
    for (int i = 0; i <= steps; ++i)
        line.emplace_back(0.5f, std::tan(pi / 4 * static_cast<float>(i) / static_cast<float>(steps)));
    const int n = static_cast<int>(line.size());
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 normal = axes[axis] * sign;
            const Vec3 u = axes[(axis + 1) % 3];
            const Vec3 v = axes[(axis + 2) % 3] * sign;
            const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
            for (const auto& [cv, tv] : line)
                for (const auto& [cu, tu] : line)
                    add(mesh, normal * 0.5f + u * cu + v * cv, normalized(normal + u * tu + v * tv));
            for (int j = 0; j + 1 < n; ++j)
                for (int i = 0; i + 1 < n; ++i) {
                    const auto at = [&](int ii, int jj) { return static_cast<std::uint16_t>(base + jj * n + ii); };
                    quad(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
                }
        }
    return mesh;
}

} // namespace

ShapeMesh unitShape(MeshRenderer::Shape shape) {
    switch (shape) {
    case MeshRenderer::Shape::sphere: return sphere(12, 18);
    case MeshRenderer::Shape::cylinder: return wheel(30);
    case MeshRenderer::Shape::rounded: return rounded(3);
    case MeshRenderer::Shape::box: break;
    }
    return box();
}

Vec3 placeVertex(const ShapeVertex& v, Vec3 size, float bevel) {
    return v.position * (size - Vec3{2 * bevel, 2 * bevel, 2 * bevel}) + v.normal * bevel;
}

float bevelRadius(Vec3 size) {
    const float thinnest = std::min({size.x, size.y, size.z});
    return std::clamp(0.06f * (size.x + size.y + size.z) / 3, 0.0f, 0.25f * thinnest);
}

} // namespace wp
