// The UI pass's view of the scene: which widgets are drawn, in what order and where, and which
// button the pointer is over.
#include "desktop/ui/ui_display_list.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wp {
namespace {

// Builds small widget scenes in a real engine and checks the flat display list made from them. A
// builder callback creates the objects, engine start opens the scene, and buildUiDisplayList turns
// it into draw items and pressable targets for one screen size. describe() reduces the items to
// strings so that a test can compare the whole order at once, and buttonAt() answers pointer
// queries from the same list. Tests that need several screen sizes register and start the scene
// themselves, then build one list per size.
class UiDisplayListTest : public ::testing::Test {
protected:
    // Opens a scene made by `build` and returns this frame's display list.
    UiDisplayList show(const std::function<void(Scene&)>& build, Vec2 screen = {1280, 720}) {
        // The scene has to be registered before start, which opens it and runs the builder.
        engine_.registerScene("Screen", build);
        engine_.start();
        return buildUiDisplayList(engine_, screen);
    }

    // The position is an offset from the anchor in canvas units with y upwards, whereas the quads
    // in the display list are in screen pixels with y downwards. Without a position the widget
    // sits in the middle of its parent.
    static GameObject& widget(Scene& scene, const char* name, GameObject& parent, Vec2 size, Vec2 position = {}) {
        GameObject& o = scene.create(name, &parent);
        auto& t = o.addComponent<RectTransform>();
        t.size = size;
        t.anchoredPosition = position;
        return o;
    }

    // Returns the component so that a test can go on to set its font size, disable it or reach its
    // object in the same expression.
    static Label& label(GameObject& o, std::string text) {
        Label& l = o.addComponent<Label>();
        l.text = std::move(text);
        return l;
    }

    // A short description of each item: "fill", "image", "highlight" or the label's text.
    static std::vector<std::string> describe(const UiDisplayList& list) {
        std::vector<std::string> out;
        // Text items are listed by their own words, so a test label should not be called "fill",
        // "image" or "highlight".
        for (const UiItem& item : list.items)
            switch (item.kind) {
            case UiItem::Kind::fill: out.emplace_back("fill"); break;
            case UiItem::Kind::image: out.emplace_back("image"); break;
            case UiItem::Kind::highlight: out.emplace_back("highlight"); break;
            case UiItem::Kind::text: out.push_back(item.text); break;
            }
        return out;
    }

    // The directory is declared before the engine because the engine takes its path when
    // constructed. Members are destroyed in reverse order, so the directory also outlives the
    // engine.
    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
};

// Covers three ways for a label to drop out: an inactive object, a disabled component and an empty
// text. The canvas itself adds no item. "after" is the panel's sibling, so it comes once the
// panel's whole subtree is done.
TEST_F(UiDisplayListTest, DrawsLiveWidgetsParentsFirstInSiblingOrder) {
    auto list = show([](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& panel = widget(s, "Panel", canvas, {400, 300});
        panel.addComponent<FilledImage>();
        label(widget(s, "First", panel, {100, 40}), "first");
        label(widget(s, "Second", panel, {100, 40}), "second");
        label(widget(s, "Hidden", panel, {100, 40}), "hidden").gameObject().setActive(false);
        label(widget(s, "Switched off", panel, {100, 40}), "off").setEnabled(false);
        label(widget(s, "Empty", panel, {100, 40}), "");
        label(widget(s, "After", canvas, {100, 40}), "after");
    });
    EXPECT_EQ(describe(list), (std::vector<std::string>{"fill", "first", "second", "after"}));
}

TEST_F(UiDisplayListTest, WidgetsParkedOffTheReferenceScreenStayOffAtEveryAspect) {
    // Registered here and not through show(), because one scene is viewed at many sizes and show()
    // would register and start it again each time.
    engine_.registerScene("Screen", [](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        // Banners as the level scene parks them: centre anchored, moved 1000 units left.
        GameObject& parked = widget(s, "Parked", canvas, {620, 84});
        // The reference screen reaches 640 units to either side of the middle. A 620 wide banner
        // at -1000 spans -1310 to -690 and is wholly outside, while the one at -900 reaches -590
        // and still shows 50 units.
        parked.setLocalPosition({-1000, parked.localPosition().y, parked.localPosition().z});
        label(parked, "parked");
        // The caption has no offset of its own, so it lies within its parked parent and has to
        // disappear with it.
        label(widget(s, "Caption", parked, {300, 40}), "its caption");
        GameObject& sliding = widget(s, "Sliding", canvas, {620, 84});
        sliding.setLocalPosition({-900, sliding.localPosition().y,
                                  sliding.localPosition().z}); // on its way in: partly on the reference screen
        label(sliding, "sliding");
        // A plate kept to the top left corner, which a wide screen moves far from the middle.
        GameObject& corner = widget(s, "Corner", canvas, {260, 64}, {150, -44});
        // Equal anchors pin the plate to one point, the top left corner. It then starts 20 units
        // from the left edge, as 150 less half of 260. On a canvas 2560 units wide that is -1260
        // to -1000 from the middle, beyond the reference screen, yet it must be drawn. Judging
        // every widget by its distance from the middle would lose it.
        corner.getComponent<RectTransform>()->anchorMin = corner.getComponent<RectTransform>()->anchorMax = {0, 1};
        label(corner, "corner");
    });
    engine_.start();
    // From 9:21 to 32:9.
    for (const Vec2 screen : {Vec2{540, 1260}, Vec2{540, 960}, Vec2{960, 720}, Vec2{1280, 720}, Vec2{1680, 720},
                              Vec2{2160, 720}, Vec2{2560, 720}, Vec2{5120, 1440}}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        // The engine is not ticked between sizes, so each list has to follow from the screen
        // passed in and not from the size before it.
        const UiDisplayList list = buildUiDisplayList(engine_, screen);
        EXPECT_EQ(describe(list), (std::vector<std::string>{"sliding", "corner"}));
        for (const UiItem& item : list.items)
            if (item.text == "corner") {
                EXPECT_GE(item.quad.bounds().min.x, 0);
            }
    }
}

// A portrait layout moves widgets above and below the reference height: on a tall screen they
// are on the canvas and drawn with their children; on a landscape one they are off it.
TEST_F(UiDisplayListTest, WidgetsAPortraitLayoutPlacesBeyondTheReferenceHeightAreDrawnOnTallScreens) {
    engine_.registerScene("Screen", [](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        // The widget spans 515 to 805 units above the middle, past the 360 that the reference
        // height allows. At a scale of 540 / 1280, a 540 x 960 screen is about 2275 units tall, or
        // 1137 to either side, so it fits.
        label(widget(s, "High", canvas, {400, 290}, {-230, 660}), "high");
        GameObject& low = widget(s, "Low", canvas, {400, 290}, {230, -660});
        low.addComponent<Button>();
        label(widget(s, "Number", low, {180, 90}), "10");
    });
    engine_.start();
    for (const Vec2 screen : {Vec2{540, 1260}, Vec2{540, 960}, Vec2{720, 1280}}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        const UiDisplayList list = buildUiDisplayList(engine_, screen);
        // The low button has no image, so it adds only its highlight, followed by its child's
        // number.
        EXPECT_EQ(describe(list), (std::vector<std::string>{"high", "highlight", "10"}));
        for (const UiItem& item : list.items) {
            const UiRect b = item.quad.bounds();
            EXPECT_GE(b.min.y, 0) << item.text;
            EXPECT_LE(b.max.y, screen.y) << item.text;
        }
        // The single target is asserted first because the next line indexes it.
        ASSERT_EQ(list.targets.size(), 1u);
        const UiRect b = list.targets[0].quad.bounds();
        // The number lies over the button's centre, so this also shows that a child label does not
        // block the press.
        EXPECT_NE(buttonAt(list, {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2}), nullptr) << "pressable";
    }
    EXPECT_TRUE(buildUiDisplayList(engine_, {1280, 720}).items.empty()) << "off a landscape screen";
}

// The front canvas is created first but has the higher sort order, so "bottom" can only come first
// through sorting. The nested canvas keeps the default order and is still drawn at its place under
// the front canvas, once, and not sorted among the top-level ones.
TEST_F(UiDisplayListTest, CanvasesFollowTheirSortOrderAndNestedCanvasesDrawInTheirTree) {
    auto list = show([](Scene& s) {
        GameObject& front = s.create("Front");
        front.addComponent<Canvas>().sortOrder = 5;
        label(widget(s, "Top", front, {100, 40}), "top");
        GameObject& nested = widget(s, "Nested", front, {100, 40});
        nested.addComponent<Canvas>();
        label(widget(s, "Inner", nested, {100, 40}), "inner");
        GameObject& back = s.create("Back");
        back.addComponent<Canvas>().sortOrder = 0;
        label(widget(s, "Bottom", back, {100, 40}), "bottom");
    });
    EXPECT_EQ(describe(list), (std::vector<std::string>{"bottom", "top", "inner"}));
}

TEST_F(UiDisplayListTest, FilledImagesShowTheirFilledPartOnly) {
    auto list = show([](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        // A quarter of 200 is 50, kept at the left edge, so the quad ends at x 590. The height is
        // not affected.
        widget(s, "Across", canvas, {200, 100}).addComponent<FilledImage>().setFillAmount(0.25f);
        auto& upwards = widget(s, "Upwards", canvas, {200, 100}).addComponent<FilledImage>();
        upwards.horizontal = false;
        upwards.setFillAmount(0.5f);
    });
    ASSERT_EQ(list.items.size(), 2u);
    // Centred 200 x 100 on 1280 x 720: x 540..740, screen y 310..410.
    const UiRect across = list.items[0].quad.bounds();
    EXPECT_FLOAT_EQ(across.min.x, 540);
    EXPECT_FLOAT_EQ(across.max.x, 590);
    EXPECT_FLOAT_EQ(across.min.y, 310);
    EXPECT_FLOAT_EQ(across.max.y, 410);
    // Half of 100 is kept at the bottom. As screen y grows downwards, the top edge moves from 310
    // to 360 while the bottom stays at 410.
    const UiRect upwardsBounds = list.items[1].quad.bounds(); // the lower half
    EXPECT_FLOAT_EQ(upwardsBounds.min.y, 360);
    EXPECT_FLOAT_EQ(upwardsBounds.max.y, 410);
    EXPECT_FLOAT_EQ(upwardsBounds.max.x, 740);
}

// 640 x 360 is half of the reference size in both directions, so the scale is 0.5 whichever side
// decides it: font size 40 becomes 20 and the width of 400 becomes 200.
TEST_F(UiDisplayListTest, TextSizeFollowsTheCanvasScale) {
    auto list = show(
        [](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.addComponent<Canvas>();
            label(widget(s, "Title", canvas, {400, 100}), "title").fontSize = 40;
        },
        {640, 360});
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_FLOAT_EQ(list.items[0].fontPx, 20);
    EXPECT_FLOAT_EQ(list.items[0].quad.bounds().width(), 200);
}

TEST_F(UiDisplayListTest, RawImagesWithoutUsablePixelsShowAsPlainRectangles) {
    auto picture = std::make_shared<Texture>();
    picture->width = picture->height = 2;
    // Two by two texels at four bytes each need 16 bytes.
    picture->rgba.assign(16, 255);
    // A deep copy, so that cutting it short leaves the good picture whole. It still claims 2 x 2
    // but holds 8 bytes, and drawing it as an image would read past the end.
    auto truncated = std::make_shared<Texture>(*picture);
    truncated->rgba.resize(8);
    auto list = show([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        widget(s, "Picture", canvas, {10, 10}).addComponent<RawImage>().texture = picture;
        widget(s, "Nothing", canvas, {10, 10}).addComponent<RawImage>();
        widget(s, "Truncated", canvas, {10, 10}).addComponent<RawImage>().texture = truncated;
    });
    EXPECT_EQ(describe(list), (std::vector<std::string>{"image", "fill", "fill"}));
    // Compares the pointers: the item shares the widget's texture and does not hold a copy of the
    // pixels.
    EXPECT_EQ(list.items[0].texture, picture);
}

// The highlight has to lie over the button's image but under its label, or it would hide one or
// tint the other. The locked button adds its fill and no highlight.
TEST_F(UiDisplayListTest, ButtonsHighlightBetweenTheirImagesAndTheirTextAndDimWhenLocked) {
    auto list = show([](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& play = widget(s, "Play", canvas, {200, 80});
        play.addComponent<FilledImage>();
        play.addComponent<Button>();
        label(play, "play");
        GameObject& locked = widget(s, "Locked", canvas, {200, 80});
        // The colour starts fully opaque, so an alpha below 1 in the list can only come from the
        // lock.
        locked.addComponent<FilledImage>().color = {1, 1, 1, 1};
        locked.addComponent<Button>().interactable = false;
    });
    EXPECT_EQ(describe(list), (std::vector<std::string>{"fill", "highlight", "play", "fill"}));
    EXPECT_LT(list.items[3].color.a, 1);
}

TEST_F(UiDisplayListTest, PointerFindsTheTopmostButtonUnlessSomethingCoversIt) {
    Button* play = nullptr;
    Button* locked = nullptr;
    // The builder writes to the locals above by reference. That works because show() runs it
    // before returning, so both pointers are set by the time they are compared.
    auto list = show([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& playObject = widget(s, "Play", canvas, {200, 80}, {-400, 0});
        play = &playObject.addComponent<Button>();
        widget(s, "Icon", playObject, {40, 40}).addComponent<FilledImage>(); // part of the button
        GameObject& lockedObject = widget(s, "Locked", canvas, {200, 80}, {0, 0});
        locked = &lockedObject.addComponent<Button>();
        locked->interactable = false;
        GameObject& covered = widget(s, "Covered", canvas, {200, 80}, {400, 0});
        covered.addComponent<Button>();
        // The panel is a later sibling of the covered button, not its child. It spans x 890 to
        // 1190 and y 260 to 460, hiding the whole button, and so it takes the pointer. The icon
        // above is inside its button and lets the press through.
        widget(s, "Panel", canvas, {300, 200}, {400, 0}).addComponent<FilledImage>();
    });
    // Screen centre is (640, 360); the buttons sit at x 240, 640 and 1040.
    EXPECT_EQ(buttonAt(list, {240, 360}), play);     // over its icon
    // Play covers x 140 to 340 and y 320 to 400, and its icon only x 220 to 260 and y 340 to 380,
    // so this point touches the button alone.
    EXPECT_EQ(buttonAt(list, {180, 330}), play);     // beside the icon
    EXPECT_EQ(buttonAt(list, {640, 360}), nullptr);  // locked
    EXPECT_EQ(buttonAt(list, {1040, 360}), nullptr); // under the panel
    EXPECT_EQ(buttonAt(list, {240, 100}), nullptr);  // nothing there

    // The list still holds the target, so buttonAt has to check the button's present state and not
    // just the stored quad. A press between two list builds must not reach a button that has been
    // switched off.
    play->gameObject().setActive(false); // gone since the list was made
    EXPECT_EQ(buttonAt(list, {240, 360}), nullptr);
}

} // namespace
} // namespace wp
