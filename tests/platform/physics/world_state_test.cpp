// Which body a collider moves with (the first on its object or, going up, its ancestors), and
// how that follows bodies and colliders coming, going and moving in the tree.
#include "tests/platform/physics/physics_fixture.h"

#include <optional>
#include <string>

namespace wp::test {
namespace {

// Builds small scenes in start(), steps them with frames() and checks who owns a collider from
// several sides: attachedRigidBody(), where objects end up, what rays hit and how many colliders
// and bodies the world counts. Pointers filled inside the start() lambda carry the objects out to
// the checks. Where the tree is edited later, some frames run first, so the edit meets colliders
// the world already holds. The last test does without the fixture and makes a new PhysicsBench for
// each case, comparing ray hits before and after a change.
class OwnerTest : public PhysicsTest {};

TEST_F(OwnerTest, TheFirstBodyOnTheObjectOrItsAncestorsOwnsTheCollider) {
    RigidBody* rootBody = nullptr;
    RigidBody* innerBody = nullptr;
    Collider* onRoot = nullptr;
    Collider* grandchild = nullptr;
    Collider* onInner = nullptr;
    Collider* belowInner = nullptr;
    Collider* loose = nullptr;
    start([&](Scene& s) {
        GameObject& root = s.create("root");
        rootBody = &root.addComponent<RigidBody>();
        onRoot = &root.addComponent<BoxCollider>();
        GameObject& middle = s.create("middle", &root);
        // The middle object has no body, so the search from here has to pass over it and go on up
        // to the root.
        grandchild = &box(s, "grandchild", {0, 0, 2}, {1, 1, 1}, false, &middle);
        GameObject& inner = s.create("inner", &middle);
        innerBody = &inner.addComponent<RigidBody>();
        onInner = &inner.addComponent<SphereCollider>();
        belowInner = &box(s, "belowInner", {}, {1, 1, 1}, true, &inner);
        loose = &box(s, "loose", {9, 0, 0}, {1, 1, 1});
    });
    EXPECT_EQ(onRoot->attachedRigidBody(), rootBody);
    EXPECT_EQ(grandchild->attachedRigidBody(), rootBody);
    // The root's body is among the ancestors too, but the search stops at the nearest one, here on
    // the object itself.
    EXPECT_EQ(onInner->attachedRigidBody(), innerBody);
    EXPECT_EQ(belowInner->attachedRigidBody(), innerBody);
    EXPECT_EQ(loose->attachedRigidBody(), nullptr);
}

TEST_F(OwnerTest, ChildCollidersCarryTheirBody) {
    // A body with only an offset child collider rests on that collider, not on its own origin.
    GameObject* car = nullptr;
    start([&](Scene& s) {
        // Centred at -0.5 and 1 thick, so its top face lies at y = 0.
        box(s, "ground", {0, -0.5f, 0}, {40, 1, 40});
        car = &s.create("car");
        car->setLocalPosition({0, 3, 0});
        car->addComponent<RigidBody>();
        // Its bottom is 1 + 0.25 below the car's origin, so it starts at 3 - 1.25 = 1.75 above the
        // ground; 180 frames leave time to fall that far and settle.
        box(s, "wheelbase", {0, -1, 0}, {2, 0.5f, 2}, false, car);
    });
    frames(180);
    EXPECT_NEAR(car->position().y, 1.25f, 0.03f); // collider bottom at 0: origin 1 + 0.25 above it
}

TEST_F(OwnerTest, ABodyAddedLaterTakesTheCollidersBelowIt) {
    GameObject* crate = nullptr;
    start([&](Scene& s) {
        crate = &s.create("crate");
        crate->setLocalPosition({0, 5, 0});
        box(s, "shell", {}, {1, 1, 1}, false, crate);
    });
    frames(10);
    // Exact equality is meant: without a body nothing may move the crate, not even by a rounding
    // error.
    EXPECT_EQ(crate->position().y, 5.0f); // a static collider
    RigidBody& b = crate->addComponent<RigidBody>();
    // At 1/60 s a frame, ten frames of free fall are about 0.14 m, enough to pass the 0.1 m
    // checked below.
    frames(10);
    EXPECT_LT(crate->position().y, 4.9f);
    EXPECT_EQ(crate->findChild("shell")->getComponent<BoxCollider>()->attachedRigidBody(), &b);
}

TEST_F(OwnerTest, AColliderTakenFromAFallingBodyStandsWhereItWasTaken) {
    GameObject* crate = nullptr;
    GameObject* shell = nullptr;
    start([&](Scene& s) {
        crate = &s.create("crate");
        crate->setLocalPosition({3, 20, 0});
        crate->addComponent<RigidBody>();
        shell = &box(s, "shell", {0, 0, 0}, {1, 1, 1}, false, crate).gameObject();
    });
    frames(30); // falling, the shell a part of the crate's body
    shell->setParent(nullptr, true);
    const float y = shell->position().y;
    // Half a second of fall is about 1.2 m, so from 20 the shell must be below 19; otherwise the
    // rest would prove nothing about a falling body.
    ASSERT_LT(y, 19.0f);
    frames(1);
    // The ray runs down at x = 3. A shell that kept only its local position when detached would
    // stand at x = 0 and be missed.
    const std::optional<RayHit> hit = world().raycast({3, 30, 0}, {3, -30, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "shell");
    EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f) << "a static collider where it was taken off";
    // Compared exactly: the shell must not carry on with any of the body's speed.
    EXPECT_EQ(shell->position().y, y);
}

TEST_F(OwnerTest, AColliderMovedUnderABodyMovesWithIt) {
    GameObject* body = nullptr;
    BoxCollider* sensor = nullptr;
    start([&](Scene& s) {
        body = &s.create("body");
        body->setLocalPosition({0, 10, 0});
        body->addComponent<RigidBody>();
        sensor = &box(s, "sensor", {0, 10, 0}, {1, 1, 1}, true);
        logOn(box(s, "probe", {0, 0, 0}, {2, 2, 2}, true).gameObject(), "probe");
    });
    frames(1);
    sensor->gameObject().setParent(body);
    // The probe reaches up to y = 1 and the sensor 0.5 below its centre, so they meet once the
    // sensor has come down from 10 to 1.5, a fall of 8.5 m.
    frames(90); // the body falls about 10 m, the sensor with it
    EXPECT_EQ(sensor->attachedRigidBody(), body->getComponent<RigidBody>());
    const std::vector<std::string> got = take();
    ASSERT_FALSE(got.empty());
    // Only the first event is checked, so whatever follows the enter does not matter.
    EXPECT_EQ(got.front(), "probe enter sensor");
}

TEST_F(OwnerTest, InactiveObjectsLeaveTheWorldAndComeBack) {
    GameObject* group = nullptr;
    start([&](Scene& s) {
        group = &s.create("group");
        // Kinematic, so gravity does not move the group while it is being counted.
        group->addComponent<RigidBody>().isKinematic = true;
        box(s, "a", {}, {1, 1, 1}, false, group);
        box(s, "b", {0, 0, 2}, {1, 1, 1}, true, group);
        box(s, "ground", {0, -5, 0}, {10, 1, 10});
    });
    frames(1);
    EXPECT_EQ(world().colliderCount(), 3u);
    EXPECT_EQ(world().bodyCount(), 1u);
    group->setActive(false);
    // Counted with no frame in between: switching off takes colliders and body out at once. The
    // return below is given a frame first.
    EXPECT_EQ(world().colliderCount(), 1u);
    EXPECT_EQ(world().bodyCount(), 0u);
    frames(1);
    group->setActive(true);
    frames(1);
    EXPECT_EQ(world().colliderCount(), 3u);
    EXPECT_EQ(world().bodyCount(), 1u);
    // The children a and b go with their parent, which leaves only the ground.
    engine.destroy(*group);
    frames(1);
    EXPECT_EQ(world().colliderCount(), 1u);
    EXPECT_EQ(world().bodyCount(), 0u);
}

// A collider's shape, centre or trigger flag written while it is in the world takes effect at the
// next step, standing alone or as a part of a body, and stays so.
TEST(ColliderChangeTest, ShapeCentreAndTriggerWrittenLaterTakeEffectAtTheNextStep) {
    struct Case {
        const char* name;
        // Picks the collider type made below; it must agree with the static_cast in the change.
        bool sphere;
        void (*change)(Collider&);
        // Empty when the ray should pass through, as for a trigger. Otherwise it is the centre
        // plus the half extent along x: a box of width 4 gives 0 + 2, a unit box centred at 1
        // gives 1 + 0.5.
        std::optional<float> hitX; // where a ray along -x from x = 10 meets it afterwards
    };
    const Case cases[] = {
        {"box grown", false,
         [](Collider& c) {
             static_cast<BoxCollider&>(c).size = {4, 1, 1};
         },
         2.0f},
        {"box off its centre", false,
         [](Collider& c) {
             c.center = {1, 0, 0};
         },
         1.5f},
        {"box turned trigger", false, [](Collider& c) { c.isTrigger = true; }, std::nullopt},
        {"sphere grown", true, [](Collider& c) { static_cast<SphereCollider&>(c).radius = 1; }, 1.0f},
        {"sphere off its centre", true,
         [](Collider& c) {
             c.center = {-1, 0, 0};
         },
         -0.5f},
    };
    for (const Case& test : cases) {
        for (const bool onBody : {false, true}) {
            SCOPED_TRACE(std::string(test.name) + (onBody ? ", part of a body" : ", standing alone"));
            PhysicsBench bench;
            Collider* collider = nullptr;
            bench.start([&](Scene& s) {
                GameObject& holder = s.create("holder");
                // A body that fell would leave the line of the ray, so it is kinematic.
                if (onBody)
                    holder.addComponent<RigidBody>().isKinematic = true;
                GameObject& part = s.create("part", &holder);
                if (test.sphere)
                    collider = &part.addComponent<SphereCollider>();
                else
                    collider = &part.addComponent<BoxCollider>();
            });
            // Casts anew on each call, so it shows the world as it is at that moment.
            const auto hitX = [&]() -> std::optional<float> {
                const std::optional<RayHit> hit = bench.world().raycast({10, 0, 0}, {-10, 0, 0});
                return hit ? std::optional<float>(hit->point.x) : std::nullopt;
            };
            bench.frames(2);
            ASSERT_TRUE(hitX());
            EXPECT_NEAR(*hitX(), 0.5f, 1e-3f);
            test.change(*collider);
            // The first frame shows that the change took effect, the second that it was not
            // undone.
            for (int frame = 0; frame < 2; ++frame) {
                bench.frames(1);
                // Stops the test on a mismatch, so the dereference below never meets an empty hit.
                ASSERT_EQ(hitX().has_value(), test.hitX.has_value()) << "frame " << frame;
                if (test.hitX) {
                    EXPECT_NEAR(*hitX(), *test.hitX, 1e-3f) << "frame " << frame;
                }
            }
        }
    }
}

} // namespace
} // namespace wp::test
