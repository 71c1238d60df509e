// Gathering, culling, sorting and batching the live shapes of the scene.
#include "desktop/render/scene_shapes.h"

#include "desktop/render/shape_meshes.h"
#include "platform/engine.h"
#include "platform/game_object.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace wp {
namespace {

struct Gathered {
    ShapeInstance instance;
    MeshRenderer::Shape shape;
    ShapeDetail detail;
    MeshRenderer::Surface surface;
    bool mirrored;
    bool backdrop; // ground and other large shapes, drawn after the rest of the opaque ones
    float depth;   // distance from the eye
};

// Shapes this big (the sphere round them, metres) cover much of the picture behind the others:
// drawn last, the pixels that smaller shapes hide fail the depth test before they are shaded.
constexpr float backdropRadius = 12;

Vec3 shapeSize(const MeshRenderer& m) {
    switch (m.shape) {
    case MeshRenderer::Shape::sphere: return {m.size.x, m.size.x, m.size.x};
    case MeshRenderer::Shape::cylinder: return {m.size.x, m.size.y, m.size.y};
    case MeshRenderer::Shape::box:
    case MeshRenderer::Shape::rounded: break;
    }
    return m.size;
}

// Batches runs of equal keys (the list is already in draw order).
ShapeList batch(std::vector<Gathered>& shapes) {
    ShapeList list;
    list.instances.reserve(shapes.size());
    for (const Gathered& g : shapes) {
        ShapeBatch* last = list.batches.empty() ? nullptr : &list.batches.back();
        if (!last || last->shape != g.shape || last->detail != g.detail || last->surface != g.surface ||
            last->mirrored != g.mirrored)
            list.batches.push_back({g.shape, g.detail, g.surface, g.mirrored, list.instances.size(), 0});
        ++list.batches.back().count;
        list.instances.push_back(g.instance);
    }
    return list;
}

auto key(const Gathered& g) { return std::tuple(g.backdrop, g.shape, g.detail, g.surface, g.mirrored); }

// The radius of a shape's rounding: a sphere's, a wheel's, a rounded box's bevel.
float roundingOf(MeshRenderer::Shape shape, Vec3 size, float bevel) {
    switch (shape) {
    case MeshRenderer::Shape::sphere: return size.x / 2;
    case MeshRenderer::Shape::cylinder: return std::max(size.y, size.z) / 2;
    case MeshRenderer::Shape::rounded: return bevel;
    case MeshRenderer::Shape::box: break;
    }
    return 0;
}

// Whether the sphere at `centre` of `radius` reaches into the shadow map's square across the
// sunlight (its depth is not bounded: everything along the sunlight is drawn into it).
bool reachesShadowMap(const ShapeQuery& q, Vec3 centre, float radius) {
    const Vec3 along = normalized(-q.towardsSun);
    const Vec3 side = normalized(cross(Vec3{0, 1, 0}, along));
    const Vec3 up = cross(along, side);
    const Vec3 d = centre - q.shadowFocus;
    const float half = q.shadowReach / 2 + radius;
    return std::abs(dot(d, side)) < half && std::abs(dot(d, up)) < half;
}

} // namespace

ShapeDetail detailFor(MeshRenderer::Shape shape, float rounding, float distance, float focalPixels) {
    constexpr float halfPixel = 0.5f;
    if (shape == MeshRenderer::Shape::box || focalPixels <= 0 || distance <= 0)
        return ShapeDetail::full;                           // a box is one mesh: its instances keep batching together
    const float pixels = rounding * focalPixels / distance; // the rounding's radius on screen
    const ShapeDetail coarsest = shape == MeshRenderer::Shape::cylinder ? ShapeDetail::medium : ShapeDetail::coarse;
    for (ShapeDetail d = coarsest; d != ShapeDetail::full; d = static_cast<ShapeDetail>(static_cast<int>(d) - 1))
        if (roundingError(shape, d) * pixels < halfPixel)
            return d;
    return ShapeDetail::full;
}

SceneShapes collectShapes(const Engine& engine, const ShapeQuery& query) {
    const ViewVolume view = viewVolume(query.viewProjection);
    std::vector<Gathered> opaque, seeThrough, faded, casters;
    engine.forEachLive<MeshRenderer>([&](const MeshRenderer& live) {
        const MeshRenderer* mesh = &live;
        const GameObject& object = mesh->gameObject();
        const Color color{mesh->color.r, mesh->color.g, mesh->color.b,
                          mesh->color.a * std::clamp(mesh->fade, 0.0f, 1.0f)};
        if (color.a <= 0)
            return;
        const Mat4 m = shownMatrix(object) * translation(mesh->offset);
        const Vec3 size = shapeSize(*mesh);
        // World-space half extents of the shape's box, and the sphere round it.
        Vec3 half;
        for (int r = 0; r < 3; ++r) {
            const float e =
                std::abs(m.at(r, 0)) * size.x + std::abs(m.at(r, 1)) * size.y + std::abs(m.at(r, 2)) * size.z;
            (r == 0 ? half.x : r == 1 ? half.y : half.z) = e / 2;
        }
        const float radius = length(half);
        const Vec3 centre{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
        const float depth = length(centre - query.eye);
        const float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                          m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                          m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
        const float bevel = mesh->shape == MeshRenderer::Shape::rounded ? bevelRadius(size) : 0;
        const float scale = std::cbrt(std::abs(det)); // the object's own scale, for the rounding's size
        const ShapeDetail detail =
            detailFor(mesh->shape, roundingOf(mesh->shape, size, bevel) * scale, depth - radius, query.focalPixels);
        Gathered g{{{m.at(0, 0), m.at(0, 1), m.at(0, 2), m.at(0, 3)},
                    {m.at(1, 0), m.at(1, 1), m.at(1, 2), m.at(1, 3)},
                    {m.at(2, 0), m.at(2, 1), m.at(2, 2), m.at(2, 3)},
                    color,
                    {size.x, size.y, size.z, bevel}},
                   mesh->shape,
                   detail,
                   mesh->surface,
                   det<0, radius>
                       backdropRadius,
                   depth};
        const bool solid = color.a >= 1;
        if (solid && query.shadowReach > 0 && centre.y + half.y > 0.06f) {
            const float dx = centre.x - query.shadowFocus.x, dz = centre.z - query.shadowFocus.z;
            if (std::sqrt(dx * dx + dz * dz) < query.shadowReach * 0.75f + radius &&
                reachesShadowMap(query, centre, radius)) {
                casters.push_back(g);
                if (mesh->shape != MeshRenderer::Shape::box) // the sun's texels are coarser than the cut
                    casters.back().detail = ShapeDetail::coarse;
            }
        }
        if (depth - radius > query.drawDistance || !view.sees(centre, radius))
            return;
        (solid ? opaque : mesh->fade < 1 ? faded : seeThrough).push_back(g);
    });
    // Batches by key (the backdrop last), each near to far, so that hidden pixels are rejected
    // before they are shaded.
    auto byKey = [](const Gathered& a, const Gathered& b) {
        return std::tuple(key(a), a.depth) < std::tuple(key(b), b.depth);
    };
    std::sort(opaque.begin(), opaque.end(), byKey);
    std::sort(faded.begin(), faded.end(), byKey);
    std::sort(casters.begin(), casters.end(), byKey);
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [](const Gathered& a, const Gathered& b) { return a.depth > b.depth; });
    return {batch(opaque), batch(seeThrough), batch(faded), batch(casters)};
}

} // namespace wp
