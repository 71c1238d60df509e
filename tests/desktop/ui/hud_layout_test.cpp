// The HUD's placement: distance labels never on each other, on the level's panels, on the
// on-screen controls or off the window; pointers moved off the top panels; the edge arrow kept
// off the pedals; map markers inside the map; text at least 12 pixels tall on a small portrait
// window.
#include "desktop/ui/hud_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp {
namespace {

// Every character is half as wide as the text is tall.
const TextWidth halfWide = [](const std::string& text, float px) { return static_cast<float>(text.size()) * px / 2; };

// Takes the left, top, right and bottom edges in window pixels, with y growing downwards.
UiRect rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

// The level at 1280 x 720: the top plates (timer, objective line, parking bar) and the pedals.
const std::vector<UiRect> levelPanels{rect(480, 12, 800, 100), rect(330, 106, 950, 146), rect(430, 156, 850, 212),
                                      rect(965, 520, 1095, 680), rect(1115, 460, 1245, 680)};

// Checks every label against the window, the blocked rectangles, the later labels and all
// pointers. Starting the inner loop at i + 1 tests each pair of labels once. An empty label list
// passes, so callers check for labels themselves.
void expectApart(const HudTargetLayout& layout, const std::vector<UiRect>& blocked, Vec2 size) {
    for (std::size_t i = 0; i < layout.labels.size(); ++i) {
        const HudText& a = layout.labels[i];
        SCOPED_TRACE(a.text);
        EXPECT_GE(a.box.min.x, 0);
        EXPECT_GE(a.box.min.y, 0);
        EXPECT_LE(a.box.max.x, size.x);
        EXPECT_LE(a.box.max.y, size.y);
        for (const UiRect& b : blocked)
            EXPECT_FALSE(overlaps(a.box, b)) << "on a panel or a control";
        for (std::size_t j = i + 1; j < layout.labels.size(); ++j)
            EXPECT_FALSE(overlaps(a.box, layout.labels[j].box)) << "on " << layout.labels[j].text;
        // A pointer's box stands on its tip: one width to either side and 1.6 widths up. With the
        // tip at (640, 400) and a width of 10 it covers x 630 to 650 and y 384 to 400.
        for (const HudPointer& p : layout.pointers)
            EXPECT_FALSE(overlaps(a.box, {{p.tip.x - p.width, p.tip.y - 1.6f * p.width}, {p.tip.x + p.width, p.tip.y}}))
                << "on a pointer";
    }
}

TEST(HudLayout, DistanceLabelsKeepOffEachOtherThePanelsAndTheControls) {
    const Vec2 size{1280, 720};
    const struct Case {
        const char* what;
        std::vector<HudTarget> targets;
    } cases[] = {
        {"two enemies side by side", {{{640, 400}, true, 4, true}, {{652, 402}, true, 6, true}}},
        {"a bay right under the parking bar", {{{640, 190}, true, 12, false}}},
        {"an enemy under the objective line and one beside it",
         {{{600, 130}, true, 30, true}, {{660, 160}, true, 31, true}}},
        {"an enemy behind the gas pedal", {{{1180, 560}, true, 9, true}}},
        {"a crowd at the window's corner",
         {{{4, 716}, true, 3, true}, {{10, 710}, true, 5, true}, {{16, 704}, true, 7, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HudTargetLayout layout = layOutTargets(c.targets, size, levelPanels, halfWide);
        // Pointers must match the targets one for one, but labels only have to exist: in a crowd
        // the layout may leave some out rather than let them overlap.
        ASSERT_EQ(layout.pointers.size(), c.targets.size()) << "every target on screen has its pointer";
        EXPECT_FALSE(layout.labels.empty());
        expectApart(layout, levelPanels, size);
    }
}

// The farther target is passed first, so the expected order can only come from sorting by
// distance. The targets are 4 pixels apart, while "4 m" at 18 pixels would be 27 wide by halfWide,
// so the labels cannot both sit centred over their targets.
TEST(HudLayout, TwoEnemiesInLineEachShowTheirOwnDistance) {
    const HudTargetLayout layout =
        layOutTargets({{{640, 400}, true, 6, true}, {{644, 400}, true, 4, true}}, {1280, 720}, levelPanels, halfWide);
    ASSERT_EQ(layout.labels.size(), 2u);
    EXPECT_EQ(layout.labels[0].text, "4 m") << "the nearest first";
    EXPECT_EQ(layout.labels[1].text, "6 m");
    expectApart(layout, levelPanels, {1280, 720});
}

TEST(HudLayout, PointersComeOutFromUnderTheTopPanels) {
    // The target lies on the objective line, y 106 to 146. The parking bar starts only 10 pixels
    // below and ends at 212, so a pointer too tall for that gap has to pass both plates.
    const HudTargetLayout layout = layOutTargets({{{640, 120}, true, 20, false}}, {1280, 720}, levelPanels, halfWide);
    ASSERT_EQ(layout.pointers.size(), 1u);
    const HudPointer& p = layout.pointers[0];
    const UiRect box{{p.tip.x - p.width, p.tip.y - 1.6f * p.width}, {p.tip.x + p.width, p.tip.y}};
    for (const UiRect& panel : levelPanels)
        EXPECT_FALSE(overlaps(box, panel));
    EXPECT_NEAR(p.tip.x, 640, 0.5f) << "straight down";
}

TEST(HudLayout, TheEdgeArrowTowardATargetOutOfViewKeepsOffThePedals) {
    // Out of view low on the right: toward the pedals.
    const HudTargetLayout layout = layOutTargets({{{1500, 900}, false, 40, true}, {{640, 400}, true, 60, true}},
                                                 {1280, 720}, levelPanels, halfWide);
    // The edge arrow is optional, so it is asserted before it is dereferenced.
    ASSERT_TRUE(layout.edge);
    const HudEdgeArrow& e = *layout.edge;
    EXPECT_GT(e.direction.x, 0);
    EXPECT_GT(e.direction.y, 0);
    // The arrow is taken as two widths long behind its tip, and the box around both ends is grown
    // by one width. With direction (0.8, 0.6), width 10 and tip (900, 400), back is (884, 388) and
    // the box spans x 874 to 910 and y 378 to 410.
    const Vec2 back{e.tip.x - e.direction.x * 2 * e.width, e.tip.y - e.direction.y * 2 * e.width};
    const UiRect box{{std::min(e.tip.x, back.x) - e.width, std::min(e.tip.y, back.y) - e.width},
                     {std::max(e.tip.x, back.x) + e.width, std::max(e.tip.y, back.y) + e.width}};
    for (const UiRect& panel : levelPanels)
        EXPECT_FALSE(overlaps(box, panel)) << "under a pedal";
    EXPECT_FALSE(layOutTargets({{{640, 400}, true, 5, true}}, {1280, 720}, {}, halfWide).edge)
        << "no arrow while the nearest target is in view";
}

TEST(HudLayout, TextIsAtLeastTwelvePixelsTallOnASmallPortraitWindow) {
    EXPECT_GE(hudTextPx({540, 960}, 18), 12);
    // Here both ratios to 1280 x 720 would take 26 below the minimum: 6.5 by width and 7.2 by
    // height.
    EXPECT_GE(hudTextPx({320, 200}, 26), 12);
    EXPECT_FLOAT_EQ(hudTextPx({1280, 720}, 18), 18) << "scaled as designed where that is big enough";
    const HudTargetLayout layout = layOutTargets({{{270, 500}, true, 8, true}}, {540, 960}, {}, halfWide);
    ASSERT_EQ(layout.labels.size(), 1u);
    EXPECT_GE(layout.labels[0].px, 12);
}

TEST(HudLayout, MapMarkersStayInsideTheMap) {
    const UiRect map = rect(1000, 100, 1200, 300);
    const struct Case {
        Vec2 at, kept;
    } cases[] = {
        {{1100, 200}, {1100, 200}}, // inside: where it is
        {{1300, 50}, {1190, 110}},  // beyond the corner: at the corner, a marker's size in
        {{990, 200}, {1010, 200}},
    };
    // The margin of 10 shrinks the map to x 1010 to 1190 and y 110 to 290, and each axis is
    // clamped alone. The marker at (990, 200) therefore moves to x 1010 and keeps its y.
    for (const Case& c : cases) {
        const Vec2 kept = keepInside(c.at, map, 10);
        EXPECT_FLOAT_EQ(kept.x, c.kept.x);
        EXPECT_FLOAT_EQ(kept.y, c.kept.y);
    }
}

} // namespace
} // namespace wp
