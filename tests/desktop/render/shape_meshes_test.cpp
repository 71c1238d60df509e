// The unit shapes at every detail: inside the unit cube, reaching its faces, with outward unit
// normals, triangles wound counter-clockwise seen from outside (what back-face culling keeps), and
// indices that stay inside the vertex list; rounded boxes keep their bevel at any size; each
// detail strays from its round by what `roundingError` says.
#include "desktop/render/shape_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>

namespace wp {
namespace {

constexpr MeshRenderer::Shape allShapes[] = {MeshRenderer::Shape::box, MeshRenderer::Shape::sphere,
                                             MeshRenderer::Shape::cylinder, MeshRenderer::Shape::rounded};
constexpr ShapeDetail allDetails[] = {ShapeDetail::full, ShapeDetail::medium, ShapeDetail::coarse};

TEST(ShapeMeshes, UnitShapesFillTheUnitCubeWithOutwardNormals) {
    for (auto shape : allShapes)
        for (auto detail : allDetails) {
            SCOPED_TRACE(static_cast<int>(shape) * 10 + static_cast<int>(detail));
            const ShapeMesh mesh = unitShape(shape, detail);
            ASSERT_FALSE(mesh.indices.empty());
            EXPECT_EQ(mesh.indices.size() % 3, 0u);
            Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
            for (const ShapeVertex& v : mesh.vertices) {
                const Vec3 p = placeVertex(v, {1, 1, 1}, shape == MeshRenderer::Shape::rounded ? 0.1f : 0);
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
                EXPECT_NEAR(length(v.normal), 1, 1e-4f);
            }
            const float sides = 0.5f * roundingError(shape, detail) + 1e-4f; // round shapes are polygons
            for (float c : {lo.x, lo.y, lo.z})
                EXPECT_NEAR(c, -0.5f, sides);
            for (float c : {hi.x, hi.y, hi.z})
                EXPECT_NEAR(c, 0.5f, sides);
            for (std::uint16_t i : mesh.indices)
                EXPECT_LT(i, mesh.vertices.size());
        }
}

// Each vertex is shaded once a draw: no two share their place, normal and own colour.
TEST(ShapeMeshes, NoVertexIsRepeated) {
    for (auto shape : allShapes)
        for (auto detail : allDetails) {
            SCOPED_TRACE(static_cast<int>(shape) * 10 + static_cast<int>(detail));
            const ShapeMesh mesh = unitShape(shape, detail);
            std::set<std::array<long, 10>> seen;
            for (const ShapeVertex& v : mesh.vertices) {
                auto q = [](float f) { return std::lround(f * 1e4f); };
                EXPECT_TRUE(seen.insert({q(v.position.x), q(v.position.y), q(v.position.z), q(v.normal.x),
                                         q(v.normal.y), q(v.normal.z), q(v.own.r), q(v.own.g), q(v.own.b), q(v.own.a)})
                                .second);
            }
        }
}

TEST(ShapeMeshes, TrianglesFaceTheWayTheirNormalsPoint) {
    for (auto shape : allShapes)
        for (auto detail : allDetails) {
            SCOPED_TRACE(static_cast<int>(shape) * 10 + static_cast<int>(detail));
            const ShapeMesh mesh = unitShape(shape, detail);
            const Vec3 size{1.8f, 0.7f, 4.2f}; // a vehicle body: uneven sides
            const float bevel = shape == MeshRenderer::Shape::rounded ? bevelRadius(size) : 0;
            int wrong = 0, flat = 0;
            for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
                const ShapeVertex& a = mesh.vertices[mesh.indices[t]];
                const ShapeVertex& b = mesh.vertices[mesh.indices[t + 1]];
                const ShapeVertex& c = mesh.vertices[mesh.indices[t + 2]];
                const Vec3 pa = placeVertex(a, size, bevel), pb = placeVertex(b, size, bevel),
                           pc = placeVertex(c, size, bevel);
                const Vec3 facing = cross(pb - pa, pc - pa);
                if (length(facing) < 1e-6f) {
                    ++flat; // a sphere's pole
                    continue;
                }
                if (dot(facing, a.normal + b.normal + c.normal) <= 0)
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_LT(flat, static_cast<int>(mesh.indices.size() / 3 / 5));
        }
}

TEST(ShapeMeshes, RoundedBoxKeepsItsBevelRadiusAtAnySize) {
    const ShapeMesh mesh = unitShape(MeshRenderer::Shape::rounded);
    const Vec3 size{2, 0.6f, 4};
    const float r = bevelRadius(size);
    EXPECT_GT(r, 0.05f);
    EXPECT_LE(r, 0.25f * 0.6f);
    // Every vertex lies exactly r from the shrunk box: the bevels are round, not stretched.
    const Vec3 inner = size * 0.5f - Vec3{r, r, r};
    for (const ShapeVertex& v : mesh.vertices) {
        const Vec3 p = placeVertex(v, size, r);
        const Vec3 nearest{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                           std::clamp(p.z, -inner.z, inner.z)};
        EXPECT_NEAR(length(p - nearest), r, 1e-4f);
    }
}

TEST(ShapeMeshes, WheelRimIsNotTheSameAllRoundSoItsSpinShows) {
    const ShapeMesh mesh = unitShape(MeshRenderer::Shape::cylinder);
    int spokes = 0, dish = 0;
    for (const ShapeVertex& v : mesh.vertices)
        if (v.own.a > 0 && v.normal.x > 0.99f && std::hypot(v.position.y, v.position.z) > 0.3f)
            (v.own.r > 0.6f ? spokes : dish)++;
    EXPECT_GT(spokes, 0);
    EXPECT_GT(dish, spokes);
}

// A coarser detail is chosen where `roundingError` times the rounding's size on screen stays under
// half a pixel, so the figure must bound how far the mesh's edges cut inside the round, and not
// overstate it by much either (or coarser meshes would wait needlessly long).
TEST(ShapeMeshes, EachDetailStraysFromItsRoundByItsRoundingError) {
    const Vec3 size{1.8f, 0.9f, 3.2f};
    const float bevel = bevelRadius(size);
    const Vec3 inner = size * 0.5f - Vec3{bevel, bevel, bevel};
    // How far inside the round a point lies, as a share of the rounding's radius; nothing for a
    // point that is not on the round part (a wheel's sides, a rounded box's flat faces).
    auto gap = [&](MeshRenderer::Shape shape, Vec3 p) -> std::optional<float> {
        switch (shape) {
        case MeshRenderer::Shape::sphere: return 1 - length(p) / 0.5f;
        case MeshRenderer::Shape::cylinder: return 1 - std::hypot(p.y, p.z) / 0.5f;
        case MeshRenderer::Shape::rounded: {
            const Vec3 nearest{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                               std::clamp(p.z, -inner.z, inner.z)};
            return 1 - length(p - nearest) / bevel;
        }
        case MeshRenderer::Shape::box: break;
        }
        return std::nullopt;
    };
    for (auto shape : {MeshRenderer::Shape::sphere, MeshRenderer::Shape::cylinder, MeshRenderer::Shape::rounded})
        for (auto detail : allDetails) {
            SCOPED_TRACE(static_cast<int>(shape) * 10 + static_cast<int>(detail));
            const ShapeMesh mesh = unitShape(shape, detail);
            const bool rounded = shape == MeshRenderer::Shape::rounded;
            auto place = [&](const ShapeVertex& v) {
                return placeVertex(v, rounded ? size : Vec3{1, 1, 1}, rounded ? bevel : 0);
            };
            // On the round: every vertex of a sphere or rounded box; a wheel's tread.
            auto onRound = [&](const ShapeVertex& v) {
                return shape != MeshRenderer::Shape::cylinder ||
                       (std::abs(v.normal.x) < 1e-4f && std::abs(*gap(shape, place(v))) < 1e-4f);
            };
            float widest = 0;
            for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
                for (int e = 0; e < 3; ++e) {
                    const ShapeVertex& a = mesh.vertices[mesh.indices[t + static_cast<std::size_t>(e)]];
                    const ShapeVertex& b = mesh.vertices[mesh.indices[t + static_cast<std::size_t>((e + 1) % 3)]];
                    if (!onRound(a) || !onRound(b))
                        continue;
                    const Vec3 pa = place(a), pb = place(b);
                    if (rounded && std::abs(*gap(shape, (pa + pb) * 0.5f)) > 0.5f)
                        continue; // across a flat face
                    widest = std::max(widest, *gap(shape, (pa + pb) * 0.5f));
                }
            const float error = roundingError(shape, detail);
            EXPECT_LE(widest, error);
            EXPECT_GE(widest, error * 0.95f);
        }
    EXPECT_EQ(roundingError(MeshRenderer::Shape::box, ShapeDetail::coarse), 0);
}

} // namespace
} // namespace wp
