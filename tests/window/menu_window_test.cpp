// The screens before a level in a window: the main menu's and the garage's labels are drawn where
// the widget tree has them; the garage shows its vehicle in a scene that is not blank.
#include "tests/window/window_fixture.h"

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
}

} // namespace
} // namespace wp::test
