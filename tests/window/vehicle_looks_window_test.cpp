// The garage's four vehicles in a window: each shows its own paint inside the screen rectangle
// its shapes project to, and each has an outline of its own (no two silhouettes alike).
#include "tests/window/window_fixture.h"

#include "menus/car_selection.h"
#include "platform/game_object.h"
#include "platform/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace wp::test {
namespace {

constexpr int width = 1280, height = 720;

const std::uint8_t* pixel(const Texture& p, int x, int y) {
    return &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
}

// A lit or shaded pixel of the paint: the same mix of red, green and blue, at any brightness.
bool isPaint(const std::uint8_t* c, Color paint) {
    const float top = static_cast<float>(std::max({c[0], c[1], c[2]})) / 255.0f;
    const float paintTop = std::max({paint.r, paint.g, paint.b});
    if (top < 0.12f)
        return false;
    const auto share = [&](std::uint8_t v) { return static_cast<float>(v) / 255.0f / top; };
    const float d = std::abs(share(c[0]) - paint.r / paintTop) + std::abs(share(c[1]) - paint.g / paintTop) +
                    std::abs(share(c[2]) - paint.b / paintTop);
    return d < 0.3f;
}

class VehicleLooksWindowTest : public WindowTest {
protected:
    // The garage showing vehicle `index` (0..3) from its side, drawn at the same moment of the
    // stand's turn.
    struct Shown {
        Texture picture;
        Rect rect;
        Color paint;
        std::string name;
    };
    Shown show(int index, bool hidden = false) {
        std::string script = "scene Vehicle Selection\n";
        for (int i = 0; i < index; ++i)
            script += "call CarSelection.RightFun\n";
        play(script + "wait 4.5\n");
        const auto* cars = engine().findFirst<CarSelection>();
        EXPECT_NE(cars, nullptr);
        GameObject* vehicle = cars->vehicleList[static_cast<std::size_t>(index)].get();
        EXPECT_TRUE(vehicle && vehicle->activeInHierarchy());
        Shown s;
        vehicle->forEachInTree([&](GameObject& o) {
            if (o.name == "Hull")
                s.paint = o.getComponent<MeshRenderer>()->color;
        });
        s.name = vehicle->name;
        if (hidden)
            vehicle->setActive(false);
        s.picture = frames(4);
        s.rect = projectedRect(*vehicle);
        return s;
    }
};

TEST_F(VehicleLooksWindowTest, EachVehicleShowsItsPaintInsideItsProjectedRectangle) {
    // The same rectangle of the garage without a vehicle holds little of the paint (the stand's
    // rim and the buttons share some colours).
    const Shown empty = show(0, true);
    for (int index = 0; index < 4; ++index) {
        const Shown s = show(index);
        ASSERT_GT(s.rect.x1 - s.rect.x0, 100) << s.name;
        ASSERT_GT(s.rect.y1 - s.rect.y0, 60) << s.name;
        int paint = 0, paintWithout = 0;
        for (int y = s.rect.y0; y < s.rect.y1; y += 2)
            for (int x = s.rect.x0; x < s.rect.x1; x += 2) {
                paint += isPaint(pixel(s.picture, x, y), s.paint);
                paintWithout += isPaint(pixel(empty.picture, x, y), s.paint);
            }
        const int area = (s.rect.x1 - s.rect.x0) * (s.rect.y1 - s.rect.y0) / 4;
        EXPECT_GT(paint - paintWithout, area / 10) << s.name << ": its paint covers " << paint << " of " << area
                                                   << " samples, " << paintWithout << " without it";
    }
}

TEST_F(VehicleLooksWindowTest, NoTwoVehiclesHaveTheSameSilhouette) {
    // Against the garage without a vehicle: what differs is the vehicle (and its shadow, cut off
    // below the body by the rectangle's bottom, which all vehicles share).
    const Shown empty = show(0, true);
    std::array<std::vector<bool>, 4> masks;
    for (int index = 0; index < 4; ++index) {
        const Shown s = show(index);
        auto& mask = masks[static_cast<std::size_t>(index)];
        mask.assign(static_cast<std::size_t>(width) * height, false);
        for (int y = s.rect.y0; y < s.rect.y1; ++y)
            for (int x = s.rect.x0; x < s.rect.x1; ++x) {
                const std::uint8_t *a = pixel(s.picture, x, y), *b = pixel(empty.picture, x, y);
                const int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
                mask[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] = d > 40;
            }
    }
    // Each outline scaled to a grid over its own bounds, so that a bigger copy of the same body
    // counts as the same silhouette; compared over the upper half, where the cabins, bed and
    // cockpit are.
    constexpr int gridW = 40, gridH = 20;
    auto silhouette = [&](std::size_t i) {
        int x0 = width, y0 = height, x1 = 0, y1 = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (masks[i][static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)]) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
                }
        std::vector<bool> grid(static_cast<std::size_t>(gridW) * gridH, false);
        if (x1 <= x0)
            return grid;
        for (int gy = 0; gy < gridH; ++gy)
            for (int gx = 0; gx < gridW; ++gx) {
                int in = 0, all = 0;
                for (int y = y0 + (y1 - y0) * gy / gridH; y < y0 + (y1 - y0) * (gy + 1) / gridH; ++y)
                    for (int x = x0 + (x1 - x0) * gx / gridW; x < x0 + (x1 - x0) * (gx + 1) / gridW; ++x) {
                        in += masks[i][static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
                        ++all;
                    }
                grid[static_cast<std::size_t>(gy) * gridW + static_cast<std::size_t>(gx)] = all && in * 2 > all;
            }
        return grid;
    };
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = i + 1; j < 4; ++j) {
            const std::vector<bool> a = silhouette(i), b = silhouette(j);
            int both = 0, either = 0;
            for (std::size_t c = 0; c < a.size() / 2; ++c) { // the upper half: wheels and shadow look alike
                both += a[c] && b[c];
                either += a[c] || b[c];
            }
            ASSERT_GT(either, gridW * gridH / 8) << "vehicles " << i + 1 << " and " << j + 1 << " are drawn";
            const float shared = static_cast<float>(both) / static_cast<float>(either);
            EXPECT_LT(shared, 0.8f) << "vehicles " << i + 1 << " and " << j + 1 << " share " << shared
                                    << " of their silhouette";
        }
}

} // namespace
} // namespace wp::test
