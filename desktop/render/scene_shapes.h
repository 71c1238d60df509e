// What the 3D pass draws this frame, gathered from the scene graph: every live MeshRenderer as an
// instance (its shown matrix, colour, size), left out when it is beyond the draw distance or
// outside the view, grouped into batches that one instanced draw each can show. Display-free.
#pragma once

#include "desktop/render/shape_meshes.h"
#include "desktop/render/view_math.h"
#include "platform/render.h"

#include <cstddef>
#include <vector>

namespace wp {

class Engine;

// One shape as the GPU reads it (std430-like, 80 bytes).
struct ShapeInstance {
    Vec4 row0, row1, row2; // the top three rows of its local-to-world matrix (shape offset included)
    Color color;
    Vec4 size; // x, y, z: the shape's size in metres; w: its bevel radius
};

// Instances that share a mesh (a shape at a detail), a surface and a winding, drawn with one
// instanced draw.
struct ShapeBatch {
    MeshRenderer::Shape shape = MeshRenderer::Shape::box;
    ShapeDetail detail = ShapeDetail::full;
    MeshRenderer::Surface surface = MeshRenderer::Surface::plain;
    bool mirrored = false; // a negative scale turns its triangles' winding round
    std::size_t first = 0, count = 0;
};

struct ShapeList {
    std::vector<ShapeInstance> instances;
    std::vector<ShapeBatch> batches;
};

struct SceneShapes {
    ShapeList opaque;     // batched by mesh, surface and winding
    ShapeList seeThrough; // back to front from the eye; neighbours batch when they can
    ShapeList faded;      // shapes a camera fades (`MeshRenderer::fade` under 1), batched like opaque
    ShapeList casters;    // opaque shapes near `shadowFocus` that stand above the ground, coarse
};

// The way the sun's light comes from (not unit length): shading, the sky and the shadow map.
inline constexpr Vec3 towardsTheSun{0.42f, 0.8f, 0.3f};

struct ShapeQuery {
    Mat4 viewProjection;
    Vec3 eye;
    float drawDistance = 1000;
    float shadowReach = 0; // 0: no casters
    Vec3 shadowFocus;
    // The shadow map spans shadowReach across the sunlight round shadowFocus, seen from this way.
    Vec3 towardsSun = towardsTheSun;
    // The view's focal length in pixels (half the target's height over the tangent of half the
    // field of view): round shapes far enough to stray under half a pixel are drawn coarser.
    // 0: every shape at full detail.
    float focalPixels = 0;
};

// The coarsest detail of `shape` (rounding radius `rounding` metres, `distance` metres away at
// the nearest) whose cut strays from the round by under half a pixel; wheels keep their rims.
[[nodiscard]] ShapeDetail detailFor(MeshRenderer::Shape shape, float rounding, float distance, float focalPixels);

[[nodiscard]] SceneShapes collectShapes(const Engine& engine, const ShapeQuery& query);

} // namespace wp
