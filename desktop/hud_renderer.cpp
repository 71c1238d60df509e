// Draws the HUD of the window with ImGui's draw list: controls, target pointers, the map.
//
// [SECTION] Geometry
// [SECTION] On-screen controls
// [SECTION] Target pointers
// [SECTION] Arena map
#include "desktop/hud_renderer.h"

#include "desktop/view_math.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/vehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <vector>

namespace wp {
namespace {

// [SECTION] Geometry

constexpr Vec2 referenceScreen{1280, 720};
constexpr ImU32 controlFill = IM_COL32(20, 24, 30, 110);
constexpr ImU32 controlHeld = IM_COL32(255, 255, 255, 90);
constexpr ImU32 controlEdge = IM_COL32(255, 255, 255, 150);
constexpr ImU32 enemyColor = IM_COL32(255, 90, 60, 255);
constexpr ImU32 bayColor = IM_COL32(60, 230, 120, 255);
constexpr ImU32 playerColor = IM_COL32(80, 190, 255, 255);
// Holds for the reference screen; drawTargets multiplies it by the scale.
constexpr float hudBand = 190; // canvas units from the top that the level's panels take

// The smaller ratio wins, so a layout made for the reference screen fits both ways: 1920x1080
// gives 1.5, while 1280x1440 gives min(1, 2) = 1.
float scaleFor(Vec2 size) { return std::min(size.x / referenceScreen.x, size.y / referenceScreen.y); }

ImVec2 im(Vec2 p) { return {p.x, p.y}; }

// Falls back to the active camera of greatest depth when there is no main one; at equal depths the
// first visited stays. Null when no camera is active, which callers must check.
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

// The pointers are borrowed from the engine's objects, so the list is good for one drawing pass
// and must not be kept across a tick that may destroy them.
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
    // The sign of direction swaps tip and base: with size 100, a direction of -1 puts the tip 30
    // pixels left of the centre and the base 30 pixels right.
    const float h = size * 0.3f * direction;
    out.AddTriangleFilled({c.x + h, c.y}, {c.x - h, c.y - size * 0.3f}, {c.x - h, c.y + size * 0.3f}, color);
}

void drawCaption(ImDrawList& out, Vec2 c, float px, const char* text) {
    ImFont* font = ImGui::GetFont();
    // Measured without a width limit, then drawn half its size up and left, because AddText takes
    // the top left corner and c is the middle.
    const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, text);
    out.AddText(font, px, {c.x - size.x / 2, c.y - size.y / 2}, IM_COL32(255, 255, 255, 220), text);
}

void drawControls(ImDrawList& out, const TouchControls& controls, Vec2 size) {
    using K = TouchControl::Kind;
    // Centres and sizes are used as the controls hold them; only strokes, corner radii and
    // captions take this scale.
    const float s = scaleFor(size);
    for (const TouchControl& c : controls.controls()) {
        const ImU32 fill = c.held ? controlHeld : controlFill;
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
        case K::gas: drawCaption(out, c.center, 26 * s, "GAS"); break;
        case K::brake: drawCaption(out, c.center, 24 * s, "BRAKE"); break;
        case K::handbrake: drawCaption(out, c.center, 22 * s, "HAND"); break;
        case K::wheel: {
            // A rim, a hub and three spokes, turned by the wheel's value.
            const float turn = c.value * TouchControls::wheelLock;
            out.AddCircle(im(c.center), r * 0.82f, controlEdge, 48, 14 * s);
            out.AddCircleFilled(im(c.center), r * 0.22f, controlEdge, 24);
            // The spokes stand 120 degrees apart. Screen y grows downward, so at rest the added
            // half turn puts them at 90, 210 and 330 degrees: down, upper left and upper right. A
            // positive turn goes clockwise.
            for (float spoke : {-std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 6,
                                5 * std::numbers::pi_v<float> / 6}) {
                const float a = spoke + turn + std::numbers::pi_v<float>; // the top spoke points down at rest
                out.AddLine(im(c.center), {c.center.x + std::cos(a) * r * 0.8f, c.center.y + std::sin(a) * r * 0.8f},
                            controlEdge, 8 * s);
            }
            break;
        }
        case K::joystick:
            // The knob is an offset from the centre in the same units as the centre, so it is
            // added unscaled.
            out.AddCircleFilled({c.center.x + c.knob.x, c.center.y + c.knob.y}, r * 0.38f,
                                c.held ? IM_COL32(255, 255, 255, 200) : controlEdge, 32);
            break;
        }
    }
    if (controls.mode() == InputMode::gyroscope) {
        // The tilt as a tipped horizon at the bottom middle.
        const Vec2 c{size.x / 2, size.y - 110 * s};
        // The line leans by 0.6 radians for each unit of tilt, so a tilt of 1 is about 34 degrees
        // with the right end lower.
        const float a = controls.tilt() * 0.6f;
        const float half = 120 * s;
        out.AddLine({c.x - std::cos(a) * half, c.y - std::sin(a) * half}, {c.x + std::cos(a) * half, c.y + std::sin(a) * half},
                    controlEdge, 6 * s);
        out.AddCircleFilled(im(c), 9 * s, controlEdge);
        drawCaption(out, {c.x, c.y - 26 * s}, 18 * s, "TILT");
    }
}

// [SECTION] Target pointers

void drawTargets(ImDrawList& out, const Engine& engine, const std::vector<const MapMarker*>& markers, Vec2 size) {
    const Camera* camera = viewCamera(engine);
    const VehicleController* player = VehicleController::player();
    // Distances are measured from the player and directions from the camera, so without either one
    // no pointer can be placed.
    if (!camera || !player)
        return;
    const float s = scaleFor(size);
    const Vec3 from = player->gameObject().position();
    const MapMarker* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    bool nearestShown = false;
    for (const MapMarker* m : markers) {
        if (!m->isTarget())
            continue;
        const Vec3 at = m->gameObject().position();
        const float distance = length(at - from);
        const ImU32 color = m->kind == MapMarker::Kind::enemy ? enemyColor : bayColor;
        // Projects a point 3.2 units above the marker's position, so the pointer's tip hovers over
        // the target instead of on its origin.
        ScreenPoint p = projectToScreen(*camera, at + Vec3{0, 3.2f, 0}, size);
        // The inFront test is needed besides the bounds, because a point behind the camera can
        // also project inside the screen.
        const bool onScreen = p.inFront && p.at.x >= 0 && p.at.x <= size.x && p.at.y >= 0 && p.at.y <= size.y;
        if (onScreen) {
            // On a 1280x720 screen a target at y = 50 gets its tip at 190. The move comes after
            // the onScreen test, so it does not change whether the target counts as shown.
            p.at.y = std::max(p.at.y, hudBand * s); // a target right ahead stays below the top panels
            // A pointer above the target with its distance.
            const float w = 16 * s;
            out.AddTriangleFilled({p.at.x - w, p.at.y - 1.6f * w}, {p.at.x + w, p.at.y - 1.6f * w}, im(p.at), color);
            out.AddTriangle({p.at.x - w, p.at.y - 1.6f * w}, {p.at.x + w, p.at.y - 1.6f * w}, im(p.at),
                            IM_COL32(0, 0, 0, 160), 2 * s);
            char text[16];
            std::snprintf(text, sizeof text, "%.0f m", static_cast<double>(distance));
            drawCaption(out, {p.at.x, p.at.y - 2.6f * w}, 18 * s, text);
        }
        // Shown targets compete here too, so the edge arrow appears only if the very nearest
        // target is out of view, even when farther ones are visible.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = m;
            nearestShown = onScreen;
        }
    }
    if (!nearest || nearestShown)
        return;
    // The nearest target is out of view: an arrow at the edge of the screen, toward it.
    const ScreenPoint p = projectToScreen(*camera, nearest->gameObject().position(), size);
    const Vec2 middle{size.x / 2, size.y / 2};
    Vec2 d{p.at.x - middle.x, p.at.y - middle.y};
    if (!p.inFront)
        d = {-d.x, -d.y}; // behind the camera the projection is mirrored
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A target almost exactly on the view axis gives no direction, and dividing by its length
    // would blow up; the arrow then points down.
    if (len < 1e-3f)
        d = {0, 1};
    else
        d = {d.x / len, d.y / len};
    const float margin = 70 * s;
    // The distance along d to the nearer side of a screen shrunk by the margin. At 1280x720 with d
    // = (0.6, 0.8) it is min(570 / 0.6, 290 / 0.8) = 362.5, which puts the tip at (857.5, 650).
    // The lower bound on the divisors keeps a purely horizontal or vertical d from dividing by
    // zero.
    const float reach = std::min((size.x / 2 - margin) / std::max(std::abs(d.x), 1e-3f),
                                 (size.y / 2 - margin) / std::max(std::abs(d.y), 1e-3f));
    const Vec2 tip{middle.x + d.x * reach, middle.y + d.y * reach};
    // Perpendicular to d; the base corners lie 2w behind the tip and w to either side, so the
    // arrow turns with its direction.
    const Vec2 side{-d.y, d.x};
    const float w = 22 * s;
    const ImU32 color = nearest->kind == MapMarker::Kind::enemy ? enemyColor : bayColor;
    out.AddTriangleFilled(im(tip), {tip.x - d.x * 2 * w + side.x * w, tip.y - d.y * 2 * w + side.y * w},
                          {tip.x - d.x * 2 * w - side.x * w, tip.y - d.y * 2 * w - side.y * w}, color);
}

// [SECTION] Arena map

void drawMap(ImDrawList& out, const std::vector<const MapMarker*>& markers, Vec2 size) {
    // The map spans the live ground; north (+z) up.
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (const MapMarker* m : markers)
        if (m->kind == MapMarker::Kind::ground)
            if (const auto* mesh = m->gameObject().getComponent<MeshRenderer>()) {
                const Vec3 c = m->gameObject().position();
                const Vec3 e = m->gameObject().lossyScale() * mesh->size;
                // Half the footprint's diagonal, so the extent does not depend on the object's
                // heading: a 6 by 8 ground counts 5 units each way from its position.
                const float r = 0.5f * std::sqrt(e.x * e.x + e.z * e.z);
                minX = std::min(minX, c.x - r), maxX = std::max(maxX, c.x + r);
                minZ = std::min(minZ, c.z - r), maxZ = std::max(maxZ, c.z + r);
            }
    // With no ground marker the limits keep their inverted start values, and there is nothing to
    // scale the map by.
    if (minX > maxX)
        return;
    const float s = scaleFor(size);
    const float pad = 8 * s;
    MapBox box = mapBoxFor(size);
    // One scale for both axes keeps the arena's proportions. At 1280x720 the box is 210 wide with
    // 8 of padding each side, so a 200 by 100 arena gets min(194 / 200, 194 / 100) = 0.97, and the
    // box then shrinks to 113 high.
    const float scale = std::min((box.max.x - box.min.x - 2 * pad) / (maxX - minX), (box.max.y - box.min.y - 2 * pad) / (maxZ - minZ));
    // The box shrinks round the arena, keeping to the right edge and the top.
    box.min.x = box.max.x - (maxX - minX) * scale - 2 * pad;
    box.max.y = box.min.y + (maxZ - minZ) * scale + 2 * pad;
    out.AddRectFilled(im(box.min), im(box.max), IM_COL32(0, 0, 0, 115), 8 * s);
    const Vec2 mid{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
    const float cx = (minX + maxX) / 2, cz = (minZ + maxZ) / 2;
    // The arena's centre lands on the box's centre. z is subtracted because screen y grows
    // downward while the map has +z up.
    auto toMap = [&](Vec3 w) { return ImVec2{mid.x + (w.x - cx) * scale, mid.y - (w.z - cz) * scale}; };
    // Keeps markers that lie beyond the ground from being painted over the rest of the screen. It
    // must stay paired with the PopClipRect below, so do not return in between.
    out.PushClipRect(im(box.min), im(box.max), true);
    // One pass for each layer, ground first, so walls are not covered whatever the order of the
    // markers.
    for (MapMarker::Kind layer : {MapMarker::Kind::ground, MapMarker::Kind::wall})
        for (const MapMarker* m : markers) {
            const auto* mesh = m->gameObject().getComponent<MeshRenderer>();
            if (m->kind != layer || !mesh)
                continue;
            // The footprint: the box's four bottom corners, turned with the object.
            const GameObject& o = m->gameObject();
            const Vec3 e = o.lossyScale() * mesh->size * 0.5f;
            ImVec2 corners[4];
            // The corners go round the outline in order; swapping two would make the quad cross
            // itself.
            const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i = 0; i < 4; ++i)
                corners[i] = toMap(o.position() + o.rotation() * (mesh->offset + Vec3{signs[i][0] * e.x, 0, signs[i][1] * e.z}));
            const ImU32 color = layer == MapMarker::Kind::ground ? IM_COL32(120, 128, 135, 200) : IM_COL32(230, 225, 210, 230);
            out.AddQuadFilled(corners[0], corners[1], corners[2], corners[3], color);
        }
    // Runs after the footprints so that the symbols lie on top of them; ground and wall markers
    // fall through to the default.
    for (const MapMarker* m : markers) {
        const ImVec2 p = toMap(m->gameObject().position());
        switch (m->kind) {
        case MapMarker::Kind::enemy: out.AddCircleFilled(p, 5 * s, enemyColor); break;
        case MapMarker::Kind::bay: out.AddRectFilled({p.x - 5 * s, p.y - 5 * s}, {p.x + 5 * s, p.y + 5 * s}, bayColor); break;
        case MapMarker::Kind::player: {
            // A dart pointing where the vehicle heads.
            const Vec3 f = m->gameObject().forward();
            // z is negated as in toMap, so the dart and the positions agree. A heading that is
            // nearly vertical has no direction on the map, and the dart then points up.
            Vec2 d{f.x, -f.z};
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            d = len > 1e-3f ? Vec2{d.x / len, d.y / len} : Vec2{0, -1};
            const float w = 7 * s;
            out.AddTriangleFilled({p.x + d.x * 1.6f * w, p.y + d.y * 1.6f * w}, {p.x - d.x * w - d.y * w, p.y - d.y * w + d.x * w},
                                  {p.x - d.x * w + d.y * w, p.y - d.y * w - d.x * w}, playerColor);
            break;
        }
        default: break;
        }
    }
    out.PopClipRect();
}

} // namespace

// The largest box the map may take, hung from the top right corner: (1050, 96) to (1260, 306) at
// 1280x720. drawMap shrinks its own copy to the arena, so the drawn box can be smaller.
MapBox mapBoxFor(Vec2 size) {
    const float s = scaleFor(size);
    return {{size.x - 230 * s, 96 * s}, {size.x - 20 * s, 306 * s}};
}

ScreenPoint projectToScreen(const Camera& camera, Vec3 world, Vec2 size) {
    const Mat4 viewProjection = perspective(camera.fieldOfView, size.x / size.y, camera.nearPlane, camera.farPlane) *
                                viewMatrix(camera.gameObject());
    const Vec4 clip = viewProjection * Vec4{world.x, world.y, world.z, 1};
    // Keeps the division finite for points level with the camera. The inFront result tests the
    // unclamped w, so the replacement value cannot turn such a point into a visible one.
    const float w = std::abs(clip.w) < 1e-5f ? 1e-5f : clip.w;
    // Maps -1..1 to pixels with y flipped, so (0, 0) is the middle of the screen and y = 1 its top
    // edge. Points behind the camera still get a position, but a mirrored one, so check inFront
    // before using it.
    return {{(clip.x / w * 0.5f + 0.5f) * size.x, (0.5f - clip.y / w * 0.5f) * size.y}, clip.w > 0};
}

void drawHud(ImDrawList& out, const Engine& engine, const TouchControls* controls, Vec2 size) {
    // Null controls hide the whole HUD, target pointers and map included, not just the controls.
    if (!controls)
        return;
    const std::vector<const MapMarker*> markers = liveMarkers(engine);
    drawTargets(out, engine, markers, size);
    drawMap(out, markers, size);
    // Drawn last, so the controls stay visible where a pointer or the map overlaps them.
    drawControls(out, *controls, size);
}

} // namespace wp
