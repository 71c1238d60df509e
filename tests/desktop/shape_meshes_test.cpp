// The unit shapes: inside the unit cube, reaching its faces, with outward unit normals and
// indices that stay inside the vertex list.
#include "desktop/shape_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

TEST(ShapeMeshes, UnitShapesFillTheUnitCubeWithOutwardNormals) {
    for (auto shape : {MeshRenderer::Shape::box, MeshRenderer::Shape::sphere, MeshRenderer::Shape::cylinder}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const ShapeMesh mesh = unitShape(shape);
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
        for (const ShapeVertex& v : mesh.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
            EXPECT_NEAR(length(v.normal), 1, 1e-4f);
            EXPECT_GE(dot(v.position, v.normal), -1e-4f); // points away from the centre
        }
        for (float c : {lo.x, lo.y, lo.z})
            EXPECT_NEAR(c, -0.5f, 1e-4f);
        for (float c : {hi.x, hi.y, hi.z})
            EXPECT_NEAR(c, 0.5f, 1e-4f);
        for (std::uint16_t i : mesh.indices)
            EXPECT_LT(i, mesh.vertices.size());
    }
}

} // namespace
} // namespace wp
