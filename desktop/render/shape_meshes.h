// Triangle meshes of the unit shapes a MeshRenderer draws (box, sphere, wheel along x, rounded
// box), with outward normals and triangles wound counter-clockwise seen from outside (right-handed
// sense). Display-free.
#pragma once

#include "platform/math.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wp {

// A vertex of a unit shape. Box, sphere and wheel span -0.5 .. 0.5 on every axis and are scaled
// by the shape's size. A rounded box's vertex sits at the corner `position` (each axis +-0.5) of
// the box shrunk by the bevel radius r, pushed out by r along `normal`:
//     local = position * (size - 2r) + normal * r
// so its bevels keep their radius whatever the box's size.
struct ShapeVertex {
    Vec3 position;
    Vec3 normal;
    Color own{0, 0, 0, 0}; // a colour of the mesh's own (a wheel's rim), mixed over the shape's by its alpha
};

struct ShapeMesh {
    std::vector<ShapeVertex> vertices;
    std::vector<std::uint16_t> indices; // triangles
};

// How finely a round shape is cut. The scene draws `full` where a shape covers many pixels and
// `medium` or `coarse` where the cut strays from the round by under half a pixel; the sun's depth
// always takes `coarse`, whose wheel is a plain drum. Every detail has its corners on the same
// round shape. A box is the same at every detail.
enum class ShapeDetail { full, medium, coarse };
inline constexpr std::size_t shapeDetails = 3;

[[nodiscard]] ShapeMesh unitShape(MeshRenderer::Shape shape, ShapeDetail detail = ShapeDetail::full);

// The largest gap between the mesh of `shape` at `detail` and the round it is cut from, as a
// share of the rounding's radius (a sphere's or wheel's radius, a rounded box's bevel); 0 for a box.
[[nodiscard]] float roundingError(MeshRenderer::Shape shape, ShapeDetail detail);

// Where a vertex of `shape` ends up for a shape of `size` and bevel radius r (0 unless rounded).
[[nodiscard]] Vec3 placeVertex(const ShapeVertex& v, Vec3 size, float bevel);

// The bevel radius a rounded box of `size` gets: rounder for bigger boxes, never more than a
// quarter of its thinnest side.
[[nodiscard]] float bevelRadius(Vec3 size);

} // namespace wp
