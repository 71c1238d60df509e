// data/environments.json: the three arenas, one per mode, in mode order, with their ground,
// walls, props, ramps and death zones; and the footprint test the level checks use.
#include "content/levels/arena_props.h"
#include "content/levels/data_files.h"

#include <cmath>

namespace wp::content {
namespace {

// Turns the parsed environments into EnvironmentDef records: readEnvironments checks the count,
// and readEnvironment then builds each arena with the help of the small readers before it. An
// object's keys are checked before its members are read, and the first problem throws, so a partly
// read list is never returned. Positions in the data are pairs of x and z, held in a Vec2 whose y
// is the world's z. Solid pieces get a centre height that puts the ground's top, and the foot of
// walls and props, at y = 0.
constexpr float worldLimit = 1000; // metres from the origin

// The fallback colours for ground, wall and ramp entries without one of their own; props fall back
// to the colour of their kind.
struct Palette {
    Color ground, wall, ramp;
};

Color colorOr(const DataNode& n, const Color& otherwise) {
    const std::optional<DataNode> c = n.find("color");
    return c ? c->color() : otherwise;
}

Palette readPalette(const DataNode& n) {
    n.allowOnly({"ground", "wall", "ramp"});
    return {n.at("ground").color(), n.at("wall").color(), n.at("ramp").color()};
}

MeshRenderer::Surface readSurface(const DataNode& n) {
    const std::string name = n.text();
    if (name == "asphalt")
        return MeshRenderer::Surface::asphalt;
    if (name == "concrete")
        return MeshRenderer::Surface::concrete;
    if (name == "ice")
        return MeshRenderer::Surface::ice;
    n.fail("unknown ground surface \"" + name + "\" (known: asphalt, concrete, ice)");
}

// Walls and ramps may also be rock, metal or snow.
MeshRenderer::Surface readBuiltSurface(const DataNode& n) {
    const std::string name = n.text();
    if (name == "rock")
        return MeshRenderer::Surface::rock;
    if (name == "metal")
        return MeshRenderer::Surface::metal;
    if (name == "snow")
        return MeshRenderer::Surface::snow;
    // The shared names are tested here before handing over, so that an unknown name gets the
    // longer list below and not the three names readSurface would give.
    if (name == "concrete" || name == "asphalt" || name == "ice")
        return readSurface(n);
    n.fail("unknown surface \"" + name + "\" (known: asphalt, concrete, ice, rock, metal, snow)");
}

ArenaProp readProp(const DataNode& p) {
    p.allowOnly({"kind", "at", "size", "yaw", "color"});
    const std::string name = p.at("kind").text();
    const std::optional<ArenaProp::Kind> kind = arenaPropKind(name);
    if (!kind) {
        std::string known;
        // The list comes from the table of kinds, so a new row appears in the message without a
        // change here.
        for (const ArenaPropLook& k : arenaPropKinds())
            known += (known.empty() ? "" : ", ") + std::string(k.name);
        // Failing on the member, not on the prop, makes the path end in ".kind".
        p.at("kind").fail("unknown prop kind \"" + name + "\" (known: " + known + ")");
    }
    const ArenaPropLook& look = arenaPropLook(*kind);
    const Vec2 c = p.at("at").vec2(-worldLimit, worldLimit);
    const std::optional<DataNode> size = p.find("size");
    const Vec3 s = size ? size->vec3(0.1f, 100) : look.size;
    // A centre at half the height stands the prop on y = 0: a container 2.6 m tall is centred at
    // 1.3.
    return {*kind, {{c.x, s.y / 2, c.y}, s, p.real("yaw", -360, 360, 0), colorOr(p, look.color)}};
}

DeathZone::Kind readZoneKind(const DataNode& n) {
    const std::string kind = n.text();
    if (kind == "water")
        return DeathZone::Kind::water;
    if (kind == "pit")
        return DeathZone::Kind::pit;
    if (kind == "edge")
        return DeathZone::Kind::edge;
    n.fail("unknown death zone kind \"" + kind + "\" (known: water, pit, edge)");
}

EnvironmentDef readEnvironment(const DataNode& e) {
    e.allowOnly({"name", "gripScale", "sky", "fog", "surface", "wallSurface", "colors", "ground", "walls", "props",
                 "ramps", "deathZones"});
    EnvironmentDef env;
    env.name = e.at("name").text();
    env.gripScale = e.at("gripScale").real(0.1f, 2);
    env.sky = e.at("sky").color();
    env.fog = e.real("fog", 0, 5000, 0);
    // Both surfaces are optional; without the key the field keeps the concrete that EnvironmentDef
    // starts with.
    if (const std::optional<DataNode> surface = e.find("surface"))
        env.surface = readSurface(*surface);
    if (const std::optional<DataNode> surface = e.find("wallSurface"))
        env.wallSurface = readBuiltSurface(*surface);
    // Read ahead of the ground, walls and ramps, which fall back to it. All three colours are
    // required, even when every entry brings its own.
    const Palette palette = readPalette(e.at("colors"));

    for (const DataNode& g : e.at("ground").items()) {
        g.allowOnly({"center", "size", "color"});
        const Vec2 c = g.at("center").vec2(-worldLimit, worldLimit);
        const Vec2 s = g.at("size").vec2(1, 2 * worldLimit);
        // A slab 1 m thick centred at -0.5 has its top face at y = 0, where the walls and props
        // stand.
        env.ground.push_back({{c.x, -0.5f, c.y}, {s.x, 1, s.y}, 0, colorOr(g, palette.ground)});
    }
    // at() only ensures that the key is there; an empty array gets past it and is caught here.
    if (env.ground.empty())
        e.at("ground").fail("an environment needs ground");

    if (const std::optional<DataNode> walls = e.find("walls"))
        for (const DataNode& w : walls->items()) {
            w.allowOnly({"from", "to", "height", "thickness", "color"});
            const Vec2 from = w.at("from").vec2(-worldLimit, worldLimit);
            const Vec2 to = w.at("to").vec2(-worldLimit, worldLimit);
            const float height = w.real("height", 0.3f, 50, 2.5f);
            const float thickness = w.real("thickness", 0.2f, 20, 1);
            const float dx = to.x - from.x;
            const float dz = to.y - from.y;
            const float length = std::sqrt(dx * dx + dz * dz);
            // Two ends at the same point would leave dx and dz at 0 and the wall without a
            // direction.
            if (length < 0.5f)
                w.fail("a wall needs two ends at least 0.5 m apart");
            // The added thickness carries the wall half a thickness past each end, so two equally
            // thick walls meeting at a right angle fill their corner. From (0, 0) to (3, 4) at 1 m
            // thick, the centre is (1.5, 2), the length 6 and the yaw atan2(3, 4), about 36.9
            // degrees; the arguments are x then z because yaw 0 points along +z.
            env.walls.push_back({{(from.x + to.x) / 2, height / 2, (from.y + to.y) / 2},
                                 {thickness, height, length + thickness},
                                 std::atan2(dx, dz) * radToDeg,
                                 colorOr(w, palette.wall)});
        }

    if (const std::optional<DataNode> props = e.find("props"))
        for (const DataNode& p : props->items())
            env.props.push_back(readProp(p));

    if (const std::optional<DataNode> ramps = e.find("ramps"))
        for (const DataNode& r : ramps->items()) {
            r.allowOnly({"at", "width", "length", "height", "yaw", "color", "surface"});
            const std::optional<DataNode> surface = r.find("surface");
            // Designated initialisers must follow the order in which Ramp declares its fields.
            env.ramps.push_back({.at = r.at("at").vec2(-worldLimit, worldLimit),
                                 .width = r.at("width").real(1, 50),
                                 .length = r.at("length").real(2, 100),
                                 .height = r.at("height").real(0.1f, 20),
                                 .yaw = r.real("yaw", -360, 360, 0),
                                 .color = colorOr(r, palette.ramp),
                                 .surface = surface ? readBuiltSurface(*surface) : MeshRenderer::Surface::concrete});
        }

    if (const std::optional<DataNode> zones = e.find("deathZones"))
        for (const DataNode& z : zones->items()) {
            z.allowOnly({"kind", "center", "size"});
            // A zone is stored as its footprint only, without a height or a yaw, so its sides stay
            // parallel to the x and z axes.
            env.deathZones.push_back({readZoneKind(z.at("kind")), z.at("center").vec2(-worldLimit, worldLimit),
                                      z.at("size").vec2(1, 2 * worldLimit)});
        }
    return env;
}

} // namespace

bool footprintHolds(const Block& block, Vec2 p, float margin) {
    // Into the block's own axes: turn the offset back by its yaw.
    const float yaw = block.yaw * degToRad;
    const float dx = p.x - block.center.x;
    const float dz = p.y - block.center.z;
    // With yaw 90, a point 3 m along +x from the centre gives along = 3 and across = 0, so it is
    // measured against half the block's length, size.z.
    const float along = dx * std::sin(yaw) + dz * std::cos(yaw);
    const float across = dx * std::cos(yaw) - dz * std::sin(yaw);
    // A point exactly on the border counts as held. The margin widens the rectangle without
    // rounding it, so at a corner it reaches about 1.4 times the margin outwards.
    return std::abs(across) <= block.size.x / 2 + margin && std::abs(along) <= block.size.z / 2 + margin;
}

std::vector<EnvironmentDef> readEnvironments(const DataNode& root) {
    root.allowOnly({"environments"});
    const std::vector<DataNode> entries = root.at("environments").items();
    // Tested before any entry is read, so a wrong count is reported ahead of a mistake inside an
    // entry.
    if (entries.size() != environmentCount)
        root.at("environments")
            .fail("expected " + std::to_string(environmentCount) + " environments (one per mode), found " +
                  std::to_string(entries.size()));
    std::vector<EnvironmentDef> out;
    out.reserve(entries.size());
    for (const DataNode& e : entries)
        out.push_back(readEnvironment(e));
    return out;
}

} // namespace wp::content
