// A faded vehicle in front of the camera: a see-through layer over what stands behind it, one
// layer deep where its parts overlap, at every quality level.
#include "tests/window/window_fixture.h"

#include "platform/game_object.h"
#include "platform/render.h"

#include <array>
#include <cmath>

namespace wp::test {
namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// The mean colour of the pixels inside `r`.
Rgb meanColour(const Texture& picture, Rect r) {
    Rgb sum;
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const std::uint8_t* p =
                &picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                               static_cast<std::size_t>(x)) *
                              4];
            sum.r += static_cast<float>(p[0]);
            sum.g += static_cast<float>(p[1]);
            sum.b += static_cast<float>(p[2]);
            ++n;
        }
    return n ? Rgb{sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n)} : Rgb{};
}

float difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A small square round (x, y).
Rect around(int x, int y) { return {x - 6, y - 6, x + 6, y + 6}; }

class FadedShapesWindowTest : public WindowTest, public ::testing::WithParamInterface<int> {
protected:
    FadedShapesWindowTest() {
        engine().registerScene("Faded Car", [](Scene& s) {
            GameObject& eye = s.create("Camera");
            eye.tag = "MainCamera";
            eye.addComponent<Camera>().background = {0.6f, 0.7f, 0.9f, 1};
            GameObject& wall = s.create("Wall");
            wall.setLocalPosition({0, 0, 30});
            MeshRenderer& wallMesh = wall.addComponent<MeshRenderer>();
            wallMesh.size = {60, 30, 1};
            wallMesh.color = {1, 0.1f, 0.1f, 1};
            // Two blue parts of one faded car, the back one half behind the front one.
            GameObject& car = s.create("Car");
            for (const auto& [name, at] : {std::pair{"Front", Vec3{-1, 0, 10}}, std::pair{"Back", Vec3{1.5f, 0, 12}}}) {
                GameObject& part = s.create(name);
                part.setParent(&car, false);
                part.setLocalPosition(at);
                MeshRenderer& mesh = part.addComponent<MeshRenderer>();
                mesh.size = {4, 4, 1};
                mesh.color = {0.1f, 0.2f, 0.9f, 1};
                mesh.fade = 0.4f;
            }
        });
    }
};

TEST_P(FadedShapesWindowTest, AFadedCarIsOneSeeThroughLayer) {
    engine().app().qualityLevel = GetParam();
    play("scene Faded Car\nframe\n");
    const Texture picture = frames(3);
    GameObject* front = engine().find("Front");
    GameObject* back = engine().find("Back");
    ASSERT_TRUE(front && back);
    const Rect f = projectedRect(*front), b = projectedRect(*back);
    ASSERT_LT(b.x0, f.x1) << "the back part shows beside the front one and behind it";
    const int y = (f.y0 + f.y1) / 2;
    const Rgb wall = meanColour(picture, around((f.x0 + f.x1) / 2, f.y0 - 40));
    const Rgb frontOnly = meanColour(picture, around((f.x0 + b.x0) / 2, y));
    const Rgb both = meanColour(picture, around((b.x0 + f.x1) / 2, y));
    const Rgb backOnly = meanColour(picture, around((f.x1 + b.x1) / 2, y));

    // The faces turned from the sun are lit by the sky alone: the wall is a dark red.
    EXPECT_GT(wall.r, wall.b + 25) << "the red wall behind";
    for (const auto& [where, c] :
         std::array{std::pair{"front part", frontOnly}, std::pair{"back part", backOnly}, std::pair{"overlap", both}}) {
        EXPECT_GT(c.b, wall.b + 20) << where << ": the faded car's blue is drawn";
        EXPECT_GT(c.r, wall.r * 0.45f) << where << ": the wall shows through";
    }
    EXPECT_LT(difference(both, frontOnly), 6) << "where the parts overlap only the nearer one is seen";
}

INSTANTIATE_TEST_SUITE_P(EachQuality, FadedShapesWindowTest, ::testing::Values(0, 1, 2));

} // namespace
} // namespace wp::test
