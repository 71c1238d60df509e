// The 3D pass's matrices: what a camera sees where (left-handed, +z forward), its view volume,
// rigid inverses and the sun's view for shadows.
#include "desktop/render/view_math.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wp {
namespace {

// Normalised device coordinates of a world point.
Vec3 project(const Mat4& viewProjection, Vec3 p) {
    const Vec4 clip = viewProjection * Vec4{p.x, p.y, p.z, 1};
    return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
}

class ViewMathTest : public ::testing::Test {
protected:
    Mat4 viewProjection() const { return perspective(60, 16.0f / 9.0f, 0.3f, 1000) * viewMatrix(camera_); }

    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    GameObject& camera_ = engine_.createObject("Camera");
};

TEST_F(ViewMathTest, CameraSeesAlongItsForwardAxisWithRightAndUpOnScreen) {
    camera_.setLocalPosition({1, 2, 3});
    struct Case {
        const char* name;
        float yaw;
        Vec3 ahead; // a unit step in front of the camera, in world space
        Vec3 right; // a unit step to its right
    } cases[] = {
        {"facing +z", 0, {0, 0, 1}, {1, 0, 0}},
        {"turned right to +x", 90, {1, 0, 0}, {0, 0, -1}},
        {"turned around to -z", 180, {0, 0, -1}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera_.setLocalEulerAngles({0, c.yaw, 0});
        const Mat4 vp = viewProjection();
        const Vec3 at = camera_.localPosition() + c.ahead * 10;
        const Vec3 centre = project(vp, at);
        EXPECT_NEAR(centre.x, 0, 1e-4f);
        EXPECT_NEAR(centre.y, 0, 1e-4f);
        EXPECT_GT(project(vp, at + c.right).x, 0.05f);
        EXPECT_GT(project(vp, at + Vec3{0, 1, 0}).y, 0.05f);
        // Behind the camera is behind the near plane (w < 0).
        const Vec3 behind = camera_.localPosition() - c.ahead * 10;
        EXPECT_LT((vp * Vec4{behind.x, behind.y, behind.z, 1}).w, 0);
    }
}

TEST_F(ViewMathTest, DepthRunsFromTheNearToTheFarPlane) {
    const Mat4 vp = viewProjection();
    EXPECT_NEAR(project(vp, {0, 0, 0.3f}).z, -1, 1e-4f);
    EXPECT_NEAR(project(vp, {0, 0, 1000}).z, 1, 1e-3f);
    EXPECT_LT(project(vp, {0, 0, 5}).z, project(vp, {0, 0, 50}).z);
}

TEST_F(ViewMathTest, FieldOfViewIsVertical) {
    // A point at half the vertical field of view above the axis lands on the top edge.
    const Mat4 vp = viewProjection();
    const float halfFov = 30 * degToRad;
    EXPECT_NEAR(project(vp, {0, 10 * std::tan(halfFov), 10}).y, 1, 1e-4f);
    EXPECT_NEAR(project(vp, {10 * std::tan(halfFov) * 16 / 9, 0, 10}).x, 1, 1e-4f);
}

TEST_F(ViewMathTest, RigidInverseUndoesTurnsAndMoves) {
    const Mat4 m = translation({3, -2, 7}) * rotation(Quat::euler({20, 65, -10}));
    const Mat4 identity = rigidInverse(m) * m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(identity.at(r, c), r == c ? 1 : 0, 1e-5f);
}

TEST_F(ViewMathTest, ViewVolumeSeesWhatIsInFrontWithinTheFieldOfView) {
    const ViewVolume v = viewVolume(viewProjection());
    EXPECT_TRUE(v.sees({0, 0, 10}, 0.5f));
    EXPECT_FALSE(v.sees({0, 0, -10}, 0.5f)) << "behind";
    EXPECT_FALSE(v.sees({30, 0, 10}, 1)) << "far off to the side";
    EXPECT_TRUE(v.sees({30, 0, 10}, 40)) << "but big enough to reach into view";
    EXPECT_FALSE(v.sees({0, 0, 2000}, 1)) << "beyond the far plane";
}

TEST_F(ViewMathTest, SunViewCentresOnItsFocusAndMovesInWholeTexels) {
    const Vec3 towardsSun = normalized(Vec3{0.4f, 0.8f, 0.3f});
    const Mat4 sun = sunViewProjection(towardsSun, {10, 0, 20}, 64, 1024);
    const Vec3 focus = project(sun, {10, 0, 20});
    EXPECT_NEAR(focus.x, 0, 2.0f / 1024 * 1.01f);
    EXPECT_NEAR(focus.y, 0, 2.0f / 1024 * 1.01f);
    // A point up the sunlight from the focus lands on the same texel, nearer the sun.
    const Vec3 above = project(sun, Vec3{10, 0, 20} + towardsSun * 5);
    EXPECT_NEAR(above.x, focus.x, 1e-4f);
    EXPECT_NEAR(above.y, focus.y, 1e-4f);
    EXPECT_LT(above.z, focus.z);
    // Nudging the focus by less than a texel leaves the map where it was.
    const Mat4 nudged = sunViewProjection(towardsSun, {10.01f, 0, 20.01f}, 64, 1024);
    const Vec3 still = project(nudged, {10, 0, 20});
    const float texel = 2.0f / 1024;
    EXPECT_NEAR(std::fmod(std::abs(still.x - focus.x) + texel / 2, texel) - texel / 2, 0, 1e-4f);
}

} // namespace
} // namespace wp
