// An environment from its data: every piece a static collider with shapes, the holes with
// deadly trigger volumes below them, and one more volume under the whole arena for falls off
// its edges.
#include "content/scenes/gameplay/gameplay_world.h"

#include "content/scenes/gameplay/gameplay_props.h"
#include "content/scenes/gameplay/gameplay_shapes.h"
#include "gameplay/failure_reason.h"

#include <cmath>

namespace wp::content {
namespace {

constexpr float deathZoneDepth = 8;
constexpr Color water{0.1f, 0.35f, 0.65f, 0.7f};
constexpr Color pitFloor{0.08f, 0.06f, 0.05f, 1};

void addBlocks(Scene& s, GameObject& parent, const std::vector<Block>& blocks, const char* name,
               MeshRenderer::Surface surface, MapMarker::Kind onMap, bool solid = true) {
    for (const Block& b : blocks) {
        GameObject& o = solid ? solidBox(s, name, &parent, b.center, b.size, b.color, b.yaw)
                              : box(s, name, &parent, b.center, b.size, b.color, b.yaw);
        o.getComponent<MeshRenderer>()->surface = surface;
        if (solid)
            o.addComponent<MapMarker>().kind = onMap;
    }
}

// A ramp is a box tilted about its width, sunk so that its top face runs from the ground at its
// back edge up to `height` at its front edge.
void addRamp(Scene& s, GameObject& parent, const Ramp& r, bool solid = true) {
    constexpr float thickness = 0.4f;
    const float slope = std::atan2(r.height, r.length);
    const float surface = std::sqrt(r.length * r.length + r.height * r.height);
    // The middle of the top face, then half the thickness down along the face's normal.
    const Vec3 normal{0, std::cos(slope), -std::sin(slope)};
    const Vec3 local = Vec3{0, r.height / 2, 0} - normal * (thickness / 2);
    GameObject& o = s.create("Ramp", &parent);
    const Quat yaw = Quat::euler({0, r.yaw, 0});
    o.setLocalPosition(Vec3{r.at.x, 0, r.at.y} + yaw * local);
    o.setLocalRotation(yaw * Quat::euler({-slope * radToDeg, 0, 0}));
    const Vec3 size{r.width, thickness, surface};
    MeshRenderer& mesh = o.addComponent<MeshRenderer>();
    mesh.size = size;
    mesh.color = r.color;
    mesh.surface = r.surface;
    if (solid)
        o.addComponent<BoxCollider>().size = size;
}

void addDeathZone(Scene& s, GameObject& parent, const DeathZone& z) {
    const float middle = deathZoneTop - deathZoneDepth / 2;
    const std::string name = z.kind == DeathZone::Kind::water ? std::string(waterDeathZone) : "DeathZone";
    triggerBox(s, name, &parent, {z.center.x, middle, z.center.y}, {z.size.x, deathZoneDepth, z.size.y},
               "DeathCollider");
    if (z.kind == DeathZone::Kind::water)
        box(s, "Water", &parent, {z.center.x, -0.7f, z.center.y}, {z.size.x, 0.1f, z.size.y}, water)
            .getComponent<MeshRenderer>()
            ->surface = MeshRenderer::Surface::water;
    else if (z.kind == DeathZone::Kind::pit)
        box(s, "PitFloor", &parent, {z.center.x, deathZoneTop - deathZoneDepth, z.center.y}, {z.size.x, 0.2f, z.size.y},
            pitFloor);
}

} // namespace

GameObject& buildEnvironment(Scene& s, const EnvironmentDef& def) {
    GameObject& root = s.create("Env " + def.name);
    GroundSurface& surface = root.addComponent<GroundSurface>();
    surface.gripScale = def.gripScale;
    surface.sky = def.sky;
    surface.fog = def.fog;
    addBlocks(s, root, def.ground, "Ground", def.surface, MapMarker::Kind::ground);
    addBlocks(s, root, def.walls, "Wall", def.wallSurface, MapMarker::Kind::wall);
    for (const ArenaProp& p : def.props)
        buildArenaProp(s, root, p, true);
    for (const Ramp& r : def.ramps)
        addRamp(s, root, r);
    for (const DeathZone& z : def.deathZones)
        addDeathZone(s, root, z);
    // Whatever leaves the arena falls into this, far below everything else.
    triggerBox(s, "Abyss", &root, {0, -40, 0}, {4000, 20, 4000}, "DeathCollider");
    root.setActive(false);
    return root;
}

GameObject& buildScenery(Scene& s, const EnvironmentDef& def, Vec3 at) {
    GameObject& root = s.create("Scenery " + def.name);
    root.setLocalPosition(at);
    addBlocks(s, root, def.ground, "Ground", def.surface, MapMarker::Kind::ground, false);
    addBlocks(s, root, def.walls, "Wall", def.wallSurface, MapMarker::Kind::wall, false);
    for (const ArenaProp& p : def.props)
        buildArenaProp(s, root, p, false);
    for (const Ramp& r : def.ramps)
        addRamp(s, root, r, false);
    for (const DeathZone& z : def.deathZones)
        if (z.kind == DeathZone::Kind::water)
            box(s, "Water", &root, {z.center.x, -0.7f, z.center.y}, {z.size.x, 0.1f, z.size.y}, water)
                .getComponent<MeshRenderer>()
                ->surface = MeshRenderer::Surface::water;
    return root;
}

} // namespace wp::content
