// Each prop kind's shapes, in the prop's own space: its object stands at the middle of its box,
// turned by its yaw, so y = -height / 2 is the ground.
#include "content/scenes/gameplay/gameplay_props.h"

#include "content/levels/arena_props.h"
#include "content/scenes/gameplay/gameplay_shapes.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>

namespace wp::content {
namespace {

using Surface = MeshRenderer::Surface;
using Shape = MeshRenderer::Shape;

GameObject& part(Scene& s, GameObject& prop, Shape kind, Vec3 at, Vec3 size, Color color, Surface surface,
                 float yaw = 0) {
    GameObject& o = shape(s, "Part", &prop, kind, at, size, color, yaw);
    o.getComponent<MeshRenderer>()->surface = surface;
    return o;
}

// A sphere stretched to `size` (its MeshRenderer draws a unit sphere, the object scales it).
GameObject& lump(Scene& s, GameObject& prop, Vec3 at, Vec3 size, Color color, Surface surface) {
    GameObject& o = part(s, prop, Shape::sphere, at, {1, 1, 1}, color, surface);
    o.setLocalScale(size);
    return o;
}

// The prop's object draws its whole box.
void fill(GameObject& prop, Shape kind, Vec3 size, Color color, Surface surface) {
    MeshRenderer& mesh = prop.addComponent<MeshRenderer>();
    mesh.shape = kind;
    mesh.size = size;
    mesh.color = color;
    mesh.surface = surface;
}

// A steady variation for the i-th piece of a prop, 0..1.
float jitter(int i) { return 0.5f + 0.5f * std::sin(static_cast<float>(i) * 2.39996f + 0.7f); }

// How many pieces of about `unit` metres fit along `metres`, at least one.
int piecesAlong(float metres, float unit) { return std::max(1, static_cast<int>(std::lround(metres / unit))); }

void container(Scene& s, GameObject& o, Vec3 size, Color c) {
    fill(o, Shape::box, size, c, Surface::metal);
    // Side by side and stacked, each container in a colour of its own over the first one's box,
    // with doors at one end and a closed end opposite.
    constexpr Color others[] = {
        {0.2f, 0.4f, 0.72f, 1}, {0.25f, 0.58f, 0.3f, 1}, {0.86f, 0.56f, 0.16f, 1}, {0.75f, 0.25f, 0.2f, 1}};
    const int columns = piecesAlong(size.x, 2.5f), levels = piecesAlong(size.y, 2.6f);
    const float width = size.x / static_cast<float>(columns), height = size.y / static_cast<float>(levels);
    for (int level = 0; level < levels; ++level)
        for (int column = 0; column < columns; ++column) {
            const Vec3 middle{-size.x / 2 + (static_cast<float>(column) + 0.5f) * width,
                              -size.y / 2 + (static_cast<float>(level) + 0.5f) * height, 0};
            const int i = level * columns + column;
            const Color own = i == 0 ? c : others[static_cast<std::size_t>(i + column) % 4];
            if (i > 0)
                part(s, o, Shape::box, middle, {width - 0.08f, height - 0.06f, size.z + 0.02f}, own, Surface::metal);
            for (const float side : {-1.0f, 1.0f})
                part(s, o, Shape::box, middle + Vec3{side * width / 6, 0, size.z / 2 + 0.07f},
                     {0.07f, height * 0.9f, 0.05f}, shade(own, 1.25f), Surface::plain);
        }
    for (const float end : {-1.0f, 1.0f})
        part(s, o, Shape::box, {0, 0, end * size.z / 2}, {size.x + 0.06f, size.y + 0.02f, 0.1f}, shade(c, 0.55f),
             Surface::metal);
}

void crate(Scene& s, GameObject& o, Vec3 size, Color c) {
    // A stack of crates of about 1.4 m: their wood over the whole box, battens up every edge
    // between them and bands round each layer.
    fill(o, Shape::box, size, c, Surface::wood);
    const Color batten = shade(c, 0.68f);
    const int across = piecesAlong(size.x, 1.4f), along = piecesAlong(size.z, 1.4f), layers = piecesAlong(size.y, 1.4f);
    for (int i = 0; i <= across; ++i) {
        const float x = std::clamp(-size.x / 2 + size.x * static_cast<float>(i) / static_cast<float>(across),
                                   -size.x / 2 + 0.05f, size.x / 2 - 0.05f);
        for (const float z : {-1.0f, 1.0f})
            part(s, o, Shape::box, {x, 0, z * (size.z / 2 - 0.05f)}, {0.14f, size.y + 0.02f, 0.14f}, batten,
                 Surface::wood);
    }
    for (int i = 1; i < along; ++i) {
        const float z = -size.z / 2 + size.z * static_cast<float>(i) / static_cast<float>(along);
        for (const float x : {-1.0f, 1.0f})
            part(s, o, Shape::box, {x * (size.x / 2 - 0.05f), 0, z}, {0.14f, size.y + 0.02f, 0.14f}, batten,
                 Surface::wood);
    }
    for (int i = 0; i < layers; ++i)
        part(s, o, Shape::box,
             {0, -size.y / 2 + (static_cast<float>(i) + 0.5f) * size.y / static_cast<float>(layers), 0},
             {size.x + 0.04f, 0.14f, size.z + 0.04f}, batten, Surface::wood);
}

void bollard(Scene& s, GameObject& o, Vec3 size, Color c) {
    // An iron post with a rounded head and a foot ring; cylinders lie along x, so stand them up.
    const float post = size.y * 0.82f;
    part(s, o, Shape::cylinder, {0, -size.y / 2 + post / 2, 0}, {post, size.x * 0.78f, 1}, c, Surface::metal)
        .setLocalRotation(Quat::euler({0, 0, 90}));
    part(s, o, Shape::cylinder, {0, -size.y / 2 + 0.05f, 0}, {0.1f, size.x, 1}, shade(c, 0.8f), Surface::metal)
        .setLocalRotation(Quat::euler({0, 0, 90}));
    part(s, o, Shape::sphere, {0, -size.y / 2 + post, 0}, {size.x * 0.95f, 1, 1}, c, Surface::metal);
}

void crane(Scene& s, GameObject& o, Vec3 size, Color c, bool solid) {
    // Legs at the corners on two sill beams (what it collides with), wheels under their ends.
    const float dx = size.x / 2 - craneLeg / 2, dz = size.z / 2 - craneLeg / 2;
    const float ground = -size.y / 2;
    for (const float x : {-dx, dx}) {
        GameObject& sill = part(s, o, Shape::box, {x, ground + craneSill / 2, 0}, {craneLeg, craneSill, size.z},
                                shade(c, 0.8f), Surface::metal);
        sill.name = "Sill";
        if (solid) {
            sill.addComponent<BoxCollider>().size = {craneLeg, craneSill, size.z};
            sill.addComponent<MapMarker>().kind = MapMarker::Kind::wall;
        }
        for (const float z : {-dz, dz}) {
            part(s, o, Shape::box, {x, 0, z}, {craneLeg * 0.8f, size.y, craneLeg * 0.8f}, c, Surface::metal);
            part(s, o, Shape::cylinder, {x, ground + 0.3f, z - 0.5f * (z > 0 ? 1.0f : -1.0f)},
                 {craneLeg + 0.1f, 0.6f, 1}, {0.15f, 0.15f, 0.16f, 1}, Surface::metal);
        }
    }
    const float top = size.y / 2;
    for (const float z : {-dz, dz})
        part(s, o, Shape::box, {0, top - 0.5f, z}, {size.x, 1, 0.9f}, c, Surface::metal);
    for (const float x : {-dx, dx}) {
        part(s, o, Shape::box, {x, top - 0.5f, 0}, {0.9f, 1, size.z}, c, Surface::metal);
        part(s, o, Shape::box, {x, -top + 3.2f, 0}, {0.45f, 0.45f, size.z}, shade(c, 0.85f), Surface::metal);
    }
    // The boom reaches out past the legs over the quay's edge, with the cab under it and a hook.
    const float reach = size.z + 12;
    part(s, o, Shape::box, {0, top + 0.5f, reach / 2 - size.z / 2 - 2}, {1.3f, 1, reach}, shade(c, 0.9f),
         Surface::metal);
    part(s, o, Shape::box, {0, top - 1.7f, size.z / 2 - 1.5f}, {2.2f, 1.8f, 2.4f}, {0.32f, 0.36f, 0.42f, 1},
         Surface::metal);
    const float hookAt = size.z / 2 + 6;
    part(s, o, Shape::box, {0, top - 2.5f, hookAt}, {0.06f, 6, 0.06f}, {0.15f, 0.15f, 0.16f, 1}, Surface::plain);
    part(s, o, Shape::box, {0, top - 5.7f, hookAt}, {0.6f, 0.5f, 0.6f}, {0.2f, 0.2f, 0.22f, 1}, Surface::metal);
}

void boulder(Scene& s, GameObject& o, Vec3 size, Color c) {
    // A core for the map's footprint, hidden inside the big lump, and two smaller lumps that
    // break its outline.
    fill(o, Shape::box, {size.x * 0.56f, size.y * 0.5f, size.z * 0.56f}, c, Surface::rock);
    o.getComponent<MeshRenderer>()->offset = {0, -size.y * 0.2f, 0};
    lump(s, o, {0, -size.y * 0.3f, 0}, {size.x * 0.98f, size.y * 1.6f, size.z * 0.98f}, shade(c, 1.08f), Surface::rock);
    lump(s, o, {size.x * 0.2f, -size.y * 0.05f, -size.z * 0.16f}, {size.x * 0.55f, size.y * 0.9f, size.z * 0.55f},
         shade(c, 0.94f), Surface::rock);
    lump(s, o, {-size.x * 0.22f, -size.y * 0.3f, size.z * 0.24f}, {size.x * 0.5f, size.y * 0.8f, size.z * 0.45f},
         shade(c, 1.0f), Surface::rock);
}

// A ridge along z: a low core for the map's footprint, hidden under half-buried lumps of uneven
// heights (`rough`: 0 all alike, 1 from two thirds to full height).
void ridge(Scene& s, GameObject& o, Vec3 size, Color c, Surface surface, float lumpLength, float rough) {
    fill(o, Shape::box, {size.x * 0.5f, size.y * 0.45f, size.z * 0.94f}, c, surface);
    o.getComponent<MeshRenderer>()->offset = {0, -size.y * 0.275f, 0};
    const int lumps = std::max(2, static_cast<int>(std::lround(size.z / lumpLength)));
    const float step = size.z / static_cast<float>(lumps);
    for (int i = 0; i < lumps; ++i) {
        const float j = jitter(i);
        const float height = 1 - rough * (1 - j) / 3;
        lump(s, o,
             {(j - 0.5f) * size.x * 0.1f * rough, -size.y / 2, -size.z / 2 + (static_cast<float>(i) + 0.5f) * step},
             {size.x * (0.95f + 0.1f * j), size.y * 2 * height, step * 1.5f},
             shade(c, 1 - rough * 0.12f + rough * 0.24f * j), surface);
    }
}

void iceBlock(Scene& s, GameObject& o, Vec3 size, Color c) {
    fill(o, Shape::box, {size.x, size.y * 0.65f, size.z}, c, Surface::ice);
    o.getComponent<MeshRenderer>()->offset = {0, -size.y * 0.175f, 0};
    part(s, o, Shape::box, {size.x * 0.12f, size.y * 0.325f, -size.z * 0.08f},
         {size.x * 0.6f, size.y * 0.35f, size.z * 0.55f}, shade(c, 1.06f), Surface::ice, 17);
    part(s, o, Shape::box, {0, size.y * 0.15f + 0.02f, 0}, {size.x * 0.94f, 0.05f, size.z * 0.94f},
         {0.95f, 0.97f, 1, 1}, Surface::snow);
}

void railing(Scene& s, GameObject& o, Vec3 size, Color c) {
    const int posts = std::max(2, static_cast<int>(std::lround(size.z / 2)) + 1);
    const float span = size.z - 0.1f;
    for (int i = 0; i < posts; ++i)
        part(s, o, Shape::box, {0, 0, -span / 2 + span * static_cast<float>(i) / static_cast<float>(posts - 1)},
             {0.1f, size.y, 0.1f}, c, Surface::metal);
    part(s, o, Shape::box, {0, size.y / 2 - 0.05f, 0}, {std::min(size.x, 0.14f), 0.1f, size.z}, shade(c, 1.2f),
         Surface::metal);
    part(s, o, Shape::box, {0, 0, 0}, {0.08f, 0.08f, size.z}, c, Surface::metal);
}

} // namespace

const char* arenaPropObjectName(ArenaProp::Kind kind) {
    switch (kind) {
    case ArenaProp::Kind::container: return "Container";
    case ArenaProp::Kind::crate: return "Crate";
    case ArenaProp::Kind::bollard: return "Bollard";
    case ArenaProp::Kind::crane: return "Crane";
    case ArenaProp::Kind::boulder: return "Boulder";
    case ArenaProp::Kind::rockWall: return "RockWall";
    case ArenaProp::Kind::iceBlock: return "IceBlock";
    case ArenaProp::Kind::snowBank: return "SnowBank";
    case ArenaProp::Kind::railing: return "Railing";
    }
    return "Prop";
}

GameObject& buildArenaProp(Scene& s, GameObject& parent, const ArenaProp& prop, bool solid) {
    const Block& b = prop.block;
    GameObject& o = s.create(arenaPropObjectName(prop.kind), &parent);
    o.setLocalPosition(b.center);
    o.setLocalRotation(Quat::euler({0, b.yaw, 0}));
    switch (prop.kind) {
    case ArenaProp::Kind::container: container(s, o, b.size, b.color); break;
    case ArenaProp::Kind::crate: crate(s, o, b.size, b.color); break;
    case ArenaProp::Kind::bollard: bollard(s, o, b.size, b.color); break;
    case ArenaProp::Kind::crane: crane(s, o, b.size, b.color, solid); break;
    case ArenaProp::Kind::boulder: boulder(s, o, b.size, b.color); break;
    case ArenaProp::Kind::rockWall: ridge(s, o, b.size, b.color, Surface::rock, 3.5f, 1); break;
    case ArenaProp::Kind::iceBlock: iceBlock(s, o, b.size, b.color); break;
    case ArenaProp::Kind::snowBank: ridge(s, o, b.size, b.color, Surface::snow, 2.5f, 0.3f); break;
    case ArenaProp::Kind::railing: railing(s, o, b.size, b.color); break;
    }
    if (solid && prop.kind != ArenaProp::Kind::crane) {
        o.addComponent<BoxCollider>().size = b.size;
        // The map draws the object's MeshRenderer footprint: the kinds that fill their box.
        if (o.getComponent<MeshRenderer>())
            o.addComponent<MapMarker>().kind = MapMarker::Kind::wall;
    }
    return o;
}

} // namespace wp::content
