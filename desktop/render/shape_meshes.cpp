// Builds the unit box, sphere, wheel and rounded-box meshes (positions, normals, own colours,
// indexed triangles). Built once per run; the scene renderer uploads them.
#include "desktop/render/shape_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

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
// dish, so the wheel's spin shows. Rings whose colour and normal do not change round the wheel
// share their vertices between segments.
ShapeMesh wheel(int segments) {
    constexpr float tyreRadius = 0.5f;
    constexpr float rimRadius = 0.34f;
    constexpr float rimInset = 0.07f; // the rim sits this far inside the sidewall
    constexpr float hubRadius = 0.09f;
    constexpr int spokes = 5; // each a third of its share of the round
    constexpr Color spoke{0.78f, 0.79f, 0.81f, 1};
    constexpr Color dish{0.3f, 0.31f, 0.33f, 1};
    constexpr Color hub{0.85f, 0.86f, 0.88f, 1};
    ShapeMesh mesh;
    auto rim = [&](int s) {
        const float angle = 2 * pi * static_cast<float>(s % segments) / static_cast<float>(segments);
        return Vec3{0, std::cos(angle), std::sin(angle)};
    };
    // A ring of one vertex a segment: vertex s sits at rim(s) * radius from `centre`.
    auto ring = [&](Vec3 centre, float radius, auto normalAt, Color own) {
        const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
        for (int s = 0; s < segments; ++s)
            add(mesh, centre + rim(s) * radius, normalAt(rim(s)), own);
        return [first, n = segments](int s) { return static_cast<std::uint16_t>(first + s % n); };
    };
    // Tread: normals follow the rim so the tyre reads round.
    const auto along = [](Vec3 a) { return a; };
    const auto treadLeft = ring({-0.5f, 0, 0}, tyreRadius, along, {0, 0, 0, 0});
    const auto treadRight = ring({0.5f, 0, 0}, tyreRadius, along, {0, 0, 0, 0});
    for (int s = 0; s < segments; ++s)
        quad(mesh, treadLeft(s), treadLeft(s + 1), treadRight(s + 1), treadRight(s));
    for (float side : {1.0f, -1.0f}) {
        const Vec3 out{side, 0, 0};
        const Vec3 wall{side * 0.5f, 0, 0};
        const Vec3 face{side * (0.5f - rimInset), 0, 0};
        const auto outwards = [out](Vec3) { return out; };
        const auto inwards = [](Vec3 a) { return -a; };
        // a, b, c, d counter-clockwise seen from the right-hand side.
        auto sideQuad = [&](std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
            if (side > 0)
                quad(mesh, a, b, c, d);
            else
                quad(mesh, a, d, c, b);
        };
        // Sidewall ring, then the lip down to the rim, then the rim's wedge, then the hub.
        const auto wallOuter = ring(wall, tyreRadius, outwards, {0, 0, 0, 0});
        const auto wallInner = ring(wall, rimRadius, outwards, {0, 0, 0, 0});
        const auto lipOuter = ring(wall, rimRadius, inwards, dish);
        const auto lipInner = ring(face, rimRadius, inwards, dish);
        const auto hubRing = ring(face, hubRadius, outwards, hub);
        const std::uint16_t centre = add(mesh, face + out * 0.03f, out, hub);
        for (int s = 0; s < segments; ++s) {
            sideQuad(wallOuter(s), wallOuter(s + 1), wallInner(s + 1), wallInner(s));
            sideQuad(lipOuter(s), lipOuter(s + 1), lipInner(s + 1), lipInner(s));
            const Color metal = (s * spokes * 3 / segments) % 3 == 0 ? spoke : dish;
            const Vec3 a = rim(s), b = rim(s + 1);
            sideQuad(add(mesh, face + a * rimRadius, out, metal), add(mesh, face + b * rimRadius, out, metal),
                     add(mesh, face + b * hubRadius, out, metal), add(mesh, face + a * hubRadius, out, metal));
            if (side > 0)
                triangle(mesh, centre, hubRing(s), hubRing(s + 1));
            else
                triangle(mesh, centre, hubRing(s + 1), hubRing(s));
        }
    }
    return mesh;
}

// A plain drum along x with flat ends: a wheel's outline for the sun's depth.
ShapeMesh drum(int segments) {
    ShapeMesh mesh;
    auto rim = [&](int s) {
        const float angle = 2 * pi * static_cast<float>(s % segments) / static_cast<float>(segments);
        return Vec3{0, std::cos(angle) * 0.5f, std::sin(angle) * 0.5f};
    };
    const auto tread = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int s = 0; s < segments; ++s) {
        add(mesh, Vec3{-0.5f, 0, 0} + rim(s), rim(s) * 2.0f);
        add(mesh, Vec3{0.5f, 0, 0} + rim(s), rim(s) * 2.0f);
    }
    auto at = [&](int s, int right) { return static_cast<std::uint16_t>(tread + (s % segments) * 2 + right); };
    for (int s = 0; s < segments; ++s)
        quad(mesh, at(s, 0), at(s + 1, 0), at(s + 1, 1), at(s, 1));
    for (float side : {1.0f, -1.0f}) {
        const Vec3 out{side, 0, 0};
        const std::uint16_t centre = add(mesh, out * 0.5f, out);
        const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
        for (int s = 0; s < segments; ++s)
            add(mesh, out * 0.5f + rim(s), out);
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint16_t>(first + s);
            const auto b = static_cast<std::uint16_t>(first + (s + 1) % segments);
            if (side > 0)
                triangle(mesh, centre, a, b);
            else
                triangle(mesh, centre, b, a);
        }
    }
    return mesh;
}

// Merges vertices that share their place, normal and own colour (a sphere's poles and seam, the
// rows where a rounded box's faces meet, a wheel's spokes), so each is shaded once.
ShapeMesh welded(const ShapeMesh& mesh) {
    auto key = [](const ShapeVertex& v) {
        auto q = [](float f) { return static_cast<long>(std::lround(f * 1e4f)); };
        return std::array{q(v.position.x), q(v.position.y), q(v.position.z), q(v.normal.x), q(v.normal.y),
                          q(v.normal.z),   q(v.own.r),      q(v.own.g),      q(v.own.b),    q(v.own.a)};
    };
    ShapeMesh out;
    std::map<std::array<long, 10>, std::uint16_t> seen;
    std::vector<std::uint16_t> remap;
    remap.reserve(mesh.vertices.size());
    for (const ShapeVertex& v : mesh.vertices) {
        const auto [at, added] = seen.try_emplace(key(v), static_cast<std::uint16_t>(out.vertices.size()));
        if (added)
            out.vertices.push_back(v);
        remap.push_back(at->second);
    }
    out.indices.reserve(mesh.indices.size());
    for (std::uint16_t i : mesh.indices)
        out.indices.push_back(remap[i]);
    return out;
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

namespace {

// Rings and segments of a sphere, segments of a wheel, steps of a rounded box's bevel.
struct Cut {
    int rings, segments, steps;
};

Cut cutOf(ShapeDetail detail) {
    switch (detail) {
    case ShapeDetail::full: return {12, 18, 3};
    case ShapeDetail::medium: return {8, 12, 2};
    case ShapeDetail::coarse: break;
    }
    return {6, 8, 1};
}

int wheelSegments(ShapeDetail detail) {
    return detail == ShapeDetail::full ? 30 : detail == ShapeDetail::medium ? 15 : 12;
}

} // namespace

ShapeMesh unitShape(MeshRenderer::Shape shape, ShapeDetail detail) {
    const Cut cut = cutOf(detail);
    switch (shape) {
    case MeshRenderer::Shape::sphere: return welded(sphere(cut.rings, cut.segments));
    case MeshRenderer::Shape::cylinder:
        return welded(detail == ShapeDetail::coarse ? drum(wheelSegments(detail)) : wheel(wheelSegments(detail)));
    case MeshRenderer::Shape::rounded: return welded(rounded(cut.steps));
    case MeshRenderer::Shape::box: break;
    }
    return box();
}

float roundingError(MeshRenderer::Shape shape, ShapeDetail detail) {
    // Measured on the meshes above: the deepest midpoint of a triangle's edge on the round (a
    // quad's diagonal, where it spans two steps at once), rounded up.
    const auto d = static_cast<std::size_t>(detail);
    switch (shape) {
    case MeshRenderer::Shape::sphere: return std::array{0.024f, 0.052f, 0.103f}[d];
    case MeshRenderer::Shape::cylinder: return std::array{0.0056f, 0.022f, 0.035f}[d];
    case MeshRenderer::Shape::rounded: return std::array{0.0195f, 0.041f, 0.135f}[d];
    case MeshRenderer::Shape::box: break;
    }
    return 0;
}

Vec3 placeVertex(const ShapeVertex& v, Vec3 size, float bevel) {
    return v.position * (size - Vec3{2 * bevel, 2 * bevel, 2 * bevel}) + v.normal * bevel;
}

float bevelRadius(Vec3 size) {
    const float thinnest = std::min({size.x, size.y, size.z});
    return std::clamp(0.06f * (size.x + size.y + size.z) / 3, 0.0f, 0.25f * thinnest);
}

} // namespace wp
