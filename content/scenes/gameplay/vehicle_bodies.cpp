// The bodies of the seven vehicle styles, built from boxes, rounded boxes and wheels: a lower
// body cut round the wheels (arches, dark wells, flares), an upper body to the belt line, then
// each style's cabin, bed, cockpit or armour, and the parts damage shows or takes off.
//
// [SECTION] Parts
// [SECTION] Shared body
// [SECTION] Player styles
// [SECTION] Enemy styles
// [SECTION] Damage
#include "content/scenes/gameplay/vehicle_bodies.h"

#include "content/scenes/gameplay/gameplay_shapes.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>

namespace wp::content {
namespace {

constexpr Color glass{0.16f, 0.24f, 0.32f, 1};
constexpr Color trim{0.09f, 0.09f, 0.1f, 1};
constexpr Color well{0.04f, 0.04f, 0.045f, 1};
constexpr Color chrome{0.72f, 0.74f, 0.77f, 1};
constexpr Color headlight{1, 0.96f, 0.78f, 1};
constexpr Color taillight{0.85f, 0.06f, 0.05f, 1};
constexpr Color enemyEye{1, 0.3f, 0.05f, 1};
constexpr Color plate{0.92f, 0.92f, 0.88f, 1};
constexpr Color seat{0.16f, 0.13f, 0.12f, 1};
constexpr Color armour{0.34f, 0.33f, 0.31f, 1};
constexpr Color bareMetal{0.42f, 0.4f, 0.38f, 1};
constexpr Color engineBay{0.07f, 0.07f, 0.07f, 1};

constexpr auto boxShape = MeshRenderer::Shape::box;
constexpr auto roundShape = MeshRenderer::Shape::rounded;

// [SECTION] Parts

// Everything one body is built with: where it goes, its paint and its frame.
struct Kit {
    Scene& s;
    GameObject& parent;
    Color paint;
    const BodyFrame& f;
    float belt = 0;     // the drawn belt line: never so low that the arches reach it
    float archTop = 0;  // top of the wheel openings
    float archHalf = 0; // half the length of a wheel opening

    // A shape under `under` (the body when null), turned by Euler degrees.
    GameObject& part(const char* name, MeshRenderer::Shape kind, Vec3 at, Vec3 size, Color color, Vec3 turn = {},
                     GameObject* under = nullptr) const {
        GameObject& o = shape(s, name, under ? under : &parent, kind, at, size, color);
        o.setLocalRotation(Quat::euler(turn));
        return o;
    }
    GameObject& box(const char* name, Vec3 at, Vec3 size, Color color, Vec3 turn = {},
                    GameObject* under = nullptr) const {
        return part(name, boxShape, at, size, color, turn, under);
    }
    GameObject& round(const char* name, Vec3 at, Vec3 size, Color color, Vec3 turn = {},
                      GameObject* under = nullptr) const {
        return part(name, roundShape, at, size, color, turn, under);
    }
    [[nodiscard]] float halfW() const { return f.width / 2; }
    [[nodiscard]] float halfL() const { return f.length / 2; }
};

// A flat pane (windscreen, rear window) leaning from its foot at z0 (height y0) to its head at
// z1 (height y1), `width` wide.
GameObject& pane(const Kit& k, const char* name, float width, float y0, float z0, float y1, float z1, Color color) {
    const float rise = y1 - y0, run = z0 - z1;
    const float length = std::sqrt(rise * rise + run * run);
    const float pitch = std::atan2(rise, run) * radToDeg;
    return k.box(name, {0, (y0 + y1) / 2, (z0 + z1) / 2}, {width, 0.04f, length}, color, {pitch, 0, 0});
}

// A glass cabin from zRear to zFront over the belt line, `height` tall, with a windscreen
// that leans back over `screenRun` metres, a rear window over `rearRun`, a roof and pillars.
void greenhouse(const Kit& k, float zFront, float zRear, float height, float screenRun, float rearRun, Color roof,
                MeshRenderer::Shape kind = roundShape) {
    const float y0 = k.belt, y1 = k.belt + height;
    const float w = k.f.width * 0.84f;
    const float top = zFront - zRear;
    k.part("Cabin", kind, {0, y0 + height / 2, (zFront + zRear) / 2}, {w, height, top}, glass);
    pane(k, "Windscreen", w * 0.97f, y0, zFront + screenRun, y1 - 0.02f, zFront, glass);
    k.box("ScreenFoot", {0, y0 + height * 0.22f, zFront + screenRun * 0.4f},
          {w * 0.96f, height * 0.44f, screenRun * 0.8f}, glass);
    if (rearRun > 0)
        pane(k, "RearWindow", w * 0.97f, y0, zRear - rearRun, y1 - 0.02f, zRear, glass);
    k.part("Roof", kind, {0, y1 + 0.03f, (zFront + zRear) / 2}, {w + 0.04f, 0.08f, top + 0.04f}, roof);
    // Pillars split the side windows.
    k.box("PillarB", {0, y0 + height / 2, zFront - top * 0.45f}, {w + 0.03f, height, 0.09f}, roof);
    for (float side : {-1.0f, 1.0f})
        k.box("Mirror", {side * (k.halfW() + 0.07f), y0 + 0.12f, zFront + screenRun * 0.6f}, {0.14f, 0.09f, 0.07f},
              trim);
}

// [SECTION] Shared body

// The lower body in three blocks round the wheel openings, dark wells behind the wheels and a
// flare over each, the upper body to the belt line, bumpers, lights, grille and plate.
void shell(Kit& k, Color flare, Color front, Color rear) {
    const BodyFrame& f = k.f;
    const float r = f.wheelRadius, b = f.bottom, wz = f.wheelZ;
    k.archHalf = r + 0.1f;
    k.archTop = r + 0.07f;
    k.belt = std::max(f.beltLine, k.archTop + 0.15f);
    const float o = k.archHalf, yo = k.archTop, lowY = (b + yo) / 2, lowH = yo - b;
    const float hl = k.halfL();
    auto lower = [&](const char* name, float z0, float z1, float width) {
        if (z1 - z0 > 0.05f)
            k.round(name, {0, lowY, (z0 + z1) / 2}, {width, lowH, z1 - z0}, k.paint);
    };
    lower("Nose", wz + o, hl, f.width);
    lower("Sill", -wz + o, wz - o, f.width - 0.06f);
    lower("Tail", -hl, -wz - o, f.width);
    k.round("Hull", {0, (yo - 0.04f + k.belt) / 2, 0}, {f.width, k.belt - yo + 0.04f, f.length}, k.paint);
    for (float z : {wz, -wz}) {
        k.box("WheelWell", {0, lowY + 0.01f, z}, {f.width - 0.38f, lowH + 0.02f, 2 * o}, well);
        for (float side : {-1.0f, 1.0f})
            k.round("Arch", {side * (k.halfW() + 0.01f), yo + 0.02f, z}, {0.12f, 0.1f, 2 * o + 0.1f}, flare);
    }
    for (float end : {1.0f, -1.0f})
        k.round("Bumper", {0, b + 0.15f, end * hl}, {f.width + 0.06f, 0.2f, 0.22f}, trim);
    for (float side : {-1.0f, 1.0f}) {
        k.box("Headlight", {side * (k.halfW() - 0.3f), k.belt - 0.13f, hl + 0.01f}, {0.36f, 0.13f, 0.06f}, front);
        k.box("Taillight", {side * (k.halfW() - 0.26f), k.belt - 0.13f, -hl - 0.01f}, {0.3f, 0.12f, 0.06f}, rear);
    }
    k.box("Grille", {0, k.belt - 0.16f, hl + 0.01f}, {f.width * 0.38f, 0.13f, 0.05f}, trim);
    k.box("Plate", {0, b + 0.33f, -hl - 0.01f}, {0.5f, 0.12f, 0.04f}, plate);
}

// [SECTION] Player styles

void hatchback(Kit& k) {
    shell(k, shade(k.paint, 0.7f), headlight, taillight);
    const float height = std::max(k.f.top - k.belt, 0.36f);
    const float zRear = -k.halfL() + 0.55f;
    greenhouse(k, k.f.wheelZ - 0.75f, zRear, height, 0.6f, 0.4f, k.paint);
    k.round("Spoiler", {0, k.belt + height + 0.05f, zRear - 0.1f}, {k.f.width * 0.8f, 0.05f, 0.3f},
            shade(k.paint, 0.8f));
}

void pickup(Kit& k) {
    shell(k, trim, headlight, taillight);
    const float height = std::max(k.f.top - k.belt, 0.4f);
    const float cabRear = -0.35f;
    greenhouse(k, k.f.wheelZ - 0.8f, cabRear, height, 0.5f, 0, k.paint);
    // The open bed: a dark floor walled by the sides, the cab's back and the tailgate.
    const float bedFront = cabRear - 0.12f, bedRear = -k.halfL() + 0.06f;
    const float bedLength = bedFront - bedRear, bedMiddle = (bedFront + bedRear) / 2;
    const float wallH = 0.36f, wallY = k.belt + wallH / 2;
    k.box("BedFloor", {0, k.belt + 0.01f, bedMiddle}, {k.f.width - 0.2f, 0.03f, bedLength}, trim);
    for (float side : {-1.0f, 1.0f}) {
        k.box("BedSide", {side * (k.halfW() - 0.05f), wallY, bedMiddle}, {0.1f, wallH, bedLength}, k.paint);
        k.box("BedRail", {side * (k.halfW() - 0.05f), k.belt + wallH + 0.02f, bedMiddle}, {0.13f, 0.04f, bedLength},
              chrome);
        k.box("RollBarPost", {side * (k.halfW() - 0.2f), k.belt + wallH + 0.2f, bedFront - 0.08f},
              {0.07f, 0.45f, 0.07f}, trim);
    }
    k.box("BedFront", {0, wallY, bedFront}, {k.f.width, wallH, 0.08f}, k.paint);
    k.box("Tailgate", {0, wallY, bedRear}, {k.f.width, wallH, 0.08f}, k.paint);
    k.box("RollBar", {0, k.belt + wallH + 0.42f, bedFront - 0.08f}, {k.f.width - 0.33f, 0.07f, 0.07f}, trim);
}

void roadster(Kit& k) {
    shell(k, shade(k.paint, 0.75f), headlight, taillight);
    const float y = k.belt;
    // No roof: a cockpit sunk into the body, two seats, humps behind them, a low windscreen.
    k.box("Cockpit", {0, y + 0.015f, -0.3f}, {k.f.width - 0.34f, 0.04f, 1.3f}, seat);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 0.38f;
        k.box("Seat", {x, y + 0.07f, -0.4f}, {0.5f, 0.1f, 0.5f}, seat);
        k.box("SeatBack", {x, y + 0.28f, -0.68f}, {0.5f, 0.5f, 0.1f}, seat, {-12, 0, 0});
        k.round("Hump", {x, y + 0.1f, -1.1f}, {0.46f, 0.22f, 0.7f}, k.paint);
        k.box("Stripe", {side * 0.16f, y + 0.01f, (0.45f + k.halfL()) / 2}, {0.16f, 0.012f, k.halfL() - 0.45f}, plate);
    }
    pane(k, "Windscreen", k.f.width * 0.84f, y, 0.62f, y + 0.34f, 0.38f, glass);
    pane(k, "ScreenFrame", k.f.width * 0.86f, y + 0.32f, 0.4f, y + 0.36f, 0.37f, trim);
    k.box("RollHoop", {0, y + 0.32f, -0.98f}, {k.f.width - 0.6f, 0.07f, 0.07f}, chrome);
}

void bruiser(Kit& k) {
    shell(k, trim, headlight, taillight);
    const float height = std::max(k.f.top - k.belt, 0.5f);
    const float hl = k.halfL(), b = k.f.bottom;
    const float zFront = k.f.wheelZ - 0.75f, zRear = -hl + 0.25f;
    greenhouse(k, zFront, zRear, height, 0.22f, 0.05f, k.paint, boxShape);
    // The bull bar: posts and rails of steel ahead of the bumper.
    const float barZ = hl + 0.24f, barTop = k.belt + 0.08f;
    for (float side : {-1.0f, 1.0f}) {
        k.box("BullBarPost", {side * 0.45f, (b + barTop) / 2, barZ}, {0.1f, barTop - b, 0.1f}, chrome);
        k.box("BullBarSide", {side * 0.7f, (b + barTop) / 2 + 0.05f, barZ - 0.08f}, {0.08f, (barTop - b) * 0.8f, 0.08f},
              chrome);
        k.box("Step", {side * (k.halfW() + 0.06f), b + 0.06f, 0}, {0.2f, 0.05f, 2 * (k.f.wheelZ - k.archHalf)}, trim);
    }
    for (float y : {barTop, (b + barTop) / 2, b + 0.12f})
        k.box("BullBarRail", {0, y, barZ}, {1.5f, 0.09f, 0.09f}, chrome);
    const float roofY = k.belt + height + 0.1f;
    k.box("LightBar", {0, roofY, zFront - 0.2f}, {k.f.width * 0.72f, 0.08f, 0.12f}, trim);
    for (float x : {-0.45f, -0.15f, 0.15f, 0.45f})
        k.box("RoofLamp", {x, roofY + 0.02f, zFront - 0.13f}, {0.2f, 0.1f, 0.04f}, headlight);
    k.part("SpareWheel", MeshRenderer::Shape::cylinder, {0, k.belt - 0.05f, -hl - 0.14f}, {0.24f, 0.72f, 0}, trim,
           {0, 90, 0});
}

// [SECTION] Enemy styles

// Enemies: matte war paint, glowing orange eyes, steel plates over their windows and spikes on
// their bumpers, so that they never read as the player's cars.
void spikes(const Kit& k, int count, float y) {
    const float span = k.f.width - 0.5f;
    for (int i = 0; i < count; ++i) {
        const float x = count == 1 ? 0 : -span / 2 + span * static_cast<float>(i) / static_cast<float>(count - 1);
        k.box("Spike", {x, y, k.halfL() + 0.25f}, {0.09f, 0.09f, 0.5f}, chrome, {0, 0, 45});
    }
}

void armouredWindows(const Kit& k, float zFront, float zRear, float height) {
    const float w = k.f.width * 0.86f;
    for (float side : {-1.0f, 1.0f})
        for (int slat = 0; slat < 3; ++slat)
            k.box("Slat",
                  {side * (w / 2 + 0.01f), k.belt + height * (0.25f + 0.25f * static_cast<float>(slat)),
                   (zFront + zRear) / 2},
                  {0.03f, 0.06f, zFront - zRear - 0.1f}, armour);
    k.box("ScreenGuard", {0, k.belt + height * 0.55f, zFront + 0.18f}, {w * 0.9f, 0.07f, 0.05f}, armour, {-30, 0, 0});
}

void scout(Kit& k) {
    shell(k, armour, enemyEye, taillight);
    const float y = k.belt, hw = k.halfW() - 0.12f, cageTop = k.f.top + 0.15f;
    k.box("Cockpit", {0, y + 0.015f, -0.2f}, {k.f.width - 0.3f, 0.04f, 1.4f}, seat);
    k.box("Seat", {0, y + 0.25f, -0.6f}, {0.9f, 0.5f, 0.12f}, seat, {-10, 0, 0});
    // A roll cage in place of a cabin.
    for (float side : {-1.0f, 1.0f}) {
        for (float z : {0.5f, -0.9f})
            k.box("CagePost", {side * hw, (y + cageTop) / 2, z}, {0.07f, cageTop - y, 0.07f}, trim);
        k.box("CageRail", {side * hw, cageTop, -0.2f}, {0.07f, 0.07f, 1.47f}, trim);
    }
    for (float z : {0.5f, -0.9f})
        k.box("CageBar", {0, cageTop, z}, {2 * hw, 0.07f, 0.07f}, trim);
    k.box("Engine", {0, y + 0.2f, -k.halfL() + 0.45f}, {k.f.width * 0.6f, 0.4f, 0.7f}, armour);
    spikes(k, 3, k.f.bottom + 0.3f);
}

void raider(Kit& k) {
    shell(k, armour, enemyEye, taillight);
    const float height = std::max(k.f.top - k.belt, 0.36f);
    const float zFront = k.f.wheelZ - 0.65f, zRear = -k.halfL() + 0.6f;
    greenhouse(k, zFront, zRear, height, 0.55f, 0.35f, shade(k.paint, 0.6f));
    armouredWindows(k, zFront, zRear, height);
    k.box("PrimerDoor", {-(k.halfW() + 0.012f), (k.archTop + k.belt) / 2 - 0.05f, 0}, {0.03f, k.belt - k.archTop, 1.0f},
          bareMetal);
    for (float side : {-1.0f, 1.0f})
        k.box("Exhaust", {side * (k.halfW() - 0.15f), k.belt + 0.3f, -k.halfL() + 0.2f}, {0.1f, 0.6f, 0.1f}, trim);
    spikes(k, 4, k.f.bottom + 0.25f);
}

void brute(Kit& k) {
    shell(k, armour, enemyEye, taillight);
    const float height = std::max(k.f.top - k.belt, 0.5f);
    const float zFront = k.f.wheelZ - 0.5f, zRear = 0.0f;
    greenhouse(k, zFront, zRear, height, 0.2f, 0, shade(k.paint, 0.6f), boxShape);
    armouredWindows(k, zFront, zRear, height);
    // An armoured box behind the cab and a plough ahead of it.
    const float boxRear = -k.halfL() + 0.1f;
    k.box("CargoBox", {0, k.belt + height * 0.5f, (zRear - 0.1f + boxRear) / 2},
          {k.f.width - 0.1f, height + 0.1f, zRear - 0.1f - boxRear}, armour);
    k.box("CargoBand", {0, k.belt + height * 0.5f, (zRear - 0.1f + boxRear) / 2},
          {k.f.width - 0.06f, 0.12f, zRear - 0.14f - boxRear}, k.paint);
    k.box("Plough", {0, k.f.bottom + 0.4f, k.halfL() + 0.3f}, {k.f.width + 0.3f, 0.75f, 0.07f}, armour, {-25, 0, 0});
    for (float x : {-0.6f, 0.0f, 0.6f})
        k.box("PloughRib", {x, k.f.bottom + 0.4f, k.halfL() + 0.26f}, {0.08f, 0.7f, 0.1f}, trim, {-25, 0, 0});
}

// [SECTION] Damage

// Creases and scrapes (shown), the bonnet and a door (hidden) over the dark metal under them,
// and the smoke from the engine.
BodyDamage damageParts(const Kit& k) {
    BodyDamage d;
    const float hl = k.halfL(), y = k.belt;
    const float bonnetFront = hl - 0.12f, bonnetRear = std::min(k.f.wheelZ - 0.1f, hl - 0.6f);
    const float bonnetLength = bonnetFront - bonnetRear, bonnetMiddle = (bonnetFront + bonnetRear) / 2;
    k.box("EngineBay", {0, y + 0.004f, bonnetMiddle}, {k.f.width * 0.74f, 0.01f, bonnetLength - 0.06f}, engineBay);
    const float doorH = k.belt - k.archTop - 0.02f, doorY = (k.archTop + k.belt) / 2 - 0.05f;
    k.box("BareDoor", {k.halfW() + 0.004f, doorY, 0}, {0.01f, doorH, 0.9f}, bareMetal);

    d.panels = &k.s.create("Panels", &k.parent);
    k.box("Bonnet", {0, y + 0.015f, bonnetMiddle}, {k.f.width * 0.78f, 0.02f, bonnetLength}, k.paint, {}, d.panels);
    k.box("Door", {k.halfW() + 0.014f, doorY, 0}, {0.02f, doorH + 0.02f, 0.96f}, k.paint, {}, d.panels);

    d.dents = &k.s.create("Dents", &k.parent);
    const Color crease = shade(k.paint, 0.45f);
    k.box("Crease", {-(k.halfW() + 0.012f), doorY, 0.3f}, {0.02f, doorH * 0.6f, 0.5f}, crease, {0, 0, 8}, d.dents);
    k.box("Crease", {0.3f, y + 0.03f, bonnetFront - 0.25f}, {0.5f, 0.02f, 0.35f}, crease, {6, 20, 0}, d.dents);
    k.box("Scrape", {-(k.halfW() + 0.013f), doorY + 0.08f, -0.5f}, {0.015f, 0.03f, 0.7f}, bareMetal, {10, 0, 0},
          d.dents);
    k.box("HangingBumper", {0.15f, k.f.bottom + 0.1f, -hl - 0.02f}, {k.f.width + 0.04f, 0.18f, 0.2f}, trim, {0, 0, 9},
          d.dents);

    GameObject& smoke = k.s.create("DamageSmoke", &k.parent);
    smoke.setLocalPosition({0, y + 0.15f, bonnetMiddle});
    ParticleEmitter& e = smoke.addComponent<ParticleEmitter>();
    e.kind = ParticleEmitter::Kind::smoke;
    e.rate = 3;
    e.radius = 0.3f;
    e.size = 0.7f;
    d.smoke = &smoke;
    return d;
}

} // namespace

BodyStyle bodyStyleOf(std::string_view name) {
    struct Named {
        std::string_view name;
        BodyStyle style;
    };
    static constexpr Named styles[] = {{"Hatchback", BodyStyle::hatchback}, {"Pickup", BodyStyle::pickup},
                                       {"Roadster", BodyStyle::roadster},   {"Bruiser", BodyStyle::bruiser},
                                       {"scout", BodyStyle::scout},         {"raider", BodyStyle::raider},
                                       {"brute", BodyStyle::brute}};
    for (const Named& n : styles)
        if (n.name == name)
            return n.style;
    return BodyStyle::hatchback;
}

bool isEnemyStyle(BodyStyle style) {
    return style == BodyStyle::scout || style == BodyStyle::raider || style == BodyStyle::brute;
}

BodyDamage addBody(Scene& s, GameObject& parent, BodyStyle style, Color color, const BodyFrame& frame) {
    Kit k{s, parent, color, frame};
    switch (style) {
    case BodyStyle::hatchback: hatchback(k); break;
    case BodyStyle::pickup: pickup(k); break;
    case BodyStyle::roadster: roadster(k); break;
    case BodyStyle::bruiser: bruiser(k); break;
    case BodyStyle::scout: scout(k); break;
    case BodyStyle::raider: raider(k); break;
    case BodyStyle::brute: brute(k); break;
    }
    return damageParts(k);
}

} // namespace wp::content
