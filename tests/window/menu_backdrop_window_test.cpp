// The menus over their live 3D scene: the main menu's circling car shows between its buttons,
// and each mode card shows a picture of its own arena, drawn once when the screen opens.
#include "tests/window/window_fixture.h"

#include "content/scenes/menus/menu_backdrop.h"
#include "platform/game_object.h"
#include "platform/render.h"

#include <cmath>
#include <cstdlib>

namespace wp::test {
namespace {

// Checks by pixels that the menus really draw their 3D content. Two tests take a frame, switch the
// car or the props off, take another frame and count the pixels that differ inside the objects'
// projected rectangles. The third reads the textures held by the mode cards, asks that each has
// some contrast and differs from the others, and then finds the same texture in the window.
// Rectangles and display list items must belong to the frame they are compared with, so they are
// read before anything is changed.
class MenuBackdropWindowTest : public WindowTest {};

// The first of the pixel's four bytes. Nothing is checked here: x and y must lie inside the
// picture, and the pointer is good only while the texture's pixels stay in place.
const std::uint8_t* at(const Texture& p, int x, int y) {
    return &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
}

TEST_F(MenuBackdropWindowTest, TheMainMenuShowsItsCirclingCarBehindTheButtons) {
    play("scene Main Menu\nwait 3\n");
    const Texture withCar = frames(2);
    EXPECT_GE(expectLabelsDrawn(withCar, loop().shown()), 5) << "the buttons over the scene";
    auto* car = engine().findFirst<content::CirclingCar>();
    ASSERT_NE(car, nullptr);
    const Rect r = projectedRect(car->gameObject());
    ASSERT_GT(r.x1 - r.x0, 80) << "the car is on screen";
    ASSERT_GT(r.y1 - r.y0, 30);
    car->gameObject().setActive(false);
    const Texture without = frames(1);
    int changed = 0, samples = 0;
    // Steps of two in both directions look at about a quarter of the pixels.
    for (int y = r.y0; y < r.y1; y += 2)
        for (int x = r.x0; x < r.x1; x += 2) {
            const std::uint8_t *a = at(withCar, x, y), *b = at(without, x, y);
            // Bytes widen to int before the subtraction, so a darker pixel gives a negative
            // difference rather than wrapping. Changes of 20, 10 and 15 add up to 45 and count.
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 40;
            ++samples;
        }
    // The car fills only part of its rectangle, so an eighth is enough: of 656 samples, more than
    // 82 must change.
    EXPECT_GT(changed, samples / 8) << "the car shows in " << changed << " of " << samples
                                    << " samples of its rectangle";
}

// The backdrop is the arena's own scenery: its props near enough to stand out of the haze show
// where they stand (the clock frozen, so only the props change when they are switched off).
TEST_F(MenuBackdropWindowTest, TheMainMenuBackdropShowsTheArenasProps) {
    play("scene Main Menu\nwait 3\n");
    engine().time().timeScale = 0;
    const Texture with = frames(2);
    const Vec3 eye = Camera::main()->gameObject().position();
    std::vector<std::pair<GameObject*, Rect>> seen;
    const std::vector<GameObject*> props = liveArenaProps(engine());
    ASSERT_GE(props.size(), 10u) << "the harbour's props stand in the backdrop";
    for (GameObject* o : props) {
        Rect r = projectedRect(*o);
        // Clipping also drops props wholly outside the window: one from x = -50 to -10 becomes 0
        // to -10, a negative width that fails the size test below.
        r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, 1280), std::min(r.y1, 720)};
        if (r.x1 - r.x0 >= 20 && r.y1 - r.y0 >= 20 && length(o->position() - eye) < 90)
            seen.emplace_back(o, r);
    }
    ASSERT_FALSE(seen.empty()) << "a prop in the backdrop's view";
    // All go off together, so a prop standing behind another still sees its rectangle change.
    for (GameObject* o : props)
        o->setActive(false);
    const Texture without = frames(1);
    for (const auto& [prop, rect] : seen) {
        const Changed c = changedPixels(with, without, rect, 24);
        EXPECT_GT(c.changed, c.looked / 8)
            << prop->name << " shows in " << c.changed << " of " << c.looked << " pixels of its rectangle";
    }
}

TEST_F(MenuBackdropWindowTest, EachModeCardShowsAPictureOfItsArena) {
    play("scene Missions\nwait 1\n");
    const Texture picture = frames(2);
    std::vector<const RawImage*> images;
    engine().forEachObject([&](GameObject& o) {
        if (const auto* image = o.getComponent<RawImage>(); image && o.name == "ArenaPicture")
            images.push_back(image);
    });
    ASSERT_EQ(images.size(), 3u);
    std::vector<Color> means;
    for (const RawImage* image : images) {
        ASSERT_TRUE(image->texture) << "the renderer drew the card's picture";
        const Texture& t = *image->texture;
        ASSERT_EQ(t.width, 330);
        ASSERT_EQ(t.height, 92);
        double sum[3] = {0, 0, 0}, squares = 0;
        const int n = t.width * t.height;
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += t.rgba[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(c)];
            // Green alone stands in for brightness in the contrast check.
            const double l = t.rgba[static_cast<std::size_t>(i) * 4 + 1];
            squares += l * l;
        }
        const double meanG = sum[1] / n;
        // Standard deviation as the root of the mean square less the squared mean. Half the pixels
        // at 100 and half at 120 give 12200 - 12100 = 100, so 10, which passes; a flat picture
        // gives 0.
        EXPECT_GT(std::sqrt(squares / n - meanG * meanG), 8) << "the picture holds a scene, not one colour";
        // Means stay on the bytes' 0 to 255 scale, the one the limit of 15 below is measured on.
        means.push_back(
            {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n), 1});
        // The window shows it where the display list puts it.
        bool shown = false;
        // Matched by the texture's address, so another card's picture cannot pass for this one.
        for (const UiItem& item : loop().shown().items)
            if (item.kind == UiItem::Kind::image && item.texture.get() == &t) {
                shown = true;
                const UiRect b = item.quad.bounds();
                const int cx = static_cast<int>((b.min.x + b.max.x) / 2),
                          cy = static_cast<int>((b.min.y + b.max.y) / 2);
                const std::uint8_t* inWindow = at(picture, cx, cy);
                const std::uint8_t* inPicture = at(t, t.width / 2, t.height / 2);
                // Only the centres are compared, with a summed tolerance of 60 to allow for
                // scaling and blending.
                EXPECT_LT(std::abs(inWindow[0] - inPicture[0]) + std::abs(inWindow[1] - inPicture[1]) +
                              std::abs(inWindow[2] - inPicture[2]),
                          60);
            }
        EXPECT_TRUE(shown);
    }
    // Starting j after i compares each pair once: 0 with 1, 0 with 2, 1 with 2.
    for (std::size_t i = 0; i < means.size(); ++i)
        for (std::size_t j = i + 1; j < means.size(); ++j)
            EXPECT_GT(std::abs(means[i].r - means[j].r) + std::abs(means[i].g - means[j].g) +
                          std::abs(means[i].b - means[j].b),
                      15)
                << "cards " << i << " and " << j << " show the same picture";
}

} // namespace
} // namespace wp::test
