// The build-order main menu: the first Play of a run waits twenty seconds behind the loading
// overlay, later ones leave at once; the exit dialog swaps with the four buttons; every press
// clicks once.
#include "menus/main_menu.h"

#include "tests/menus/first_screens_fixture.h"

namespace wp {
namespace {

using test::FirstScreensTest;

// The builder assigns menu_ each time it runs, so after reopen() a test must go through menu_
// again and not keep an older pointer.
class MainMenuTest : public FirstScreensTest {
protected:
    void SetUp() override {
        FirstScreensTest::SetUp();
        build_ = [this](Scene& s) {
            GameObject& root = s.create("Root");
            root.addComponent<AudioSource>();
            menu_ = &root.addComponent<MainMenu>();
            menu_->buttonSound = AudioClip{"tap"};
            auto hidden = [&](const char* name) {
                GameObject& o = s.create(name);
                o.setActive(false);
                return &o;
            };
            menu_->btplay = hidden("Play");
            menu_->btmoreapps = hidden("More");
            menu_->btrateus = hidden("Rate");
            menu_->btexit = hidden("Exit");
            menu_->dialogexit = hidden("Dialog");
            menu_->loading = hidden("Loading");
        };
        // The builder has to be in place before the engine starts. The tick then lets the menu's
        // start code run, which shows the four buttons.
        engine_.start();
        engine_.tick(test::frame);
    }
    [[nodiscard]] std::vector<bool> buttons() const {
        return {menu_->btplay->activeSelf(), menu_->btmoreapps->activeSelf(), menu_->btrateus->activeSelf(),
                menu_->btexit->activeSelf()};
    }
    // Totals the whole event list, so presses made before and after reopen() add up.
    [[nodiscard]] int taps() {
        int n = 0;
        for (const AudioEvent& e : engine_.audio().events())
            n += e.clip.name == "tap";
        return n;
    }
    void reopen() {
        // A requested load is applied by a tick, so the new menu can be used only after the next
        // line.
        engine_.loadScene("Menu");
        engine_.tick(test::frame);
    }

    MainMenu* menu_ = nullptr;
};

TEST_F(MainMenuTest, TheFirstPlayWaitsTwentySecondsAndLaterOnesLeaveAtOnce) {
    // The builder left all four hidden, so this result comes from the menu's own start code.
    EXPECT_EQ(buttons(), std::vector<bool>(4, true)); // showbutton on start
    EXPECT_EQ(taps(), 0);
    menu_->Play();
    // The flag is static and outlives the scene. That is how the menu built by reopen() knows that
    // a Play has already happened and skips both overlay and wait.
    EXPECT_TRUE(MainMenu::firstcheck);
    EXPECT_TRUE(menu_->loading->activeSelf());
    seconds(19.9f);
    EXPECT_EQ(engine_.activeSceneName(), "Menu");
    seconds(0.2f);
    EXPECT_EQ(engine_.activeSceneName(), "Main Menu"); // build index 0 + 1

    reopen();
    menu_->Play();
    EXPECT_FALSE(menu_->loading->activeSelf());
    // One frame is enough here, against 20.1 s for the first Play.
    engine_.tick(test::frame);
    EXPECT_EQ(engine_.activeSceneName(), "Main Menu");
    EXPECT_EQ(taps(), 2);
}

TEST_F(MainMenuTest, TheExitDialogSwapsWithTheButtons) {
    menu_->Exit();
    EXPECT_TRUE(menu_->dialogexit->activeSelf());
    EXPECT_EQ(buttons(), std::vector<bool>(4, false));
    menu_->ButtonNo();
    EXPECT_FALSE(menu_->dialogexit->activeSelf());
    EXPECT_EQ(buttons(), std::vector<bool>(4, true));
    // Checked before ButtonYes, so the quit request can only come from Yes and not from Exit or
    // No.
    EXPECT_FALSE(engine_.app().quitRequested());
    menu_->ButtonYes();
    EXPECT_TRUE(engine_.app().quitRequested());
    // One tap each for Exit, No and Yes.
    EXPECT_EQ(taps(), 3);
}

TEST_F(MainMenuTest, StorePagesWithoutAConfigurationAreLoggedAndStillClick) {
    menu_->MoreApps();
    menu_->RateUs();
    EXPECT_TRUE(logged("error: MainMenu: no configuration to open more apps with"));
    EXPECT_TRUE(logged("error: MainMenu: no configuration to open the store page with"));
    // Each press logs its own error and opens no page, yet both still sound.
    EXPECT_TRUE(engine_.app().openedUrls().empty());
    EXPECT_EQ(taps(), 2);
}

} // namespace
} // namespace wp
