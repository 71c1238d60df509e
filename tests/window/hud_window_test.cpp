// The HUD drawn over a level in a window of each shape: a pointer over each target in view, the
// arena map with the player's marker, and the on-screen pedals with their captions.
#include "tests/window/window_fixture.h"

#include "desktop/input/touch_controls.h"
#include "desktop/ui/hud_layout.h"
#include "desktop/ui/hud_renderer.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/vehicle.h"

#include <cmath>
#include <string>

namespace wp::test {
namespace {

struct Shape {
    const char* name;
    Vec2 size;
    friend void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }
};

// Pixels near `rgb` (the HUD draws its pointers and markers in flat colours).
int pixelsOf(const Texture& p, const UiRect& r, const int (&rgb)[3], int tolerance = 40) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(p.height, static_cast<int>(r.max.y)); ++y)
        for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(p.width, static_cast<int>(r.max.x)); ++x) {
            const std::uint8_t* c = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            n += std::abs(c[0] - rgb[0]) + std::abs(c[1] - rgb[1]) + std::abs(c[2] - rgb[2]) < tolerance;
        }
    return n;
}

constexpr int enemyPointer[3] = {255, 90, 60};
constexpr int playerMarker[3] = {80, 190, 255};

class HudWindowTest : public WindowTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { resize(GetParam().size); }
};

TEST_P(HudWindowTest, PointersTheMapAndThePedalsAreDrawn) {
    const Vec2 size = GetParam().size;
    const float area = hudScale(size) * hudScale(size); // pixel counts shrink with the HUD
    play("set LevelManegs.Levelindex 10\nscene Gameplay\nautoplay 4\n");
    const Texture picture = frames(3);
    ASSERT_EQ(picture.width, static_cast<int>(size.x));
    const Camera* camera = Camera::main();
    ASSERT_TRUE(camera);

    // A pointer over each enemy in view: the pointer's colour in a band over it.
    const MapBox map = mapBoxFor(size);
    const UiRect mapRect{map.min, map.max};
    int inView = 0;
    engine().forEachObject([&](GameObject& o) {
        const auto* m = o.getComponent<MapMarker>();
        if (!m || !m->isActiveAndEnabled() || !m->isTarget() || m->kind != MapMarker::Kind::enemy)
            return;
        const ScreenPoint p = projectToScreen(*camera, o.position() + Vec3{0, 3.2f, 0}, size);
        if (!p.inFront || p.at.x < 40 || p.at.x > size.x - 40 || p.at.y < 0 || p.at.y > size.y)
            return;
        ++inView;
        const UiRect band{{p.at.x - 40, 0}, {p.at.x + 40, size.y}};
        EXPECT_GT(pixelsOf(picture, band, enemyPointer, 30), 60 * area) << "no pointer over the enemy " << o.name;
    });
    ASSERT_GE(inView, 1) << "the level starts with an enemy in view";

    // The map: the player's dart inside its box.
    EXPECT_GT(pixelsOf(picture, mapRect, playerMarker), 30 * area) << "no player marker on the map";

    // The pedals: an outline and a caption brighter than the ground round them.
    TouchControls controls;
    controls.layout(VehicleController::inputMode, size);
    int pedals = 0;
    for (const TouchControl& c : controls.controls()) {
        if (c.kind != TouchControl::Kind::gas && c.kind != TouchControl::Kind::brake)
            continue;
        ++pedals;
        const UiRect box{{c.center.x - c.size.x / 2, c.center.y - c.size.y / 2},
                         {c.center.x + c.size.x / 2, c.center.y + c.size.y / 2}};
        int bright = 0;
        for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
            for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x)
                bright += luminance(picture, x, y) > 200;
        EXPECT_GT(bright, 40 * area) << "the pedal at (" << c.center.x << ", " << c.center.y << ") is not drawn";
    }
    EXPECT_EQ(pedals, 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudWindowTest,
                         ::testing::Values(Shape{"Landscape", {1280, 720}}, Shape{"Portrait", {540, 960}}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

} // namespace
} // namespace wp::test
