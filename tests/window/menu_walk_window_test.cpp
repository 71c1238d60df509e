// The road from the splash to a level screen in a window, pressing the screens' real buttons with
// the mouse: each screen is drawn (not blank, its labels where the widget tree has them, the
// button about to be pressed in its own colour) before the click that leaves it.
#include "platform/game_object.h"
#include "tests/window/window_fixture.h"

#include <cmath>
#include <string>

namespace wp::test {
namespace {

class MenuWalkWindowTest : public WindowTest {
protected:
    // Checks the screen now shown, then presses `button` on it.
    void checkScreenAndPress(const char* scene, const char* button, int labels) {
        SCOPED_TRACE(scene);
        ASSERT_EQ(engine().activeSceneName(), scene);
        const Texture picture = frames(3);
        expectNotBlank(picture);
        EXPECT_GE(expectLabelsDrawn(picture, loop().shown()), labels);
        const std::optional<Vec2> at = buttonCentre(button);
        ASSERT_TRUE(at) << button << " is not drawn";
        // Away from its caption, the button shows its own colour, not the background's.
        const int x = static_cast<int>(at->x);
        const int y = static_cast<int>(at->y) - 24;
        EXPECT_GT(std::abs(luminance(picture, x, y) - luminance(picture, 4, 4)), 12) << button;
        click(*at);
    }
};

TEST_F(MenuWalkWindowTest, SplashToALevelScreenByTheirOwnButtons) {
    const Texture splash = frames(3);
    EXPECT_EQ(engine().activeSceneName(), "Splash");
    EXPECT_GE(expectLabelsDrawn(splash, loop().shown()), 2);
    play("wait 2.1\n");

    checkScreenAndPress("Main Menu", "PlayButton", 8);
    EXPECT_TRUE(engine().find("Loading")) << "the loading overlay is shown";
    play("wait 10.1\n");

    checkScreenAndPress("Vehicle Selection", "NextButton", 3);
    play("wait 0.5\n");

    checkScreenAndPress("Missions", "Mission0", 3);
    play("wait 8.1\n");

    ASSERT_EQ(engine().activeSceneName(), "Levelselection 1");
    const Texture levels = frames(60); // the level buttons have slid in
    expectNotBlank(levels);
    const std::optional<Vec2> first = buttonCentre("Level1");
    ASSERT_TRUE(first);
    EXPECT_GT(std::abs(luminance(levels, static_cast<int>(first->x), static_cast<int>(first->y) - 30) -
                       luminance(levels, 4, 4)),
              12);
}

} // namespace
} // namespace wp::test
