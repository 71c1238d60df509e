// The 3D pass's matrices: what a camera sees where (left-handed, +z forward), shape placement
// and normals under scale.
#include "desktop/view_math.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

// Normalised device coordinates of a world point.
Vec3 project(const Mat4& viewProjection, Vec3 p) {
    const Vec4 clip = viewProjection * Vec4{p.x, p.y, p.z, 1};
    return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
}

class ViewMathTest : public ::testing::Test {
protected:
    Mat4 viewProjection() const { return perspective(60, 16.0f / 9.0f, 0.3f, 1000) * viewMatrix(camera); }

    test::TempDir dir;
    Engine engine{{.dataDir = dir.path()}};
    GameObject& camera = engine.createObject("Camera");
};

TEST_F(ViewMathTest, CameraSeesAlongItsForwardAxisWithRightAndUpOnScreen) {
    camera.localPosition = {1, 2, 3};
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
        camera.setLocalEulerAngles({0, c.yaw, 0});
        const Mat4 vp = viewProjection();
        const Vec3 at = camera.localPosition + c.ahead * 10;
        const Vec3 centre = project(vp, at);
        EXPECT_NEAR(centre.x, 0, 1e-4f);
        EXPECT_NEAR(centre.y, 0, 1e-4f);
        EXPECT_GT(project(vp, at + c.right).x, 0.05f);
        EXPECT_GT(project(vp, at + Vec3{0, 1, 0}).y, 0.05f);
        // Behind the camera is behind the near plane (w < 0).
        const Vec3 behind = camera.localPosition - c.ahead * 10;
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

TEST_F(ViewMathTest, ShapesTakeTheirObjectsPoseThenTheirOffsetAndSize) {
    GameObject& car = engine.createObject("Car");
    car.localPosition = {10, 0, 0};
    car.setLocalEulerAngles({0, 90, 0});
    car.localScale = {2, 2, 2};
    GameObject& wheel = engine.createObject("Wheel");
    wheel.setParent(&car, false);
    MeshRenderer& shape = wheel.addComponent<MeshRenderer>();
    shape.shape = MeshRenderer::Shape::cylinder;
    shape.size = {0.3f, 0.8f, 5}; // width 0.3 along x, diameter 0.8; z is not used
    shape.offset = {0, 0, 1};
    const Mat4 m = shapeMatrix(wheel, shape);
    auto at = [&](Vec3 p) {
        const Vec4 r = m * Vec4{p.x, p.y, p.z, 1};
        return Vec3{r.x, r.y, r.z};
    };
    // The offset is 1 forward of the car (turned to +x), scaled by 2.
    const Vec3 centre = at({0, 0, 0});
    EXPECT_NEAR(centre.x, 12, 1e-4f);
    EXPECT_NEAR(centre.z, 0, 1e-4f);
    // The wheel's axle (local x) now runs along world -z: its width is 0.3 x 2.
    const Vec3 axleEnd = at({0.5f, 0, 0});
    EXPECT_NEAR(axleEnd.z - centre.z, -0.3f, 1e-4f);
    EXPECT_NEAR(at({0, 0.5f, 0}).y, 0.8f, 1e-4f);
    EXPECT_NEAR(at({0, 0, 0.5f}).x - centre.x, 0.8f, 1e-4f); // diameter on both round axes
}

TEST_F(ViewMathTest, NormalsStayPerpendicularUnderUnevenScale) {
    // A slope x = y squashed to half height: its normal must follow the new surface.
    const Mat4 model = scaling({1, 0.5f, 1});
    const Mat4 n = normalMatrix(model);
    const Vec4 normal = n * Vec4{0.7071f, -0.7071f, 0, 0};
    const Vec4 along = model * Vec4{1, 1, 0, 0}; // a direction in the scaled surface
    EXPECT_NEAR(normal.x * along.x + normal.y * along.y + normal.z * along.z, 0, 1e-4f);
}

} // namespace
} // namespace wp
