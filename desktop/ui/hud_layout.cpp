// Places the HUD's pointers, labels and edge arrow in the free parts of the screen.
#include "desktop/ui/hud_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wp {
namespace {

// Works out HUD positions from plain numbers and draws nothing. layOutTargets sorts the targets by
// distance, places the pointers, then the labels, then perhaps one edge arrow. A growing list of
// taken rectangles links these steps: what is placed earlier, which means nearer targets first,
// keeps its spot and later pieces look elsewhere. The text width comes from the caller, so the
// layout needs no font.
constexpr Vec2 referenceScreen{1280, 720};
constexpr float smallestTextPx = 12;

bool insideScreen(const UiRect& r, Vec2 size) {
    return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= size.x && r.max.y <= size.y;
}

bool clearOf(const UiRect& r, const std::vector<UiRect>& areas) {
    return std::none_of(areas.begin(), areas.end(), [&](const UiRect& a) { return overlaps(r, a); });
}

UiRect around(Vec2 centre, Vec2 half) {
    return {{centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y}};
}

// The tip is the middle of the bottom edge. The 1.6 matches the triangle that drawTargets draws.
UiRect pointerBox(Vec2 tip, float w) { return {{tip.x - w, tip.y - 1.6f * w}, {tip.x + w, tip.y}}; }

// Moves a pointer off the panels it would lie under: below those in the top half of the screen,
// above those in the bottom half.
Vec2 clearPointer(Vec2 tip, float w, Vec2 size, const std::vector<UiRect>& blocked) {
    // Leaving one panel can land the pointer on another, so the test repeats. The limit of 8 ends
    // a pointer bouncing between two panels, which may then still overlap one.
    for (int pass = 0; pass < 8; ++pass) {
        const UiRect box = pointerBox(tip, w);
        const auto hit =
            std::find_if(blocked.begin(), blocked.end(), [&](const UiRect& a) { return overlaps(box, a); });
        if (hit == blocked.end())
            break;
        // For a panel from y 0 to 100 on a 720 pixel screen and w = 16, the tip moves to 100 +
        // 25.6 + 1 = 126.6 and the triangle's top to 101.
        if ((hit->min.y + hit->max.y) / 2 < size.y / 2)
            tip.y = hit->max.y + 1.6f * w + 1;
        else
            tip.y = hit->min.y - 1;
    }
    // Staying on screen wins over staying off the panels. std::clamp needs its low bound not above
    // the high one, so the screen must be at least 2 * w wide and 1.6 * w high.
    tip.x = std::clamp(tip.x, w, size.x - w);
    tip.y = std::clamp(tip.y, 1.6f * w, size.y);
    return tip;
}

std::string distanceText(float metres) {
    char text[24];
    std::snprintf(text, sizeof text, "%.0f m", static_cast<double>(std::max(metres, 0.0f)));
    return text;
}

} // namespace

// The tighter axis decides: 1920 x 720 gives min(1.5, 1) = 1.
float hudScale(Vec2 size) { return std::min(size.x / referenceScreen.x, size.y / referenceScreen.y); }

float hudTextPx(Vec2 size, float designPx) { return std::max(designPx * hudScale(size), smallestTextPx); }

// Strict comparisons, so rectangles that only share an edge do not overlap.
bool overlaps(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// An axis too short for both margins has no valid range to clamp to, so the point goes to that
// axis's middle.
Vec2 keepInside(Vec2 p, const UiRect& map, float margin) {
    const float x0 = map.min.x + margin, x1 = map.max.x - margin;
    const float y0 = map.min.y + margin, y1 = map.max.y - margin;
    return {x0 <= x1 ? std::clamp(p.x, x0, x1) : (map.min.x + map.max.x) / 2,
            y0 <= y1 ? std::clamp(p.y, y0, y1) : (map.min.y + map.max.y) / 2};
}

HudTargetLayout layOutTargets(std::vector<HudTarget> targets, Vec2 size, const std::vector<UiRect>& blocked,
                              const TextWidth& textWidth) {
    HudTargetLayout out;
    // Nearest first, so near targets get the first choice of label places. Equal distances keep
    // the caller's order.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const HudTarget& a, const HudTarget& b) { return a.distance < b.distance; });
    const float s = hudScale(size);
    const float w = std::max(16 * s, 8.0f);
    const float px = hudTextPx(size, 22);
    const float gap = std::max(4 * s, 2.0f);

    std::vector<UiRect> taken = blocked; // grows with each pointer and label placed
    for (const HudTarget& t : targets) {
        if (!t.onScreen)
            continue;
        // Checked against blocked, not taken, so pointers may overlap each other.
        const Vec2 tip = clearPointer(t.at, w, size, blocked);
        out.pointers.push_back({tip, w, t.enemy});
        taken.push_back(pointerBox(tip, w));
    }
    // p counts on-screen targets only, which keeps it in step with out.pointers as filled by the
    // loop above.
    for (std::size_t i = 0, p = 0; i < targets.size(); ++i) {
        if (!targets[i].onScreen)
            continue;
        const HudPointer& pointer = out.pointers[p++];
        const std::string text = distanceText(targets[i].distance);
        const Vec2 half{textWidth(text, px) / 2 + 2, px / 2};
        const Vec2 tip = pointer.tip;
        // At scale 1 with the tip at y 300, the label's centre is 300 - 25.6 - 4 - 11 = 259.4,
        // which leaves the gap between text and triangle.
        const float above = tip.y - 1.6f * w - gap - half.y;
        const float below = tip.y + gap + half.y;
        // Above the pointer first, then beside it, then below, then further up or down.
        std::vector<Vec2> places{{tip.x, above},
                                 {tip.x + w + gap + half.x, tip.y - 0.8f * w},
                                 {tip.x - w - gap - half.x, tip.y - 0.8f * w},
                                 {tip.x, below}};
        for (int step = 1; step <= 8; ++step) {
            places.push_back({tip.x, above - static_cast<float>(step) * (px + gap)});
            places.push_back({tip.x, below + static_cast<float>(step) * (px + gap)});
        }
        // The first free place wins. When none is free the target keeps its pointer and gets no
        // label.
        for (const Vec2 centre : places) {
            const UiRect box = around(centre, half);
            if (!insideScreen(box, size) || !clearOf(box, taken))
                continue;
            out.labels.push_back({text, box, px});
            taken.push_back(box);
            break;
        }
    }

    // The nearest target out of view: an arrow at the edge, moved in off any panel or control.
    if (targets.empty() || targets.front().onScreen)
        return out;
    // The list is sorted, so this is the nearest target of all; a farther one out of view gets no
    // arrow while the nearest is visible.
    const HudTarget& nearest = targets.front();
    const Vec2 middle{size.x / 2, size.y / 2};
    Vec2 d{nearest.at.x - middle.x, nearest.at.y - middle.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A target projected onto the very middle has no direction, so the arrow then points down.
    d = len < 1e-3f ? Vec2{0, 1} : Vec2{d.x / len, d.y / len};
    const float aw = std::max(22 * s, 10.0f);
    const float margin = 8 * s + 2 * aw;
    // The distance along d to a rectangle inset by margin. At 1280 x 720 with d = (1, 0), aw is 22
    // and margin 52, so edge is 640 - 52 = 588. The 1e-3 floor avoids dividing by zero.
    const float edge = std::min((size.x / 2 - margin) / std::max(std::abs(d.x), 1e-3f),
                                (size.y / 2 - margin) / std::max(std::abs(d.y), 1e-3f));
    // Slides the arrow toward the middle in steps of 4% of edge, at least 2 pixels, until its box
    // is free of panels, pointers and labels.
    for (float reach = edge; reach > edge * 0.3f; reach -= std::max(edge * 0.04f, 2.0f)) {
        const Vec2 tip{middle.x + d.x * reach, middle.y + d.y * reach};
        const Vec2 back{tip.x - d.x * 2 * aw, tip.y - d.y * 2 * aw};
        const UiRect box{{std::min(tip.x, back.x) - aw, std::min(tip.y, back.y) - aw},
                         {std::max(tip.x, back.x) + aw, std::max(tip.y, back.y) + aw}};
        if (clearOf(box, taken)) {
            out.edge = HudEdgeArrow{tip, d, aw, nearest.enemy};
            return out;
        }
    }
    // With no free spot the arrow still appears, at 30% of the way, even if it covers something.
    out.edge = HudEdgeArrow{{middle.x + d.x * edge * 0.3f, middle.y + d.y * edge * 0.3f}, d, aw, nearest.enemy};
    return out;
}

} // namespace wp
