// The keyboard focus in a window: on the first key it shows on the main action of each screen and
// panel (never on an ad), drawn as a breathing ring of its own outside the button; at the last
// graphics level the disabled ">" hands the focus on instead of back to "<".
#include "tests/window/window_fixture.h"

#include "platform/app.h"
#include "platform/game_object.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

namespace wp::test {
namespace {

class FocusWindowTest : public WindowTest {
protected:
    void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = code;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
        frames(1);
    }
    std::string focused() {
        const Button* b = loop().focused();
        return b ? b->gameObject().name : "none";
    }
    // The first key of a screen, once it has settled (and the mouse has hidden the focus): where
    // the focus shows.
    std::string firstFocus() {
        frames(40);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        SDL_PushEvent(&e);
        frames(1);
        key(SDLK_DOWN);
        frames(2);
        return focused();
    }
};

// Pixels of the ring's pale blue.
bool ringColoured(const Texture& p, int x, int y) {
    const std::uint8_t* c =
        &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
    return c[2] > 150 && c[2] > c[0] + 60 && c[1] > c[0] + 40;
}

struct Case {
    const char* script;
    const char* main;
};

TEST_F(FocusWindowTest, TheFocusStartsOnTheMainActionOfEachMenuScreenAndPanel) {
    play("store set UnlockedLevel int 3\nstore set UnlockedL1 int 3\nstore set UnlockedL2 int 3\n");
    const Case cases[] = {
        {"scene Main Menu\nwait 0.5\n", "PlayButton"},
        {"press QuitButton\n", "NoButton"}, // not Yes, and not the ad in the middle of the panel
        {"press NoButton\npress SettingsButton\n", "DoneButton"},
        {"press DoneButton\n", "PlayButton"}, // back on the screen when the panel closes
        {"scene Vehicle Selection\nwait 0.5\n", "NextButton"},
        {"scene Missions\nwait 0.5\n", "Mission0"},
        {"scene Levelselection\nwait 1\n", "Level3"}, // the newest level
        {"scene Levelselection 2\nwait 1\n", "Level3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        play(c.script);
        EXPECT_EQ(firstFocus(), c.main);
    }
}

TEST_F(FocusWindowTest, TheFocusStartsOnTheMainActionOfEachLevelPanel) {
    const Case cases[] = {
        {"set LevelManegs.Levelindex 0\nscene Gameplay\nwait 0.5\n", "StartButton"},
        {"call GameManager.OnMissionStart\nwait 0.3\ncall GameManager.OnPause\n", "ResumeButton"},
        {"call GameManager.OnResume\ncall GameManager.OnTimesup\n", "RestartButton"},
        {"scene Gameplay\nautoplay\nwait 0.5\n", "NextButton"}, // not the house ad's button beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        play(c.script);
        EXPECT_EQ(firstFocus(), c.main);
    }
}

TEST_F(FocusWindowTest, TheRingIsDrawnOutsideTheButtonAndBreathes) {
    play("scene Main Menu\nwait 0.5\n");
    ASSERT_EQ(firstFocus(), "PlayButton");
    const std::optional<Vec2> middle = buttonCentre("PlayButton");
    ASSERT_TRUE(middle);
    const UiRect box = buttonQuad(loop().shown(), *loop().focused())->bounds();
    // The column above the middle of the button's top edge, and the button's own top rows.
    auto ringPixels = [&](const Texture& picture) {
        int n = 0;
        for (int y = static_cast<int>(box.min.y) - 16; y < static_cast<int>(box.min.y); ++y)
            for (int x = static_cast<int>(middle->x) - 20; x < static_cast<int>(middle->x) + 20; ++x)
                n += ringColoured(picture, x, y);
        return n;
    };
    int fewest = 1 << 30, most = 0;
    for (int i = 0; i < 6; ++i) {
        const int n = ringPixels(frames(9));
        fewest = std::min(fewest, n);
        most = std::max(most, n);
    }
    EXPECT_GT(fewest, 40 * 4) << "a band at least 4 pixels thick above the button";
    EXPECT_GT(most, fewest + 40) << "its width breathes";
    const Texture picture = frames(1);
    int inside = 0;
    for (int x = static_cast<int>(middle->x) - 20; x < static_cast<int>(middle->x) + 20; ++x)
        inside += ringColoured(picture, x, static_cast<int>(box.min.y) + 3);
    EXPECT_EQ(inside, 0) << "the ring keeps off the button itself";
}

TEST_F(FocusWindowTest, AtTheHighestGraphicsLevelTheDisabledArrowHandsTheFocusOn) {
    play("scene Main Menu\nwait 0.5\npress SettingsButton\n");
    ASSERT_EQ(firstFocus(), "DoneButton");
    for (int i = 0; i < 30 && focused() != "GfxRight"; ++i)
        key(SDLK_TAB);
    ASSERT_EQ(focused(), "GfxRight");
    // ">" steps from the panel's stepping index up to the highest level, where it greys out.
    for (int i = 0; i < 3 && engine().app().qualityLevel < 2; ++i)
        key(SDLK_RETURN);
    frames(2);
    ASSERT_EQ(engine().app().qualityLevel, 2);
    EXPECT_NE(focused(), "GfxLeft") << "not back to the button that lowers the level";
    EXPECT_NE(focused(), "none");
    key(SDLK_RETURN);
    frames(2);
    EXPECT_EQ(engine().app().qualityLevel, 2) << "the next Enter does not lower it again";
}

} // namespace
} // namespace wp::test
