// The screens before a level in a window: the main menu's and the garage's labels are drawn where
// the widget tree has them; the garage shows its vehicle in a scene that is not blank.
#include "tests/window/window_fixture.h"

#include "menus/car_selection.h"
#include "platform/game_object.h"
#include "platform/render.h"

#include <cstdlib>

namespace wp::test {
namespace {

class MenuWindowTest : public WindowTest {};

TEST_F(MenuWindowTest, MainMenuLabelsAreDrawnWhereTheWidgetTreeHasThem) {
    play("scene Main Menu\nwait 1\n");
    const Texture picture = frames(4);
    EXPECT_GE(expectLabelsDrawn(picture, loop().shown()), 1);
}

TEST_F(MenuWindowTest, GarageShowsItsVehicleAndLabels) {
    play("scene Vehicle Selection\nwait 1\n");
    const Texture picture = frames(4);
    expectNotBlank(picture);
    EXPECT_GE(expectLabelsDrawn(picture, loop().shown()), 2);
    // The vehicle's screen rectangle shows shapes, not the sky that is all there is without them.
    const auto* cars = engine().findFirst<CarSelection>();
    ASSERT_TRUE(cars && !cars->vehicleList.empty() && cars->vehicleList[0]);
    const Rect r = projectedRect(*cars->vehicleList[0]);
    const Color sky = Camera::main()->background;
    int inside = 0, drawn = 0;
    for (int y = r.y0; y < r.y1; y += 2)
        for (int x = r.x0; x < r.x1; x += 2) {
            const std::uint8_t* c =
                &picture.rgba[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4];
            ++inside;
            drawn += std::abs(static_cast<float>(c[0]) - sky.r * 255) +
                         std::abs(static_cast<float>(c[1]) - sky.g * 255) +
                         std::abs(static_cast<float>(c[2]) - sky.b * 255) >
                     30;
        }
    ASSERT_GT(inside, 1000);
    EXPECT_GT(drawn, inside * 9 / 10) << "the vehicle shows at " << drawn << " of " << inside << " points";
}

} // namespace
} // namespace wp::test
