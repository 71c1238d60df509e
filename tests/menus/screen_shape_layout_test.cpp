// The portrait arrangement: the places applied at start by the screen's shape, swapped when the
// screen turns, and the built places back in landscape.
#include "menus/screen_shape_layout.h"
#include "tests/menus/menu_fixture.h"

#include <utility>

namespace wp {
namespace {

// Checks that a layout component moves and resizes one rectangle according to whether the screen
// is taller than wide. SetUp registers a scene with a card built for landscape and a layout that
// holds its portrait place. Each test sets the screen size before it runs the scene, so the first
// arrangement already reflects it, and then reads the rectangle back.
class ScreenShapeLayoutTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        builders_["Missions"] = [this](Scene& s) {
            GameObject& o = s.create("Card");
            rect_ = &o.addComponent<RectTransform>();
            rect_->anchoredPosition = {-400, 0};
            rect_->size = {360, 300};
            layout_ = &s.create("Layout").addComponent<ScreenShapeLayout>();
            layout_->add(*rect_, {0, 420}, {880, 420});
        };
    }
    // Pairs can be compared and printed by EXPECT_EQ without relying on an equality operator for
    // Vec2.
    static std::pair<float, float> at(Vec2 v) { return {v.x, v.y}; }

    RectTransform* rect_ = nullptr;
    ScreenShapeLayout* layout_ = nullptr;
};

TEST_F(ScreenShapeLayoutTest, ATallScreenGetsThePortraitPlacesFromTheStart) {
    engine_.input().screenSize = {1080, 1920};
    run("Missions");
    EXPECT_TRUE(layout_->portrait());
    EXPECT_EQ(at(rect_->anchoredPosition), at({0, 420}));
    EXPECT_EQ(at(rect_->size), at({880, 420}));
}

TEST_F(ScreenShapeLayoutTest, TurningTheScreenSwapsThePlacesBothWays) {
    engine_.input().screenSize = {2400, 1080};
    run("Missions");
    EXPECT_FALSE(layout_->portrait());
    EXPECT_EQ(at(rect_->anchoredPosition), at({-400, 0}));
    engine_.input().screenSize = {1080, 2400};
    // The swap is only expected once a frame has run, so tick before reading the rectangle.
    engine_.tick(test::frame);
    EXPECT_EQ(at(rect_->size), at({880, 420}));
    engine_.input().screenSize = {720, 720}; // square counts as landscape
    engine_.tick(test::frame);
    EXPECT_EQ(at(rect_->anchoredPosition), at({-400, 0}));
    EXPECT_EQ(at(rect_->size), at({360, 300}));
}

} // namespace
} // namespace wp
