// The road from the splash to a level screen in a window, pressing the screens' real buttons with
// the mouse: each screen is drawn (not blank, its labels where the widget tree has them, the
// button about to be pressed in its own colour) before the click that leaves it.
#include "platform/game_object.h"
#include "tests/window/window_fixture.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <string>

namespace wp::test {
namespace {

class MenuWalkWindowTest : public WindowTest {
protected:
    // The middle of the button on the object called `name`, as the last frame drew it.
    [[nodiscard]] std::optional<Vec2> buttonCentre(const std::string& name) {
        for (const UiTarget& t : loop().shown().targets)
            if (const Button* b = t.button.get(); b && b->gameObject().name == name) {
                const UiRect r = t.quad.bounds();
                return Vec2{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
            }
        return std::nullopt;
    }
    // A left click of the mouse there: down in one frame, up in the next.
    void click(Vec2 at) {
        const auto x = static_cast<Sint32>(std::lround(at.x));
        const auto y = static_cast<Sint32>(std::lround(at.y));
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        frames(1);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        frames(1);
    }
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
