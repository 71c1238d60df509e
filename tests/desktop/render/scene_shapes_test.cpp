// The 3D pass's shapes: what is left out (hidden, behind the eye, beyond the draw distance), how
// opaque shapes batch, see-through ones sort far to near, which shapes cast shadows, and where a
// shape on a moving body is shown between physics steps.
#include "desktop/render/scene_shapes.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace wp {
namespace {

class SceneShapesTest : public ::testing::Test {
protected:
    void open(const std::function<void(Scene&)>& build) {
        engine_.registerScene("Shapes", build);
        engine_.start();
    }
    static MeshRenderer& shape(Scene& s, const char* name, Vec3 at, Color color = {1, 1, 1, 1},
                               MeshRenderer::Shape kind = MeshRenderer::Shape::box, GameObject* parent = nullptr) {
        GameObject& o = s.create(name, parent);
        o.setLocalPosition(at);
        MeshRenderer& m = o.addComponent<MeshRenderer>();
        m.shape = kind;
        m.color = color;
        return m;
    }
    // The eye at the origin looking along +z, 60 degrees, 16:9.
    ShapeQuery query(float drawDistance = 200) const {
        GameObject& eye = engine_.activeScene()->create("eye");
        return {perspective(60, 16.0f / 9, 0.3f, 1000) * viewMatrix(eye), {}, drawDistance, 0, {}};
    }
    static Vec3 centre(const ShapeInstance& i) { return {i.row0.w, i.row1.w, i.row2.w}; }

    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
};

TEST_F(SceneShapesTest, LeavesOutHiddenShapesAndThoseOutOfSight) {
    open([&](Scene& s) {
        shape(s, "ahead", {0, 0, 10});
        shape(s, "behind", {0, 0, -10});
        shape(s, "far", {0, 0, 500});
        shape(s, "hidden", {1, 0, 10}).gameObject().setActive(false);
        shape(s, "clear", {2, 0, 10}, {1, 1, 1, 0});
    });
    const SceneShapes shapes = collectShapes(engine_, query());
    ASSERT_EQ(shapes.opaque.instances.size(), 1u);
    EXPECT_EQ(centre(shapes.opaque.instances[0]).z, 10);
    EXPECT_TRUE(shapes.seeThrough.instances.empty());
}

TEST_F(SceneShapesTest, BatchesOpaqueShapesAndSortsSeeThroughOnesFarToNear) {
    open([&](Scene& s) {
        shape(s, "box", {0, 0, 30});
        shape(s, "ball", {0, 0, 20}, {1, 1, 1, 1}, MeshRenderer::Shape::sphere);
        shape(s, "box", {0, 0, 10});
        shape(s, "road", {0, -2, 15}).surface = MeshRenderer::Surface::asphalt;
        shape(s, "glass", {0, 0, 12}, {1, 1, 1, 0.5f});
        shape(s, "smoke", {0, 0, 40}, {1, 1, 1, 0.5f}, MeshRenderer::Shape::sphere);
        shape(s, "water", {0, 0, 25}, {1, 1, 1, 0.5f});
    });
    const SceneShapes shapes = collectShapes(engine_, query());
    ASSERT_EQ(shapes.opaque.batches.size(), 3u); // plain boxes, asphalt boxes, spheres
    std::size_t boxes = 0;
    for (const ShapeBatch& b : shapes.opaque.batches)
        if (b.shape == MeshRenderer::Shape::box && b.surface == MeshRenderer::Surface::plain) {
            boxes = b.count;
            EXPECT_LT(centre(shapes.opaque.instances[b.first]).z, centre(shapes.opaque.instances[b.first + 1]).z)
                << "near first inside a batch";
        }
    EXPECT_EQ(boxes, 2u);
    ASSERT_EQ(shapes.seeThrough.instances.size(), 3u);
    EXPECT_EQ(centre(shapes.seeThrough.instances[0]).z, 40);
    EXPECT_EQ(centre(shapes.seeThrough.instances[1]).z, 25);
    EXPECT_EQ(centre(shapes.seeThrough.instances[2]).z, 12);
    EXPECT_EQ(shapes.seeThrough.batches.size(), 2u) << "the sphere, then the two boxes in one draw";
}

// The ground and other large shapes come after the small ones that stand on them, so that what
// the small ones hide is rejected before it is shaded; the small ones still batch as before.
TEST_F(SceneShapesTest, LargeOpaqueShapesAreDrawnAfterTheSmallOnes) {
    open([&](Scene& s) {
        shape(s, "ground", {0, -1, 20}).size = {200, 1, 200};
        shape(s, "crate", {0, 0, 30});
        shape(s, "ball", {1, 0, 25}, {1, 1, 1, 1}, MeshRenderer::Shape::sphere);
        shape(s, "wall", {0, 0, 60}).size = {40, 6, 1};
        shape(s, "crate", {0, 0, 10});
    });
    const SceneShapes shapes = collectShapes(engine_, query());
    ASSERT_EQ(shapes.opaque.instances.size(), 5u);
    ASSERT_EQ(shapes.opaque.batches.size(), 3u) << "small boxes, the sphere, the large boxes";
    const ShapeBatch& large = shapes.opaque.batches.back();
    EXPECT_EQ(large.shape, MeshRenderer::Shape::box);
    ASSERT_EQ(large.count, 2u);
    EXPECT_EQ(centre(shapes.opaque.instances[large.first]).z, 20) << "the ground, nearer";
    EXPECT_EQ(centre(shapes.opaque.instances[large.first + 1]).z, 60) << "the wall";
    EXPECT_EQ(shapes.opaque.batches[0].count, 2u) << "the two crates in one draw";
}

// Faded shapes have a list of their own (drawn as one layer over the rest), batched near first;
// glass that nothing fades stays see-through.
TEST_F(SceneShapesTest, AFadedShapeIsDrawnFadedAndCastsNoShadow) {
    open([&](Scene& s) {
        shape(s, "faded glass", {0, 1, 12}, {1, 1, 1, 0.5f}).fade = 0.5f;
        shape(s, "faded", {0, 1, 10}, {1, 0.5f, 0, 1}).fade = 0.2f;
        shape(s, "gone", {0, 1, 14}).fade = 0;
        shape(s, "glass", {0, 1, 16}, {1, 1, 1, 0.5f});
    });
    ShapeQuery q = query();
    q.shadowReach = 60;
    q.shadowFocus = {0, 0, 10};
    const SceneShapes shapes = collectShapes(engine_, q);
    EXPECT_TRUE(shapes.opaque.instances.empty());
    EXPECT_TRUE(shapes.casters.instances.empty());
    ASSERT_EQ(shapes.seeThrough.instances.size(), 1u);
    EXPECT_EQ(centre(shapes.seeThrough.instances[0]).z, 16);
    ASSERT_EQ(shapes.faded.instances.size(), 2u);
    ASSERT_EQ(shapes.faded.batches.size(), 1u) << "two boxes in one draw";
    EXPECT_EQ(centre(shapes.faded.instances[0]).z, 10) << "near first";
    EXPECT_FLOAT_EQ(shapes.faded.instances[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(shapes.faded.instances[0].color.g, 0.5f) << "only its alpha changes";
    EXPECT_FLOAT_EQ(shapes.faded.instances[1].color.a, 0.25f);
}

TEST_F(SceneShapesTest, CastersAreSolidShapesAboveTheGroundNearTheShadowsFocus) {
    open([&](Scene& s) {
        shape(s, "behind the eye", {0, 1, -10});
        shape(s, "ground", {0, -0.5f, 10}).size = {100, 1, 100};
        shape(s, "far away", {0, 1, 300});
        shape(s, "see-through", {0, 1, 5}, {1, 1, 1, 0.4f});
    });
    ShapeQuery q = query();
    q.shadowReach = 60;
    q.shadowFocus = {0, 0, 10};
    const SceneShapes shapes = collectShapes(engine_, q);
    ASSERT_EQ(shapes.casters.instances.size(), 1u);
    EXPECT_EQ(centre(shapes.casters.instances[0]).z, -10) << "out of sight, but its shadow may not be";
}

// Round shapes are cut more coarsely where the coarser cut strays from the round by under half a
// pixel (the rounding's radius on screen times the mesh's error); wheels keep their rims.
TEST(ShapeDetailTest, TheCoarsestDetailThatStaysWithinHalfAPixel) {
    using S = MeshRenderer::Shape;
    using D = ShapeDetail;
    struct Case {
        S shape;
        float rounding, distance, focalPixels;
        D detail;
    } cases[] = {
        {S::cylinder, 0.35f, 5, 500, D::full},      // 35 px
        {S::cylinder, 0.35f, 20, 500, D::medium},   // 8.8 px
        {S::cylinder, 0.35f, 5000, 500, D::medium}, // never the plain drum
        {S::sphere, 0.5f, 10, 500, D::full},        // 25 px
        {S::sphere, 0.5f, 40, 500, D::medium},      // 6.3 px
        {S::sphere, 0.5f, 100, 500, D::coarse},     // 2.5 px
        {S::rounded, 0.14f, 3, 500, D::full},       // 23 px
        {S::rounded, 0.14f, 8, 500, D::medium},     // 8.8 px
        {S::rounded, 0.14f, 30, 500, D::coarse},    // 2.3 px
        {S::rounded, 0.14f, 30, 2000, D::medium},   // a wider picture: 9.3 px
        {S::box, 0, 1, 500, D::full},
        {S::sphere, 0.5f, 100, 0, D::full},  // no focal length given
        {S::sphere, 0.5f, -1, 500, D::full}, // the eye inside its sphere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.shape) << " at " << c.distance << " m");
        EXPECT_EQ(detailFor(c.shape, c.rounding, c.distance, c.focalPixels), c.detail);
    }
}

// The shadow map is a square across the sunlight: a shape whose sphere stays outside it has no
// texel to write, however near the focus it stands.
TEST_F(SceneShapesTest, CastersOutsideTheShadowMapsSquareAreLeftOut) {
    const Vec3 across = normalized(Vec3{-0.3f, 0, 0.42f}); // level, square to the sun's way
    open([&](Scene& s) {
        shape(s, "inside", across * 9 + Vec3{0, 1, 0});
        shape(s, "beside", across * 12 + Vec3{0, 1, 0});
        shape(s, "beside, the other way", across * -12 + Vec3{0, 1, 0});
        shape(s, "toward the sun", Vec3{0.42f, 0, 0.3f} * 20 + Vec3{0, 1, 0}); // its shadow lands near
    });
    ShapeQuery q = query();
    q.shadowReach = 20; // 10 m each side of the focus
    q.shadowFocus = {0, 0, 0};
    q.towardsSun = {0.42f, 0.8f, 0.3f};
    const SceneShapes shapes = collectShapes(engine_, q);
    std::vector<float> across_;
    for (const ShapeInstance& i : shapes.casters.instances)
        across_.push_back(dot(centre(i), across));
    ASSERT_EQ(across_.size(), 2u) << "a unit box reaches 0.87 m round its centre";
    EXPECT_NEAR(std::min(across_[0], across_[1]), 0, 1e-3f) << "the one toward the sun";
    EXPECT_NEAR(std::max(across_[0], across_[1]), 9, 1e-3f);
}

TEST_F(SceneShapesTest, FarRoundShapesAreDrawnCoarserAndCastAtTheCoarsest) {
    open([&](Scene& s) {
        shape(s, "near wheel", {0, 1, 4}, {1, 1, 1, 1}, MeshRenderer::Shape::cylinder).size = {0.3f, 0.7f, 0.7f};
        shape(s, "far wheel", {0, 1, 40}, {1, 1, 1, 1}, MeshRenderer::Shape::cylinder).size = {0.3f, 0.7f, 0.7f};
    });
    ShapeQuery q = query();
    q.focalPixels = 500;
    q.shadowReach = 60;
    q.shadowFocus = {0, 0, 20};
    const SceneShapes shapes = collectShapes(engine_, q);
    ASSERT_EQ(shapes.opaque.batches.size(), 2u) << "one draw per detail";
    for (const ShapeBatch& b : shapes.opaque.batches) {
        ASSERT_EQ(b.count, 1u);
        const float z = centre(shapes.opaque.instances[b.first]).z;
        EXPECT_EQ(b.detail, z < 10 ? ShapeDetail::full : ShapeDetail::medium) << z;
    }
    ASSERT_EQ(shapes.casters.instances.size(), 2u);
    for (const ShapeBatch& b : shapes.casters.batches)
        EXPECT_EQ(b.detail, ShapeDetail::coarse);

    q.focalPixels = 0;
    for (const ShapeBatch& b : collectShapes(engine_, q).opaque.batches)
        EXPECT_EQ(b.detail, ShapeDetail::full);
}

TEST_F(SceneShapesTest, ShapesTakeTheirObjectsPoseThenTheirOffsetAndSize) {
    open([&](Scene& s) {
        GameObject& car = s.create("car");
        car.setLocalPosition({10, 0, 20});
        car.setLocalEulerAngles({0, 90, 0});
        car.setLocalScale({2, 2, 2});
        MeshRenderer& wheel = shape(s, "wheel", {}, {1, 1, 1, 1}, MeshRenderer::Shape::cylinder, &car);
        wheel.size = {0.3f, 0.8f, 5}; // width 0.3 along x, diameter 0.8; z is not used
        wheel.offset = {0, 0, 1};
        shape(s, "ball", {0, 0, 30}, {1, 1, 1, 1}, MeshRenderer::Shape::sphere).size = {2, 7, 9};
    });
    const SceneShapes shapes = collectShapes(engine_, query());
    ASSERT_EQ(shapes.opaque.instances.size(), 2u);
    for (const ShapeInstance& i : shapes.opaque.instances) {
        if (centre(i).z == 30) {
            EXPECT_EQ((Vec3{i.size.x, i.size.y, i.size.z}), (Vec3{2, 2, 2})) << "a sphere's diameter on every axis";
            continue;
        }
        // The offset is 1 forward of the car (turned to +x), scaled by 2.
        EXPECT_NEAR(centre(i).x, 12, 1e-4f);
        EXPECT_NEAR(centre(i).z, 20, 1e-4f);
        EXPECT_EQ((Vec3{i.size.x, i.size.y, i.size.z}), (Vec3{0.3f, 0.8f, 0.8f}))
            << "a wheel's diameter on both round axes";
        EXPECT_NEAR(i.row2.x, -2, 1e-4f) << "its axle (local x) runs along world -z, scaled by 2";
    }
}

TEST_F(SceneShapesTest, ShapesOnABodyAreShownBetweenItsLastTwoSteps) {
    GameObject* car = nullptr;
    open([&](Scene& s) {
        car = &s.create("car");
        car->setLocalPosition({0, 5, 20});
        RigidBody& body = car->addComponent<RigidBody>();
        body.useGravity = false;
        car->addComponent<BoxCollider>();
        shape(s, "hull", {0, 0.5f, 0}, {1, 1, 1, 1}, MeshRenderer::Shape::rounded, car);
    });
    engine_.tick(1 / 60.0f);
    car->getComponent<RigidBody>()->setVelocity({6, 0, 0});
    engine_.tick(1 / 60.0f);
    engine_.tick(1 / 120.0f); // half a step ahead of physics
    const SceneShapes shapes = collectShapes(engine_, query());
    ASSERT_EQ(shapes.opaque.instances.size(), 1u);
    const Vec3 shown = centre(shapes.opaque.instances[0]);
    EXPECT_NEAR(shown.x, 0.05f, 0.01f) << "half way between x = 0 and 0.1";
    EXPECT_NEAR(shown.y, 5.5f, 1e-4f);
    EXPECT_GT(shapes.opaque.instances[0].size.w, 0) << "a rounded shape gets its bevel";
}

} // namespace
} // namespace wp
