// The unit shapes: inside the unit cube, reaching its faces, with outward unit normals, triangles
// wound counter-clockwise seen from outside (what back-face culling keeps), and indices that stay
// inside the vertex list; rounded boxes keep their bevel at any size.
#include "desktop/render/shape_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

constexpr MeshRenderer::Shape allShapes[] = {MeshRenderer::Shape::box, MeshRenderer::Shape::sphere,
                                             MeshRenderer::Shape::cylinder, MeshRenderer::Shape::rounded};

TEST(ShapeMeshes, UnitShapesFillTheUnitCubeWithOutwardNormals) {
    for (auto shape : allShapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        const ShapeMesh mesh = unitShape(shape);
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
        for (const ShapeVertex& v : mesh.vertices) {
            const Vec3 p = placeVertex(v, {1, 1, 1}, shape == MeshRenderer::Shape::rounded ? 0.1f : 0);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            EXPECT_NEAR(length(v.normal), 1, 1e-4f);
        }
        const float sides = 0.01f; // round shapes are polygons
        for (float c : {lo.x, lo.y, lo.z})
            EXPECT_NEAR(c, -0.5f, sides);
        for (float c : {hi.x, hi.y, hi.z})
            EXPECT_NEAR(c, 0.5f, sides);
        for (std::uint16_t i : mesh.indices)
            EXPECT_LT(i, mesh.vertices.size());
    }
}

TEST(ShapeMeshes, TrianglesFaceTheWayTheirNormalsPoint) {
    for (auto shape : allShapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        const ShapeMesh mesh = unitShape(shape);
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

} // namespace
} // namespace wp
