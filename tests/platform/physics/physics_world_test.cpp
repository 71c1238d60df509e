// Ray queries of the physics world: the nearest solid collider on a segment, with triggers and
// one body's own colliders left out, including colliders made since the last step.
#include "tests/platform/physics/physics_fixture.h"

#include <gtest/gtest.h>

namespace wp::test {
namespace {

// Casts rays through small scenes of boxes and checks which collider the hit names. The tests
// build their scene with start and run a frame before the ray, so the boxes have been through a
// step. The last one instead adds its box after the frames and asks at once.
class RaycastTest : public ::testing::Test, public PhysicsBench {};

TEST_F(RaycastTest, FindsTheNearestSolidWithItsPointNormalAndCollider) {
    start([&](Scene& s) {
        box(s, "far", {0, 0, 20}, {4, 4, 1});
        // Made after "far", so being first in the scene cannot be what makes it the hit.
        box(s, "near", {0, 0, 10}, {4, 4, 1});
        // Closer along z than "near", but it spans x from 7.5 to 8.5 and the ray runs at x = 0.
        box(s, "beside", {8, 0, 5}, {1, 1, 1});
    });
    frames(1);
    const std::optional<RayHit> hit = world().raycast({0, 0, 0}, {0, 0, 30});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "near");
    // The box is 1 m thick around z = 10, so its front face is at 9.5, and the fraction is that
    // distance over the 30 m segment.
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    EXPECT_NEAR(hit->fraction, 9.5f / 30, 1e-4f);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 9})) << "ends before the first box";
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 30, 0})) << "misses everything";
}

TEST_F(RaycastTest, PassesThroughTriggers) {
    start([&](Scene& s) {
        // Lies across the ray at z 4.5 to 5.5, so it would be the hit if triggers counted.
        box(s, "bay", {0, 0, 5}, {4, 4, 1}, true);
        box(s, "wall", {0, 0, 10}, {4, 4, 1});
    });
    frames(1);
    const std::optional<RayHit> hit = world().raycast({0, 0, 0}, {0, 0, 30});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "wall");
}

TEST_F(RaycastTest, LooksPastTheIgnoredBodysOwnColliders) {
    RigidBody* car = nullptr;
    start([&](Scene& s) {
        GameObject& root = s.create("car");
        root.setLocalPosition({0, 5, 0});
        car = &root.addComponent<RigidBody>();
        // Keeps the car at y = 5 through the frame, so the heights below hold.
        car->useGravity = false;
        root.addComponent<BoxCollider>().size = {2, 1, 4};
        // Its centre is at world y = 6, spanning 5.5 to 6.5; the ray at y = 6 meets it and passes
        // above the root's box, which ends at 5.5.
        box(s, "cabin", {0, 1, 0}, {1.5f, 1, 2}, false, &root);
        box(s, "wall", {0, 6, 10}, {4, 4, 1});
    });
    frames(1);
    const std::optional<RayHit> own = world().raycast({0, 6, -10}, {0, 6, 30});
    ASSERT_TRUE(own);
    EXPECT_EQ(own->collider->gameObject().name, "cabin") << "a body's child collider is named by the hit";
    const std::optional<RayHit> past = world().raycast({0, 6, -10}, {0, 6, 30}, car);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->collider->gameObject().name, "wall");
    // No body is ignored this time, so the choice of targets alone must leave the cabin out.
    const std::optional<RayHit> scenery =
        world().raycast({0, 6, -10}, {0, 6, 30}, nullptr, PhysicsWorld::RayTargets::scenery);
    ASSERT_TRUE(scenery);
    EXPECT_EQ(scenery->collider->gameObject().name, "wall") << "bodies are not scenery";
}

TEST_F(RaycastTest, SeesCollidersMadeWhileTheClockIsFrozen) {
    start([&](Scene&) {});
    // At zero scale the frames run no physics step, so no step can bring in the box made below
    // before the ray looks for it.
    engine.time().timeScale = 0;
    frames(2);
    box(*engine.activeScene(), "late", {0, 0, 10}, {4, 4, 1});
    const std::optional<RayHit> hit = world().raycast({0, 0, 0}, {0, 0, 30});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "late");
}

} // namespace
} // namespace wp::test
