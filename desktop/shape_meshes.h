// Triangle meshes of the unit shapes a MeshRenderer draws (box, sphere, cylinder along x), each
// spanning -0.5 .. 0.5 on every axis, with outward normals. Display-free.
#pragma once

#include "platform/math.h"
#include "platform/render.h"

#include <cstdint>
#include <vector>

namespace wp {

struct ShapeVertex {
    Vec3 position;
    Vec3 normal;
};

struct ShapeMesh {
    std::vector<ShapeVertex> vertices;
    std::vector<std::uint16_t> indices; // triangles
};

[[nodiscard]] ShapeMesh unitShape(MeshRenderer::Shape shape);

} // namespace wp
