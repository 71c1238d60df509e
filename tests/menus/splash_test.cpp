// The splash hands over to the main menu after two seconds of game clock, and only then.
#include "menus/splash.h"

#include "tests/menus/first_screens_fixture.h"

namespace wp {
namespace {

using test::FirstScreensTest;

TEST_F(FirstScreensTest, SplashOpensTheMainMenuAfterTwoSecondsOfGameClock) {
    open([](Scene& s) { s.create("Splash").addComponent<Splash>(); });
    seconds(1.9f);
    EXPECT_EQ(engine_.activeSceneName(), "Menu");
    engine_.time().timeScale = 0; // a frozen clock holds the splash
    seconds(5);
    EXPECT_EQ(engine_.activeSceneName(), "Menu");
    engine_.time().timeScale = 1;
    seconds(0.2f);
    EXPECT_EQ(engine_.activeSceneName(), "Main Menu");
}

} // namespace
} // namespace wp
