// The build-order main menu: the first Play of a run waits twenty seconds behind the loading
// overlay, later ones leave at once; the exit dialog swaps with the four buttons; every press
// clicks once.
#include "menus/main_menu.h"

#include "tests/menus/first_screens_fixture.h"

namespace wp {
namespace {

using test::FirstScreensTest;

class MainMenuTest : public FirstScreensTest {
protected:
    void SetUp() override {
        FirstScreensTest::SetUp();
        build = [this](Scene& s) {
            GameObject& root = s.create("Root");
            root.addComponent<AudioSource>();
            menu = &root.addComponent<MainMenu>();
            menu->buttonSound = AudioClip{"tap"};
            auto hidden = [&](const char* name) {
                GameObject& o = s.create(name);
                o.setActive(false);
                return &o;
            };
            menu->btplay = hidden("Play");
            menu->btmoreapps = hidden("More");
            menu->btrateus = hidden("Rate");
            menu->btexit = hidden("Exit");
            menu->dialogexit = hidden("Dialog");
            menu->loading = hidden("Loading");
        };
        engine.start();
        engine.tick(test::frame);
    }
    [[nodiscard]] std::vector<bool> buttons() const {
        return {menu->btplay->activeSelf(), menu->btmoreapps->activeSelf(), menu->btrateus->activeSelf(),
                menu->btexit->activeSelf()};
    }
    [[nodiscard]] int taps() {
        int n = 0;
        for (const AudioEvent& e : engine.audio().events())
            n += e.clip.name == "tap";
        return n;
    }
    void reopen() {
        engine.loadScene("Menu");
        engine.tick(test::frame);
    }

    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, TheFirstPlayWaitsTwentySecondsAndLaterOnesLeaveAtOnce) {
    EXPECT_EQ(buttons(), std::vector<bool>(4, true)); // showbutton on start
    EXPECT_EQ(taps(), 0);
    menu->Play();
    EXPECT_TRUE(MainMenu::firstcheck);
    EXPECT_TRUE(menu->loading->activeSelf());
    seconds(19.9f);
    EXPECT_EQ(engine.activeSceneName(), "Menu");
    seconds(0.2f);
    EXPECT_EQ(engine.activeSceneName(), "Main Menu"); // build index 0 + 1

    reopen();
    menu->Play();
    EXPECT_FALSE(menu->loading->activeSelf());
    engine.tick(test::frame);
    EXPECT_EQ(engine.activeSceneName(), "Main Menu");
    EXPECT_EQ(taps(), 2);
}

TEST_F(MainMenuTest, TheExitDialogSwapsWithTheButtons) {
    menu->Exit();
    EXPECT_TRUE(menu->dialogexit->activeSelf());
    EXPECT_EQ(buttons(), std::vector<bool>(4, false));
    menu->ButtonNo();
    EXPECT_FALSE(menu->dialogexit->activeSelf());
    EXPECT_EQ(buttons(), std::vector<bool>(4, true));
    EXPECT_FALSE(engine.app().quitRequested());
    menu->ButtonYes();
    EXPECT_TRUE(engine.app().quitRequested());
    EXPECT_EQ(taps(), 3);
}

TEST_F(MainMenuTest, StorePagesWithoutAConfigurationAreLoggedAndStillClick) {
    menu->MoreApps();
    menu->RateUs();
    EXPECT_TRUE(logged("error: MainMenu: no configuration to open more apps with"));
    EXPECT_TRUE(logged("error: MainMenu: no configuration to open the store page with"));
    EXPECT_TRUE(engine.app().openedUrls().empty());
    EXPECT_EQ(taps(), 2);
}

} // namespace
} // namespace wp
