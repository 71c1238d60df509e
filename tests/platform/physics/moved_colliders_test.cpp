// Colliders read their pose and scale again only when their object or an ancestor was written:
// every writer of the tree, at any depth, reaches the Bullet side by the next step.
#include "tests/platform/physics/physics_fixture.h"

#include <functional>

namespace wp::test {
namespace {

// base (top level) > arm (5 m along x) > plate, a 2 x 0.2 x 2 m static box; "elsewhere" at x = 20.
struct Rig {
    GameObject* base = nullptr;
    GameObject* arm = nullptr;
    GameObject* plate = nullptr;
    GameObject* elsewhere = nullptr;
};

// The height where a ray straight down at (x, z) meets "plate", if it does.
std::optional<float> plateTopAt(PhysicsWorld& world, float x, float z) {
    const std::optional<RayHit> hit = world.raycast({x, 50, z}, {x, -50, z});
    if (!hit || hit->collider->gameObject().name != "plate")
        return std::nullopt;
    return hit->point.y;
}

TEST(MovedColliderTest, AStaticColliderFollowsEveryWriteOfItsObjectOrAnAncestor) {
    const struct {
        const char* move;
        std::function<void(Rig&)> write;
        Vec3 probe;                // a point above the plate once moved (not above it before)
        float top;                 // the plate's top there
        bool overOldPlace = false; // still over its first place (grown, not moved)
    } cases[] = {
        {"the plate's own position",
         [](Rig& r) {
             r.plate->setLocalPosition({0, 1, 10});
         },
         {5, 0, 10},
         1.1f},
        {"its parent's position",
         [](Rig& r) {
             r.arm->setLocalPosition({5, 2, -10});
         },
         {5, 0, -10},
         2.1f},
        {"the top object's world position",
         [](Rig& r) {
             r.base->setPosition({-20, 0, 0});
         },
         {-15, 0, 0},
         0.1f},
        {"the top object turned",
         [](Rig& r) {
             r.base->setLocalRotation(Quat::euler({0, 90, 0}));
         },
         {0, 0, -5},
         0.1f},
        {"its parent scaled",
         [](Rig& r) {
             r.arm->setLocalScale({4, 2, 4});
         },
         {8.5f, 0, 3.5f},
         0.2f,
         true},
        {"moved to another parent", [](Rig& r) { r.plate->setParent(r.elsewhere, false); }, {20, 0, 0}, 3.1f},
    };
    for (const auto& c : cases) {
        PhysicsBench bench;
        Rig rig;
        bench.start([&](Scene& s) {
            rig.base = &s.create("base");
            rig.arm = &s.create("arm", rig.base);
            rig.arm->setLocalPosition({5, 0, 0});
            rig.plate = &bench.box(s, "plate", {}, {2, 0.2f, 2}, false, rig.arm).gameObject();
            rig.elsewhere = &s.create("elsewhere");
            rig.elsewhere->setLocalPosition({20, 3, 0});
        });
        bench.frames(3);
        ASSERT_TRUE(plateTopAt(bench.world(), 5, 0)) << c.move;
        ASSERT_FALSE(plateTopAt(bench.world(), c.probe.x, c.probe.z)) << c.move;
        c.write(rig);
        bench.frames(1);
        const std::optional<float> top = plateTopAt(bench.world(), c.probe.x, c.probe.z);
        ASSERT_TRUE(top) << c.move << ": the plate is not where its object now is";
        EXPECT_NEAR(*top, c.top, 1e-3f) << c.move;
        EXPECT_EQ(plateTopAt(bench.world(), 5, 0).has_value(), c.overOldPlace) << c.move;
    }
}

TEST(MovedColliderTest, ATriggerCarriedByAnAncestorMeetsWhatItIsMovedOnto) {
    PhysicsBench bench;
    GameObject* holder = nullptr;
    bench.start([&](Scene& s) {
        holder = &s.create("holder");
        GameObject& mount = s.create("mount", holder);
        bench.logOn(bench.box(s, "sensor", {}, {1, 1, 1}, true, &mount).gameObject(), "sensor");
        bench.box(s, "post", {0, 0, 30}, {1, 1, 1});
    });
    bench.frames(3);
    EXPECT_TRUE(bench.take().empty());
    holder->setLocalPosition({0, 0, 30});
    bench.frames(1);
    EXPECT_EQ(bench.take(), std::vector<std::string>{"sensor enter post"});
}

TEST(MovedColliderTest, ABodysPartGrowsWithAnAncestorsScale) {
    PhysicsBench bench;
    GameObject* crate = nullptr;
    GameObject* shell = nullptr;
    bench.start([&](Scene& s) {
        bench.box(s, "ground", {0, -0.5f, 0}, {40, 1, 40});
        crate = &s.create("crate");
        crate->setLocalPosition({0, 2, 0});
        crate->addComponent<RigidBody>();
        GameObject& frame = s.create("frame", crate);
        shell = &bench.box(s, "shell", {}, {1, 1, 1}, false, &frame).gameObject();
    });
    bench.frames(120);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.03f);
    shell->parent()->setLocalScale({3, 3, 3});
    bench.frames(120);
    EXPECT_NEAR(crate->position().y, 1.5f, 0.05f) << "the part is 3 m tall now";
}

} // namespace
} // namespace wp::test
