// Anti-aliasing at the middle quality level: the slanted edge of a dark slab against the bright
// sky passes through in-between shades instead of stepping straight from one to the other.
#include "tests/window/window_fixture.h"

#include "platform/game_object.h"
#include "platform/render.h"

#include <cmath>

namespace wp::test {
namespace {

class EdgeSmoothingWindowTest : public WindowTest {
protected:
    EdgeSmoothingWindowTest() {
        engine().registerScene("Slanted Edge", [](Scene& s) {
            GameObject& eye = s.create("Camera");
            eye.tag = "MainCamera";
            Camera& camera = eye.addComponent<Camera>();
            camera.background = {0.9f, 0.9f, 0.92f, 1};
            GameObject& slab = s.create("Slab");
            slab.setLocalPosition({0, 0, 10});
            slab.setLocalRotation(Quat::euler({0, 0, 18}));
            MeshRenderer& mesh = slab.addComponent<MeshRenderer>();
            mesh.size = {60, 4, 1};
            mesh.color = {0.05f, 0.05f, 0.05f, 1};
        });
    }

    struct Edge {
        float blendedColumns = 0; // share of the columns crossing the top edge that show a shade between the two
        float rowsBetween = 0;    // in-between rows above the slab, on average over those columns
    };
    Edge topEdge(int quality) {
        engine().app().qualityLevel = quality;
        play("scene Slanted Edge\nframe\n");
        const Texture picture = frames(3);
        int crossings = 0, blended = 0, rowsBetween = 0;
        for (int x = 200; x < 1080; x += 3) {
            int top = -1; // the first row of the slab
            for (int y = 20; y < 700 && top < 0; ++y)
                if (luminance(picture, x, y) < 40)
                    top = y;
            if (top < 0)
                continue;
            const float sky = luminance(picture, x, top - 5);
            if (sky < 100)
                continue;
            ++crossings;
            for (int y = top - 4; y < top; ++y)
                if (const float l = luminance(picture, x, y); l > 60 && l < sky - 20)
                    ++rowsBetween;
            for (int y = top - 3; y < top; ++y)
                if (const float l = luminance(picture, x, y); l > 60 && l < sky - 20) {
                    ++blended;
                    break;
                }
        }
        EXPECT_GT(crossings, 200) << "the slab's edge crosses the picture";
        if (!crossings)
            return {};
        return {static_cast<float>(blended) / static_cast<float>(crossings),
                static_cast<float>(rowsBetween) / static_cast<float>(crossings)};
    }
};

TEST_F(EdgeSmoothingWindowTest, TheMiddleLevelBlendsSlantedEdges) { EXPECT_GT(topEdge(1).blendedColumns, 0.6f); }

// The middle level draws a smaller picture and scales it up, which alone leaves about one
// in-between row; the smoothing's blend spreads the edge over two or more.
TEST_F(EdgeSmoothingWindowTest, TheMiddleLevelBlendsMoreThanItsScalingAlone) {
    EXPECT_GT(topEdge(1).rowsBetween, 1.5f);
}

TEST_F(EdgeSmoothingWindowTest, TheHighLevelBlendsSlantedEdges) { EXPECT_GT(topEdge(2).blendedColumns, 0.4f); }

} // namespace
} // namespace wp::test
