// Keyboard and gamepad focus: it shows on the first key, steps in reading order, goes the way an
// arrow points, skips what cannot be pressed, follows a panel that covers the screen, and presses.
#include "desktop/ui/ui_focus.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp {
namespace {

std::vector<std::string> pressed;

class Presses : public Component {
    WP_COMPONENT(Presses)
public:
    void Press(std::string name) { pressed.push_back(std::move(name)); }
};
const ClassInfo Presses::info{"Presses", {WP_OP(Press)}, {}};

class UiFocusTest : public ::testing::Test {
protected:
    // A 2 x 2 grid of buttons (TopLeft, TopRight, BottomLeft, BottomRight), a disabled one in the
    // middle, and a hidden panel covering the screen with one button.
    void SetUp() override {
        pressed.clear();
        engine_.registerScene("Screen", [&](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.addComponent<Canvas>();
            Presses& target = canvas.addComponent<Presses>();
            auto button = [&](const char* name, GameObject& parent, Vec2 at) -> Button& {
                GameObject& o = s.create(name, &parent);
                o.addComponent<RectTransform>().anchoredPosition = at;
                o.addComponent<RawImage>();
                Button& b = o.addComponent<Button>();
                b.bind(target, "Press", Value{std::string(name)});
                return b;
            };
            // Created out of reading order on purpose.
            button("BottomRight", canvas, {200, -150});
            button("TopLeft", canvas, {-200, 150});
            button("BottomLeft", canvas, {-200, -150});
            button("TopRight", canvas, {200, 170}); // a little higher: still the same row
            disabled_ = &button("Disabled", canvas, {0, 0});
            disabled_->interactable = false;
            // An ad's button, first in reading order; shown by the tests that want it.
            ad_ = &button("Ad", canvas, {-400, 250});
            ad_->focus = Button::Focus::last;
            ad_->gameObject().setActive(false);
            panel_ = &s.create("Panel", &canvas);
            auto& t = panel_->addComponent<RectTransform>();
            t.anchorMin = {0, 0};
            t.anchorMax = {1, 1};
            t.size = {0, 0};
            panel_->addComponent<RawImage>();
            button("PanelButton", *panel_, {0, -100});
            button("PanelMain", *panel_, {200, -100}).focus = Button::Focus::first;
            panel_->setActive(false);
        });
        engine_.start();
    }

    UiDisplayList shown() { return buildUiDisplayList(engine_, {1280, 720}); }
    std::string focusedName() {
        Button* b = focus_.focused(shown());
        return b ? b->gameObject().name : "none";
    }
    void move(FocusMove m) { focus_.move(shown(), m); }

    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    UiFocus focus_;
    Button* named(const char* name) { return engine_.find(name)->getComponent<Button>(); }

    Button* disabled_ = nullptr;
    Button* ad_ = nullptr;
    GameObject* panel_ = nullptr;
};

TEST_F(UiFocusTest, ReachableButtonsComeInReadingOrder) {
    std::vector<std::string> names;
    for (Button* b : UiFocus::reachable(shown()))
        names.push_back(b->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"TopLeft", "TopRight", "BottomLeft", "BottomRight"}));
}

TEST_F(UiFocusTest, TheFirstKeyShowsTheFocusThenKeysMoveIt) {
    EXPECT_EQ(focusedName(), "none");
    move(FocusMove::right);
    EXPECT_EQ(focusedName(), "TopLeft") << "the first key only shows the focus";
    const struct Step {
        FocusMove move;
        const char* then;
    } steps[] = {
        {FocusMove::right, "TopRight"},   {FocusMove::right, "TopRight"},       // nothing further right
        {FocusMove::down, "BottomRight"}, {FocusMove::left, "BottomLeft"},      // over the disabled one
        {FocusMove::up, "TopLeft"},       {FocusMove::previous, "BottomRight"}, // Shift+Tab wraps
        {FocusMove::next, "TopLeft"},     {FocusMove::next, "TopRight"},
    };
    for (const Step& s : steps) {
        move(s.move);
        EXPECT_EQ(focusedName(), s.then);
    }
}

TEST_F(UiFocusTest, PressingClicksTheFocusedButtonOnceItShows) {
    focus_.press(shown());
    EXPECT_TRUE(pressed.empty()) << "the first press only shows the focus";
    move(FocusMove::down);
    focus_.press(shown());
    EXPECT_EQ(pressed, (std::vector<std::string>{"BottomLeft"}));

    focus_.hide(); // the mouse moved
    EXPECT_EQ(focusedName(), "none");
    focus_.press(shown());
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_EQ(focusedName(), "BottomLeft") << "the focus comes back where it was";
}

TEST_F(UiFocusTest, APanelOverTheScreenTakesTheFocusAndGivesItBack) {
    move(FocusMove::next);
    move(FocusMove::next);
    EXPECT_EQ(focusedName(), "TopRight");
    panel_->setActive(true);
    EXPECT_EQ(focusedName(), "PanelMain") << "the panel's main action; the buttons under it cannot be reached";
    move(FocusMove::left);
    EXPECT_EQ(focusedName(), "PanelButton");
    move(FocusMove::up);
    EXPECT_EQ(focusedName(), "PanelButton");
    panel_->setActive(false);
    EXPECT_EQ(focusedName(), "TopLeft");

    disabled_->interactable = true;
    EXPECT_EQ(UiFocus::reachable(shown()).size(), 5u) << "a button that can be pressed again is reachable";
}

TEST_F(UiFocusTest, TheFocusStartsOnTheMainActionAndNeverOnAnAd) {
    ad_->gameObject().setActive(true);
    move(FocusMove::down);
    EXPECT_EQ(focusedName(), "TopLeft") << "not on the ad, though it reads first";
    std::vector<std::string> names;
    for (Button* b : UiFocus::reachable(shown()))
        names.push_back(b->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"TopLeft", "TopRight", "BottomLeft", "BottomRight", "Ad"}))
        << "the ad comes last in the Tab order";

    named("BottomRight")->focus = Button::Focus::first;
    UiFocus fresh;
    fresh.move(shown(), FocusMove::next);
    ASSERT_NE(fresh.focused(shown()), nullptr);
    EXPECT_EQ(fresh.focused(shown())->gameObject().name, "BottomRight") << "the main action";
}

TEST_F(UiFocusTest, AMainActionThatShowsLaterTakesTheFocusUntilThePlayerMovesIt) {
    Button* main = named("BottomRight");
    main->focus = Button::Focus::first;
    main->gameObject().setLocalPosition(
        {-1000, main->gameObject().localPosition().y,
         main->gameObject().localPosition().z}); // still sliding in: covered by nothing, but parked
    move(FocusMove::next);
    EXPECT_EQ(focusedName(), "TopLeft");
    main->gameObject().setLocalPosition(
        {0, main->gameObject().localPosition().y, main->gameObject().localPosition().z});
    EXPECT_EQ(focusedName(), "BottomRight") << "it slid in";

    move(FocusMove::up);
    EXPECT_EQ(focusedName(), "TopRight");
    main->gameObject().setActive(false);
    main->gameObject().setActive(true);
    EXPECT_EQ(focusedName(), "TopRight") << "where the player put it";
}

// A button disabled under the focus (a ">" at the last choice) hands it on the way the player
// moved it there, not back where it came from.
TEST_F(UiFocusTest, AButtonDisabledUnderTheFocusHandsItOnTheWayThePlayerMoved) {
    const struct Case {
        const char* from;
        FocusMove move;
        const char* onto; // the button that gets disabled
        const char* after;
    } cases[] = {
        {"BottomLeft", FocusMove::up, "TopLeft", "TopRight"},       // the nearest that way
        {"TopLeft", FocusMove::right, "TopRight", "BottomLeft"},    // none further right: on in reading order
        {"BottomRight", FocusMove::left, "BottomLeft", "TopRight"}, // none further left: back in reading order
        {"TopLeft", FocusMove::next, "TopRight", "BottomLeft"},
        {"BottomLeft", FocusMove::previous, "TopRight", "TopLeft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.onto);
        UiFocus f;
        f.move(shown(), FocusMove::next);
        for (int i = 0; i < 8 && f.focused(shown()) != named(c.from); ++i)
            f.move(shown(), FocusMove::next);
        ASSERT_EQ(f.focused(shown()), named(c.from));
        f.move(shown(), c.move);
        ASSERT_EQ(f.focused(shown()), named(c.onto));
        named(c.onto)->interactable = false;
        Button* now = f.focused(shown());
        EXPECT_EQ(now ? now->gameObject().name : "none", c.after);
        named(c.onto)->interactable = true;
    }
}

} // namespace
} // namespace wp
