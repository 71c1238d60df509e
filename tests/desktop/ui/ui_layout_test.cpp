// Widget rectangles: anchors, pivots and sizes inside the parent, canvas scaling to the screen,
// and widget frames (local position, rotation, scale about the pivot).
#include "desktop/ui/ui_layout.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

// Compares each axis on its own with non-fatal checks, so one failure still reports the other
// axis. The 1e-3 tolerance absorbs float rounding in the scaled and rotated results. A failure
// points at these lines rather than at the caller, which is why the case loops add a SCOPED_TRACE
// with the case name.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct PlaceCase {
    const char* name;
    // Anchors are fractions of the parent and the pivot is a fraction of the widget itself; size
    // is added to the span between the anchors, so it is the full size only where both anchors
    // coincide.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, size;
    UiRect expected;
};

TEST(UiLayout, PlacesRectanglesInsideTheParent) {
    const UiRect parent{{100, 50}, {500, 250}}; // 400 x 200
    // Offset case: the anchor point is (300, 150), the pivot lands at (310, 130), and half of 100
    // x 40 on either side gives 260 to 360 and 110 to 150. Top bar: the width is the 400 anchor
    // span plus 0, and the pivot on the top edge hangs 5 below 250, giving 215 to 245.
    const PlaceCase cases[] = {
        {"centred by default", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {{250, 130}, {350, 170}}},
        {"offset from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {100, 40},
         {{260, 110}, {360, 150}}},
        {"top right corner, pivot top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 30}, {{410, 210}, {490, 240}}},
        {"bottom left corner, pivot bottom left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 50}, {{105, 55}, {155, 105}}},
        {"stretched fills exactly with size 0", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, parent},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {{110, 55}, {490, 245}}},
        {"top bar: stretched across, fixed height",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -5},
         {0, 30},
         {{100, 215}, {500, 245}}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh transform for each case keeps one case's values out of the next.
        RectTransform t;
        t.anchorMin = c.anchorMin;
        t.anchorMax = c.anchorMax;
        t.pivot = c.pivot;
        t.anchoredPosition = c.anchoredPosition;
        t.size = c.size;
        const UiRect r = placeRect(&t, parent);
        expectNear(r.min, c.expected.min);
        expectNear(r.max, c.expected.max);
    }
}

TEST(UiLayout, WidgetWithoutRectTransformFillsItsParent) {
    const UiRect parent{{1, 2}, {3, 4}};
    // A null transform is valid input and yields the parent's rectangle unchanged.
    const UiRect r = placeRect(nullptr, parent);
    expectNear(r.min, parent.min);
    expectNear(r.max, parent.max);
}

// The smaller of the two screen-to-reference ratios becomes the scale, and the canvas then grows
// along the other axis to cover the screen. At 1280 x 1024 the ratios are 1 and about 1.42, so the
// scale is 1 and the canvas is 1024 units high.
TEST(UiLayout, CanvasFitsItsReferenceResolutionToTheScreen) {
    struct Case {
        const char* name;
        bool scaleWithScreen;
        Vec2 screen;
        Vec2 canvasSize;
    } cases[] = {
        {"same size", true, {1280, 720}, {1280, 720}},
        {"half size", true, {640, 360}, {1280, 720}},
        {"taller screen: width decides", true, {1280, 1024}, {1280, 1024}},
        {"wider screen: height decides", true, {2560, 720}, {2560, 720}},
        {"unscaled: a unit is a pixel", false, {640, 360}, {640, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        canvas.scaleWithScreen = c.scaleWithScreen;
        const CanvasPlacement p = placeCanvas(canvas, c.screen);
        expectNear(p.rect.min, {0, 0});
        expectNear(p.rect.max, c.canvasSize);
        // Canvas y runs up, the screen's down: the canvas's top left is the screen's origin.
        expectNear(p.frame.apply({0, c.canvasSize.y}), {0, 0});
        // Together with the check above this pins two opposite corners, and so both the scale and
        // the flip: at half size, 1280 canvas units must land on pixel 640.
        expectNear(p.frame.apply({c.canvasSize.x, 0}), c.screen);
    }
}

TEST(UiLayout, QuadContainsPointsInsideWhateverItsWinding) {
    // The frame maps y to 100 - y, so the quad covers y 70 to 90 and its corners run the other way
    // round than in plainQuad. A containment test that assumed one winding would fail for one of
    // the two.
    const UiQuad screenQuad = toScreen({1, 0, 0, -1, 0, 100}, {{10, 10}, {50, 30}}); // flipped: y down
    EXPECT_TRUE(screenQuad.contains({30, 80}));
    EXPECT_TRUE(screenQuad.contains({10, 90})); // on an edge
    EXPECT_FALSE(screenQuad.contains({30, 20}));
    EXPECT_FALSE(screenQuad.contains({60, 80}));
    const UiQuad plainQuad = toScreen({}, {{10, 10}, {50, 30}});
    EXPECT_TRUE(plainQuad.contains({30, 20}));
    EXPECT_FALSE(plainQuad.contains({30, 80}));
}

class UiFrameTest : public ::testing::Test {
protected:
    // Declared before the engine, which takes its path while being constructed and is destroyed
    // before the directory.
    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    GameObject& object_ = engine_.createObject("Widget");
    const UiRect rect_{{0, 0}, {100, 50}};
};

TEST_F(UiFrameTest, LocalPositionMovesAWidgetAndScaleGrowsItAboutItsPivot) {
    object_.setLocalPosition({10, 20, 0});
    object_.setLocalScale({2, 2, 1});
    const UiFrame f = widgetFrame({}, object_, rect_, {0.5f, 0.5f});
    // About the pivot (50, 25), x 0 to 100 doubles to -50 to 150 and y 0 to 50 to -25 to 75; the
    // local position is added afterwards and is not scaled.
    const UiRect bounds = toScreen(f, rect_).bounds();
    expectNear(bounds.min, {-50 + 10, -25 + 20});
    expectNear(bounds.max, {150 + 10, 75 + 20});
    EXPECT_NEAR(f.scale(), 2, 1e-4f);
}

TEST_F(UiFrameTest, RotationAboutZTurnsAWidgetCounterclockwiseAboutItsPivot) {
    object_.setLocalEulerAngles({0, 0, 90});
    const UiFrame f = widgetFrame({}, object_, rect_, {0, 0});
    expectNear(f.apply({0, 0}), {0, 0});     // the pivot stays
    expectNear(f.apply({100, 0}), {0, 100}); // +x turns to +y
    EXPECT_NEAR(f.scale(), 1, 1e-4f);
}

TEST_F(UiFrameTest, ChildrenInheritTheirParentsFrame) {
    object_.setLocalScale({0.5f, 0.5f, 1});
    const UiFrame parent = widgetFrame({1, 0, 0, -1, 0, 720}, object_, rect_, {0, 0});
    // The child is never attached to object_ in the scene: only the frame passed to widgetFrame
    // carries the parent's scale and flip.
    GameObject& child = engine_.createObject("Child");
    child.setLocalPosition({20, 0, 0});
    const UiFrame f = widgetFrame(parent, child, rect_, {0, 0});
    expectNear(f.apply({0, 0}), {10, 720});
    // Child position first, then the parent: (100 + 20, 50) halves to (60, 25), and the flip gives
    // y 720 - 25 = 695.
    expectNear(f.apply({100, 50}), {60, 695});
    EXPECT_NEAR(f.scale(), 0.5f, 1e-4f);
}

} // namespace
} // namespace wp
