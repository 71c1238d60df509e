// Draws the HUD of the window with ImGui's draw list: controls, target pointers, the map.
//
// [SECTION] Geometry
// [SECTION] On-screen controls
// [SECTION] Target pointers
// [SECTION] Arena map
#include "desktop/ui/hud_renderer.h"

#include "desktop/render/view_math.h"
#include "desktop/ui/hud_layout.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/vehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace wp {
namespace {

// [SECTION] Geometry

constexpr ImU32 controlFill = IM_COL32(20, 24, 30, 110);
constexpr ImU32 controlHeld = IM_COL32(255, 255, 255, 90);
constexpr ImU32 controlEdge = IM_COL32(255, 255, 255, 150);
constexpr ImU32 enemyColor = IM_COL32(255, 90, 60, 255);
constexpr ImU32 bayColor = IM_COL32(60, 230, 120, 255);
constexpr ImU32 playerColor = IM_COL32(80, 190, 255, 255);

float scaleFor(Vec2 size) { return hudScale(size); }

ImVec2 im(Vec2 p) { return {p.x, p.y}; }

// Returns null when there is no main camera and no live one. Cameras of equal depth resolve to the
// first one visited.
const Camera* viewCamera(const Engine& engine) {
    if (const Camera* main = Camera::main())
        return main;
    const Camera* best = nullptr;
    engine.forEachObject([&](GameObject& o) {
        const auto* c = o.getComponent<Camera>();
        if (c && c->isActiveAndEnabled() && (!best || c->depth > best->depth))
            best = c;
    });
    return best;
}

// The pointers are borrowed from the engine's objects. drawHud gathers them afresh at each call
// and does not keep them.
std::vector<const MapMarker*> liveMarkers(const Engine& engine) {
    std::vector<const MapMarker*> out;
    engine.forEachObject([&](GameObject& o) {
        if (const auto* m = o.getComponent<MapMarker>(); m && m->isActiveAndEnabled())
            out.push_back(m);
    });
    return out;
}

// [SECTION] On-screen controls

void drawArrow(ImDrawList& out, Vec2 c, float size, float direction, ImU32 color) {
    // The sign of direction mirrors the triangle. With size 100 and direction 1 the tip lies 30
    // pixels right of the centre and the base 30 pixels left, 60 high.
    const float h = size * 0.3f * direction;
    out.AddTriangleFilled({c.x + h, c.y}, {c.x - h, c.y - size * 0.3f}, {c.x - h, c.y + size * 0.3f}, color);
}

// Text in the game's own label font, centred on `c`.
void drawCaption(ImDrawList& out, const FontAtlas& fonts, Vec2 c, float px, const char* text) {
    // The font's own size may be larger than px, so both the measuring and the drawing pass px
    // explicitly; otherwise the text would sit off centre.
    ImFont* font = fonts.labelFont(px);
    const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, text);
    // A dark edge keeps it readable over any ground.
    for (const ImVec2 o : {ImVec2{1, 1}, ImVec2{-1, 1}})
        out.AddText(font, px, {c.x - size.x / 2 + o.x, c.y - size.y / 2 + o.y}, IM_COL32(0, 0, 0, 170), text);
    out.AddText(font, px, {c.x - size.x / 2, c.y - size.y / 2}, IM_COL32(255, 255, 255, 235), text);
}

void drawControls(ImDrawList& out, const FontAtlas& fonts, const TouchControls& controls, Vec2 size) {
    using K = TouchControl::Kind;
    const float s = scaleFor(size);
    for (const TouchControl& c : controls.controls()) {
        const ImU32 fill = c.held ? controlHeld : controlFill;
        // Half the width serves as the radius, so a round control ignores its height here.
        const float r = c.size.x / 2;
        if (c.round) {
            out.AddCircleFilled(im(c.center), r, fill, 48);
            out.AddCircle(im(c.center), r, controlEdge, 48, 2 * s);
        } else {
            const ImVec2 a{c.center.x - c.size.x / 2, c.center.y - c.size.y / 2};
            const ImVec2 b{c.center.x + c.size.x / 2, c.center.y + c.size.y / 2};
            out.AddRectFilled(a, b, fill, 14 * s);
            out.AddRect(a, b, controlEdge, 14 * s, 0, 2 * s);
        }
        switch (c.kind) {
        case K::steerLeft: drawArrow(out, c.center, c.size.y, -1, controlEdge); break;
        case K::steerRight: drawArrow(out, c.center, c.size.y, 1, controlEdge); break;
        case K::gas: drawCaption(out, fonts, c.center, hudTextPx(size, 26), "GAS"); break;
        case K::brake: drawCaption(out, fonts, c.center, hudTextPx(size, 24), "BRAKE"); break;
        case K::handbrake: drawCaption(out, fonts, c.center, hudTextPx(size, 22), "HAND"); break;
        case K::wheel: {
            // A rim, a hub and three spokes, turned by the wheel's value.
            const float turn = c.value * TouchControls::wheelLock;
            out.AddCircle(im(c.center), r * 0.82f, controlEdge, 48, 14 * s);
            out.AddCircleFilled(im(c.center), r * 0.22f, controlEdge, 24);
            for (float spoke :
                 {-std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 6, 5 * std::numbers::pi_v<float> / 6}) {
                // Screen y grows downward, so a growing angle turns the wheel clockwise. At rest
                // the spokes stand at 90, 210 and 330 degrees.
                const float a = spoke + turn + std::numbers::pi_v<float>; // the top spoke points down at rest
                out.AddLine(im(c.center), {c.center.x + std::cos(a) * r * 0.8f, c.center.y + std::sin(a) * r * 0.8f},
                            controlEdge, 8 * s);
            }
            break;
        }
        case K::joystick:
            // The knob is an offset from the control's centre, not a screen position.
            out.AddCircleFilled({c.center.x + c.knob.x, c.center.y + c.knob.y}, r * 0.38f,
                                c.held ? IM_COL32(255, 255, 255, 200) : controlEdge, 32);
            break;
        }
    }
    // Tested apart from the loop, because the tilt display depends on the input mode and not on an
    // entry in the control list.
    if (controls.mode() == InputMode::gyroscope) {
        // The tilt as a tipped horizon at the bottom middle.
        const Vec2 c{size.x / 2, size.y - 110 * s};
        // The line tips by 0.6 of the tilt value. A positive angle lowers its right end, as y
        // grows downward.
        const float a = controls.tilt() * 0.6f;
        const float half = 120 * s;
        out.AddLine({c.x - std::cos(a) * half, c.y - std::sin(a) * half},
                    {c.x + std::cos(a) * half, c.y + std::sin(a) * half}, controlEdge, 6 * s);
        out.AddCircleFilled(im(c), 9 * s, controlEdge);
        drawCaption(out, fonts, {c.x, c.y - 26 * s}, hudTextPx(size, 18), "TILT");
    }
}

// [SECTION] Target pointers

// The targets of the objective in play as the camera sees them.
std::vector<HudTarget> sightTargets(const Camera& camera, const VehicleController& player,
                                    const std::vector<const MapMarker*>& markers, Vec2 size) {
    std::vector<HudTarget> out;
    // Distances count from the player's vehicle, so the camera's own position does not change the
    // numbers shown.
    const Vec3 from = player.gameObject().position();
    for (const MapMarker* m : markers) {
        if (!m->isTarget())
            continue;
        const Vec3 at = m->gameObject().position();
        // Aims 3.2 units above the object's position, so that the pointer's tip hovers over the
        // target instead of sitting in it.
        const ScreenPoint p = projectToScreen(camera, at + Vec3{0, 3.2f, 0}, size);
        HudTarget t;
        // The screen's borders count as visible. A point behind the camera can project into the
        // window too, which is why inFront is tested as well.
        t.onScreen = p.inFront && p.at.x >= 0 && p.at.x <= size.x && p.at.y >= 0 && p.at.y <= size.y;
        t.at = p.at;
        // Reflecting through the middle restores the side the target is on: at 1280 wide, x 900
        // becomes 380. layOutTargets takes the edge arrow's direction from this point.
        if (!p.inFront) // behind the camera the projection is mirrored
            t.at = {size.x - p.at.x, size.y - p.at.y};
        t.distance = length(at - from);
        t.enemy = m->kind == MapMarker::Kind::enemy;
        out.push_back(t);
    }
    return out;
}

void drawTargets(ImDrawList& out, const FontAtlas& fonts, const HudTargetLayout& layout, Vec2 size) {
    const float s = scaleFor(size);
    for (const HudPointer& p : layout.pointers) {
        const ImU32 color = p.enemy ? enemyColor : bayColor;
        // The triangle must fill the box that pointerBox reserves in hud_layout.cpp, or labels
        // placed clear of that box would touch it. Both use 1.6 times the half width for the
        // height.
        const ImVec2 left{p.tip.x - p.width, p.tip.y - 1.6f * p.width},
            right{p.tip.x + p.width, p.tip.y - 1.6f * p.width};
        out.AddTriangleFilled(left, right, im(p.tip), color);
        out.AddTriangle(left, right, im(p.tip), IM_COL32(0, 0, 0, 160), 2 * s);
    }
    // The box's centre is enough, because drawCaption centres the text with the same font and size
    // that the layout measured.
    for (const HudText& t : layout.labels)
        drawCaption(out, fonts, {(t.box.min.x + t.box.max.x) / 2, (t.box.min.y + t.box.max.y) / 2}, t.px,
                    t.text.c_str());
    if (const auto& e = layout.edge) {
        // side is d turned by a quarter. With d = (1, 0), w = 22 and the tip at (1228, 360), the
        // base corners are (1184, 382) and (1184, 338).
        const Vec2 d = e->direction, side{-d.y, d.x};
        const float w = e->width;
        out.AddTriangleFilled(im(e->tip), {e->tip.x - d.x * 2 * w + side.x * w, e->tip.y - d.y * 2 * w + side.y * w},
                              {e->tip.x - d.x * 2 * w - side.x * w, e->tip.y - d.y * 2 * w - side.y * w},
                              e->enemy ? enemyColor : bayColor);
    }
}

// [SECTION] Arena map

// Returns the map's rectangle, or nothing without ground to show.
std::optional<UiRect> drawMap(ImDrawList& out, const std::vector<const MapMarker*>& markers, Vec2 size) {
    // The map spans the live ground; north (+z) up.
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    // First pass, over the ground only: its extent fixes the map's scale before anything can be
    // drawn.
    for (const MapMarker* m : markers)
        if (m->kind == MapMarker::Kind::ground)
            if (const auto* mesh = m->gameObject().getComponent<MeshRenderer>()) {
                const Vec3 c = m->gameObject().position();
                const Vec3 e = m->gameObject().lossyScale() * mesh->size;
                // Half the footprint's diagonal covers the ground at any turn about the vertical
                // axis: 60 by 80 gives a radius of 50. The map may therefore span a little more
                // than the ground itself.
                const float r = 0.5f * std::sqrt(e.x * e.x + e.z * e.z);
                minX = std::min(minX, c.x - r), maxX = std::max(maxX, c.x + r);
                minZ = std::min(minZ, c.z - r), maxZ = std::max(maxZ, c.z + r);
            }
    // The bounds start inverted, so this holds when no ground marker with a MeshRenderer widened
    // them. It also keeps the divisions below away from those starting values.
    if (minX > maxX)
        return std::nullopt;
    const float s = scaleFor(size);
    const float pad = 8 * s;
    // This is the largest box allowed. At 1280 x 720 it is 210 by 210, which leaves 194 inside the
    // padding. An arena of 100 by 50 then gets a scale of min(1.94, 3.88) = 1.94, so one scale
    // serves both axes and shapes are not stretched.
    MapBox box = mapBoxFor(size);
    const float scale =
        std::min((box.max.x - box.min.x - 2 * pad) / (maxX - minX), (box.max.y - box.min.y - 2 * pad) / (maxZ - minZ));
    // The box shrinks round the arena, keeping to the right edge and the top.
    box.min.x = box.max.x - (maxX - minX) * scale - 2 * pad;
    // Continuing that arena: 50 * 1.94 + 16 = 113 pixels high, while the width stays 210.
    box.max.y = box.min.y + (maxZ - minZ) * scale + 2 * pad;
    out.AddRectFilled(im(box.min), im(box.max), IM_COL32(0, 0, 0, 115), 8 * s);
    const Vec2 mid{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
    const float cx = (minX + maxX) / 2, cz = (minZ + maxZ) / 2;
    // The z term is subtracted because screen y grows downward while +z should point up. The
    // arena's centre lands on the box's middle.
    auto toMap = [&](Vec3 w) { return ImVec2{mid.x + (w.x - cx) * scale, mid.y - (w.z - cz) * scale}; };
    // Keeps footprints that reach past the frame from being drawn outside it. It needs the
    // matching PopClipRect below, so a return added in between must pop too.
    out.PushClipRect(im(box.min), im(box.max), true);
    // One pass per layer puts walls over ground whatever order the markers come in.
    for (MapMarker::Kind layer : {MapMarker::Kind::ground, MapMarker::Kind::wall})
        for (const MapMarker* m : markers) {
            const auto* mesh = m->gameObject().getComponent<MeshRenderer>();
            if (m->kind != layer || !mesh)
                continue;
            // The footprint: the box's four bottom corners, turned with the object.
            const GameObject& o = m->gameObject();
            // Half extents, to be multiplied by the corner signs. The signs go round the rectangle
            // in order, which AddQuadFilled needs to avoid a crossed shape.
            const Vec3 e = o.lossyScale() * mesh->size * 0.5f;
            ImVec2 corners[4];
            const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i = 0; i < 4; ++i)
                corners[i] =
                    toMap(o.position() + o.rotation() * (mesh->offset + Vec3{signs[i][0] * e.x, 0, signs[i][1] * e.z}));
            const ImU32 color =
                layer == MapMarker::Kind::ground ? IM_COL32(120, 128, 135, 200) : IM_COL32(230, 225, 210, 230);
            out.AddQuadFilled(corners[0], corners[1], corners[2], corners[3], color);
        }
    // Markers stay wholly inside the frame, at its edge when their object is beyond the ground.
    const UiRect inner{{box.min.x + pad, box.min.y + pad}, {box.max.x - pad, box.max.y - pad}};
    // A further pass after the footprints, so that vehicles and bays lie on top of walls.
    for (const MapMarker* m : markers) {
        const ImVec2 onMap = toMap(m->gameObject().position());
        // The margin is the reach of each symbol from its point: 1.6 * 7 = 11.2 for the dart's
        // nose, 5 for the circle and the square. Changing a symbol's size means changing it here
        // as well.
        const Vec2 kept = keepInside({onMap.x, onMap.y}, inner, (m->kind == MapMarker::Kind::player ? 11.2f : 5) * s);
        const ImVec2 p{kept.x, kept.y};
        switch (m->kind) {
        case MapMarker::Kind::enemy: out.AddCircleFilled(p, 5 * s, enemyColor); break;
        case MapMarker::Kind::bay:
            out.AddRectFilled({p.x - 5 * s, p.y - 5 * s}, {p.x + 5 * s, p.y + 5 * s}, bayColor);
            break;
        case MapMarker::Kind::player: {
            // A dart pointing where the vehicle heads.
            const Vec3 f = m->gameObject().forward();
            // The same flip of z as in toMap, so the heading agrees with the map.
            Vec2 d{f.x, -f.z};
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            // A vehicle pointing straight up or down has no heading on the map, so the dart points
            // to the top instead of dividing by zero.
            d = len > 1e-3f ? Vec2{d.x / len, d.y / len} : Vec2{0, -1};
            const float w = 7 * s;
            // The nose lies 1.6 * w ahead and the rear corners w behind and w to each side. Those
            // corners are about 9.9 * s away, inside the 11.2 * s margin.
            out.AddTriangleFilled({p.x + d.x * 1.6f * w, p.y + d.y * 1.6f * w},
                                  {p.x - d.x * w - d.y * w, p.y - d.y * w + d.x * w},
                                  {p.x - d.x * w + d.y * w, p.y - d.y * w - d.x * w}, playerColor);
            break;
        }
        // Ground and wall markers end here, since their footprints are already drawn.
        default: break;
        }
    }
    out.PopClipRect();
    // The shrunken box, not the one from mapBoxFor, so the space the map gave up stays free for
    // pointers and labels.
    return UiRect{box.min, box.max};
}

} // namespace

// Fixed to the right edge and offset from the top in scaled units. At 1920 x 1080 the scale is
// 1.5, so the box runs from (1575, 144) to (1890, 459).
MapBox mapBoxFor(Vec2 size) {
    const float s = scaleFor(size);
    return {{size.x - 230 * s, 96 * s}, {size.x - 20 * s, 306 * s}};
}

ScreenPoint projectToScreen(const Camera& camera, Vec3 world, Vec2 size) {
    // The matrix is rebuilt at each call, from the camera's current place and lens. size.y must
    // not be zero, as it divides to give the aspect ratio.
    const Mat4 viewProjection = perspective(camera.fieldOfView, size.x / size.y, camera.nearPlane, camera.farPlane) *
                                viewMatrix(camera.gameObject());
    const Vec4 clip = viewProjection * Vec4{world.x, world.y, world.z, 1};
    // Keeps a point level with the camera from dividing by zero. A tiny negative w turns positive
    // here, so inFront is taken from the untouched clip.w.
    const float w = std::abs(clip.w) < 1e-5f ? 1e-5f : clip.w;
    // Maps -1 .. 1 to pixels with y flipped: at 1280 x 720, 0.5 on both axes gives x = 0.75 * 1280
    // = 960 and y = 0.25 * 720 = 180.
    return {{(clip.x / w * 0.5f + 0.5f) * size.x, (0.5f - clip.y / w * 0.5f) * size.y}, clip.w > 0};
}

// The order matters. The map comes first because its final rectangle must join the blocked areas
// before the targets are laid out. The controls come last and so lie over the rest. A null
// controls pointer means no HUD at all, map included.
void drawHud(ImDrawList& out, const Engine& engine, const FontAtlas& fonts, const UiDisplayList& ui,
             const TouchControls* controls, Vec2 size) {
    if (!controls)
        return;
    const std::vector<const MapMarker*> markers = liveMarkers(engine);
    std::vector<UiRect> blocked = hudBlockedAreas(ui, *controls, size);
    if (const std::optional<UiRect> map = drawMap(out, markers, size))
        blocked.push_back(*map);
    const Camera* camera = viewCamera(engine);
    const VehicleController* player = VehicleController::player();
    // Without a camera or a player there is nothing to aim pointers from, but the map and the
    // controls still appear.
    if (camera && player) {
        // Measures with the same font choice and size as drawCaption, so that a label's reserved
        // box fits the text drawn. It holds references to locals and is used only during the call
        // below.
        const TextWidth width = [&](const std::string& text, float px) {
            return fonts.labelFont(px)->CalcTextSizeA(px, FLT_MAX, 0, text.c_str()).x;
        };
        drawTargets(out, fonts, layOutTargets(sightTargets(*camera, *player, markers, size), size, blocked, width),
                    size);
    }
    drawControls(out, fonts, *controls, size);
}

// Collects the rectangles that pointers, labels and the edge arrow should avoid: the level's own
// visible UI, then the on-screen controls. The map is not among them; drawHud adds it.
std::vector<UiRect> hudBlockedAreas(const UiDisplayList& ui, const TouchControls& controls, Vec2 size) {
    std::vector<UiRect> out;
    const float screenArea = size.x * size.y;
    for (const UiItem& item : ui.items) {
        // Text counts whatever its colour, while fills and images count only above 5% alpha, so a
        // nearly invisible panel blocks nothing. Other kinds of item are left out.
        const bool seen =
            item.kind == UiItem::Kind::text ||
            ((item.kind == UiItem::Kind::fill || item.kind == UiItem::Kind::image) && item.color.a > 0.05f);
        const UiRect r = item.quad.bounds();
        // Large items are skipped, as a full-screen backdrop would leave no free place for a
        // label. At 1280 x 720 the limit is 230400 square pixels, so a 640 x 360 panel no longer
        // blocks. Items wholly off the screen are skipped too.
        if (seen && r.width() * r.height() < screenArea / 4 && overlaps(r, {{0, 0}, size}))
            out.push_back(r);
    }
    // Controls get a scaled margin of 6 units on each side, unlike UI items. A round control
    // blocks its whole bounding rectangle, corners included.
    const float gap = 6 * scaleFor(size);
    for (const TouchControl& c : controls.controls())
        out.push_back({{c.center.x - c.size.x / 2 - gap, c.center.y - c.size.y / 2 - gap},
                       {c.center.x + c.size.x / 2 + gap, c.center.y + c.size.y / 2 + gap}});
    return out;
}

} // namespace wp
