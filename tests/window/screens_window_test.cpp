// Every menu screen, panel and level screen in a window of each shape (landscape 1280x720,
// portrait 540x960): each text of the screen is drawn, and each button is drawn whole inside the
// window, stands out from what lies round it, and takes a mouse click at its middle.
#include "tests/window/window_fixture.h"

#include "platform/binding.h"
#include "platform/game_object.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace wp::test {
namespace {

// Counts the clicks of the button on its object, bound in place of the button's own operations
// so that a click checks the button without leaving the screen.
class ClickRecord : public Component {
    WP_COMPONENT(ClickRecord)
public:
    int clicks = 0;
    void record() { ++clicks; }
};
const ClassInfo ClickRecord::info{"ClickRecord", {WP_OP(record)}, {}};

struct Shape {
    const char* name;
    Vec2 size;
    friend void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }
};

bool under(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root)
            return true;
    return false;
}

// Waiting off screen to the left (local x -1000), as the scenes park the panels they slide in.
bool parked(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->localPosition().x <= -1000)
            return true;
    return false;
}

// The button's own rectangle as the list has it (its first area; its children's come after).
const UiQuad* ownQuad(const UiDisplayList& list, const Button& button) {
    for (const UiTarget& t : list.targets)
        if (t.button.get() == &button)
            return &t.quad;
    return nullptr;
}

// Mean colour of the picture over a rectangle (clipped to it), and how many pixels it covered.
struct Mean {
    float rgb[3] = {0, 0, 0};
    int pixels = 0;
};
Mean meanOver(const Texture& picture, const UiRect& r, const UiRect* hole = nullptr) {
    Mean m;
    const int x0 = std::max(0, static_cast<int>(r.min.x)), x1 = std::min(picture.width, static_cast<int>(r.max.x));
    const int y0 = std::max(0, static_cast<int>(r.min.y)), y1 = std::min(picture.height, static_cast<int>(r.max.y));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            if (hole && fx >= hole->min.x && fx < hole->max.x && fy >= hole->min.y && fy < hole->max.y)
                continue;
            const std::uint8_t* c =
                &picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                               static_cast<std::size_t>(x)) *
                              4];
            for (int i = 0; i < 3; ++i)
                m.rgb[i] += static_cast<float>(c[i]);
            ++m.pixels;
        }
    for (float& v : m.rgb)
        v /= static_cast<float>(std::max(m.pixels, 1));
    return m;
}

class ScreensWindowTest : public WindowTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { resize(GetParam().size); }

    // The live buttons under `root` (the whole scene when null).
    std::vector<Button*> liveButtons(const GameObject* root) {
        std::vector<Button*> out;
        engine().forEachObject([&](GameObject& o) {
            Button* b = o.getComponent<Button>();
            if (b && b->isActiveAndEnabled() && !parked(o) && (!root || under(o, *root)))
                out.push_back(b);
        });
        return out;
    }

    // The check of one screen, once its tweens have settled: every live button under the object
    // called `root` (every live button of the scene when empty) is drawn and clickable.
    void expectEveryButtonDrawnAndClickable(const std::string& root = "") {
        SCOPED_TRACE(engine().activeSceneName() + (root.empty() ? "" : " / " + root));
        const GameObject* holder = root.empty() ? nullptr : engine().find(root);
        ASSERT_TRUE(root.empty() || (holder && holder->activeInHierarchy())) << root << " is not shown";
        const Texture picture = frames(60);
        const Vec2 size = GetParam().size;
        ASSERT_EQ(picture.width, static_cast<int>(size.x));
        ASSERT_EQ(picture.height, static_cast<int>(size.y));
        const std::vector<Button*> buttons = liveButtons(holder);
        ASSERT_FALSE(buttons.empty());
        const UiDisplayList& shown = loop().shown();

        // Every text of the screen is drawn (a portrait layout loses none).
        engine().forEachObject([&](GameObject& o) {
            const Label* label = o.getComponent<Label>();
            if (!label || !label->isActiveAndEnabled() || label->text.empty() || parked(o) ||
                (holder && !under(o, *holder)))
                return;
            const bool drawn = std::any_of(shown.items.begin(), shown.items.end(), [&](const UiItem& item) {
                return item.kind == UiItem::Kind::text && item.text == label->text;
            });
            EXPECT_TRUE(drawn) << "\"" << label->text << "\" (" << o.name << ") is not drawn";
        });

        std::vector<std::pair<Button*, std::vector<Button::Binding>>> kept;
        std::vector<std::pair<Button*, Vec2>> toClick;
        for (Button* b : buttons) {
            const std::string name = b->gameObject().name;
            const UiQuad* quad = ownQuad(shown, *b);
            if (!quad) {
                ADD_FAILURE() << name << " is not drawn";
                continue;
            }
            const UiRect r = quad->bounds();
            EXPECT_GE(r.min.x, -0.5f) << name << " leaves the window";
            EXPECT_GE(r.min.y, -0.5f) << name << " leaves the window";
            EXPECT_LE(r.max.x, size.x + 0.5f) << name << " leaves the window";
            EXPECT_LE(r.max.y, size.y + 0.5f) << name << " leaves the window";
            // Its own colour: the button against a band round it.
            const float band = 6;
            const UiRect around{{r.min.x - band, r.min.y - band}, {r.max.x + band, r.max.y + band}};
            const Mean inside = meanOver(picture, r);
            const Mean outside = meanOver(picture, around, &r);
            const float difference = std::abs(inside.rgb[0] - outside.rgb[0]) +
                                     std::abs(inside.rgb[1] - outside.rgb[1]) +
                                     std::abs(inside.rgb[2] - outside.rgb[2]);
            EXPECT_GT(difference, 15) << name << " does not stand out from what lies round it";
            if (!b->interactable)
                continue;
            const Vec2 middle{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
            EXPECT_EQ(buttonAt(shown, middle), b) << name << " is covered at its middle";
            kept.emplace_back(b, b->onClick);
            ClickRecord& record = b->gameObject().addComponent<ClickRecord>();
            b->onClick = {{Ref<Component>(record), "record", {}}};
            toClick.emplace_back(b, middle);
        }
        for (const auto& [b, at] : toClick) {
            click(at);
            EXPECT_EQ(b->gameObject().getComponent<ClickRecord>()->clicks, 1)
                << b->gameObject().name << " did not take a click at (" << at.x << ", " << at.y << ")";
        }
        for (auto& [b, bindings] : kept) {
            b->onClick = std::move(bindings);
            b->gameObject().getComponent<ClickRecord>()->setEnabled(false);
        }
        frames(1);
    }

    // Opens a panel with the screen's own button (a press as the player's), then checks it.
    void openAndCheck(const std::string& opener, const std::string& panel) {
        play("press " + opener + "\nwait 0.1\n");
        expectEveryButtonDrawnAndClickable(panel);
        engine().find(panel)->setActive(false);
    }
};

TEST_P(ScreensWindowTest, MainMenuAndItsPanels) {
    play("scene Main Menu\nwait 0.5\n");
    expectEveryButtonDrawnAndClickable();
    openAndCheck("SettingsButton", "SettingsPanel");
    openAndCheck("QuitButton", "ExitPanel");
    openAndCheck("PrivacyButton", "PrivacyPolicyPanel");
}

TEST_P(ScreensWindowTest, GarageAndItsPanels) {
    play("scene Vehicle Selection\nwait 0.5\n");
    expectEveryButtonDrawnAndClickable();
    openAndCheck("FreeCoinsButton", "WatchVideoPanel");
    // A vehicle the player cannot afford: Buy slides in the shortage panel.
    play("press RightArrow\nwait 0.3\npress BuyButton\nwait 1\n");
    expectEveryButtonDrawnAndClickable("InsufficientCash");
}

TEST_P(ScreensWindowTest, ModeScreen) {
    play("scene Missions\nwait 0.5\n");
    expectEveryButtonDrawnAndClickable();
}

TEST_P(ScreensWindowTest, LevelScreensOfEveryMode) {
    for (const char* scene : {"Levelselection", "Levelselection 1", "Levelselection 2"}) {
        play(std::string("scene ") + scene + "\nwait 1.5\n");
        expectEveryButtonDrawnAndClickable();
    }
    openAndCheck("FreeCoinsButton", "WatchVideoPanel");
}

TEST_P(ScreensWindowTest, LevelSceneFromTheMissionPanelToEachOutcome) {
    play("set LevelManegs.Levelindex 0\nscene Gameplay\nwait 0.5\n");
    expectEveryButtonDrawnAndClickable("MissionPanel");
    play("call GameManager.OnMissionStart\nwait 0.5\n");
    expectEveryButtonDrawnAndClickable();
    play("call GameManager.OnPause\nwait 0.2\n");
    expectEveryButtonDrawnAndClickable("PausePanel");
    play("call GameManager.OnResume\nwait 0.2\ncall GameManager.OnTimesup\nwait 0.2\n");
    expectEveryButtonDrawnAndClickable("TimeUpPanel");
}

TEST_P(ScreensWindowTest, LevelSceneWonAndLost) {
    play("set LevelManegs.Levelindex 0\nscene Gameplay\nautoplay\nwait 0.5\n");
    expectEveryButtonDrawnAndClickable("SuccessPanel");
    play("scene Gameplay\ncall GameManager.OnMissionStart\ncall GameManager.OnFailed\nwait 3.5\n");
    expectEveryButtonDrawnAndClickable("FailedPanel");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensWindowTest,
                         ::testing::Values(Shape{"Landscape", {1280, 720}}, Shape{"Portrait", {540, 960}}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

} // namespace
} // namespace wp::test
