// Rigid bodies: forces for one step, gravity and resting contact, kinematic bodies, poses written
// back and taken from objects, the game clock, and copies of templates.
#include "tests/platform/physics/physics_fixture.h"

namespace wp::test {
namespace {

class RigidBodyTest : public PhysicsTest {
public:
    RigidBody& body(Scene& s, const std::string& name, Vec3 position, float mass = 1) {
        BoxCollider& c = box(s, name, position, {1, 1, 1});
        RigidBody& b = c.gameObject().addComponent<RigidBody>();
        b.mass = mass;
        return b;
    }
    void ground(Scene& s) { box(s, "ground", {0, -0.5f, 0}, {40, 1, 40}); }
};

TEST_F(RigidBodyTest, AForceActsForOneStepOnlyAndForcesOfOneStepAddUp) {
    RigidBody* b = nullptr;
    start([&](Scene& s) {
        b = &body(s, "puck", {0, 5, 0}, 2);
        b->useGravity = false;
    });
    frames(1);
    b->addForce({60, 0, 0});
    b->addForce({60, 0, 0});
    frames(1);
    // 120 N on 2 kg for 1/60 s: 1 m/s.
    EXPECT_NEAR(b->velocity().x, 1.0f, 1e-4f);
    const float x = b->gameObject().position().x;
    frames(60);
    EXPECT_NEAR(b->velocity().x, 1.0f, 1e-4f); // no force after that step (and no drag)
    EXPECT_NEAR(b->gameObject().position().x - x, 1.0f, 1e-3f);
    EXPECT_NEAR(b->gameObject().position().y, 5.0f, 1e-5f);
}

TEST_F(RigidBodyTest, ABodyFallsLandsOnTheGroundAndGoesToSleep) {
    RigidBody* b = nullptr;
    start([&](Scene& s) {
        ground(s);
        b = &body(s, "crate", {0, 3, 0});
    });
    frames(30);
    EXPECT_LT(b->gameObject().position().y, 3.0f - 0.9f); // about half g t^2 after 0.5 s
    EXPECT_LT(b->velocity().y, -4.0f);
    frames(300);
    EXPECT_NEAR(b->gameObject().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(b->isSleeping());
    EXPECT_NEAR(b->velocity().y, 0.0f, 1e-3f);
}

TEST_F(RigidBodyTest, KinematicBodiesDoNotFallAndFollowTheirObject) {
    RigidBody* lift = nullptr;
    RigidBody* rider = nullptr;
    start([&](Scene& s) {
        lift = &body(s, "lift", {0, 1, 0});
        lift->isKinematic = true;
        rider = &body(s, "rider", {0, 2.05f, 0});
    });
    frames(60);
    EXPECT_EQ(lift->gameObject().position(), (Vec3{0, 1, 0}));
    EXPECT_NEAR(rider->gameObject().position().y, 2.0f, 0.02f); // resting on it
    for (int i = 0; i < 60; ++i) {
        lift->gameObject().setLocalPosition(lift->gameObject().localPosition() +
                                            Vec3{0, 0.02f, 0}); // up 1.2 m over one second
        frames(1);
    }
    EXPECT_NEAR(lift->gameObject().position().y, 2.2f, 1e-4f);
    EXPECT_NEAR(rider->gameObject().position().y, 3.2f, 0.05f); // carried up
}

// With nothing dynamic and no trigger in the world Bullet's step is left out; moved kinematic
// bodies must still tell their velocity, be found where they are, and carry a body that turns
// dynamic, as in a world where Bullet steps.
TEST_F(RigidBodyTest, KinematicBodiesMoveTheSameWithOrWithoutOthersInTheWorld) {
    struct Case {
        const char* name;
        bool trigger; // a trigger volume far away
        bool awake;   // a dynamic body far away, floating
    };
    for (Case k : {Case{"only kinematic bodies", false, false}, Case{"beside a trigger", true, false},
                   Case{"beside a dynamic body", false, true}}) {
        SCOPED_TRACE(k.name);
        PhysicsBench bench;
        RigidBody* lift = nullptr;
        RigidBody* crate = nullptr;
        bench.start([&](Scene& s) {
            lift = &body(s, "lift", {0, 1, 0});
            lift->isKinematic = true;
            crate = &body(s, "crate", {0, 2.5f, 0});
            crate->isKinematic = true;
            if (k.trigger)
                bench.box(s, "zone", {50, 0, 0}, {2, 2, 2}, true);
            if (k.awake)
                body(s, "balloon", {-50, 0, 0}).useGravity = false;
        });
        bench.frames(1);
        for (int i = 0; i < 30; ++i) { // 3 m/s along x, the crate held above it
            lift->gameObject().setLocalPosition(lift->gameObject().localPosition() + Vec3{0.05f, 0, 0});
            crate->gameObject().setLocalPosition(crate->gameObject().localPosition() + Vec3{0.05f, 0, 0});
            bench.frames(1);
        }
        EXPECT_NEAR(lift->velocity().x, 3.0f, 1e-3f);
        const std::optional<RayHit> hit = bench.world().raycast({1.5f, 1.9f, 0}, {1.5f, -5, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject().name, "lift");
        bench.frames(2); // both stand still again
        EXPECT_NEAR(lift->velocity().x, 0.0f, 1e-4f);
        crate->isKinematic = false;
        bench.frames(60);
        EXPECT_NEAR(crate->gameObject().position().y, 2.0f, 0.02f) << "dropped onto the lift where it is";
        EXPECT_NEAR(crate->gameObject().position().x, 1.5f, 0.05f);
    }
}

// A kinematic body the game leaves where it is sleeps (Bullet leaves its bounds alone); a move
// wakes it where it was put, and a simulated body touching it keeps both awake as before.
TEST_F(RigidBodyTest, AKinematicBodyLeftWhereItIsSleepsUntilMovedOrTouched) {
    RigidBody* wreck = nullptr;
    RigidBody* crate = nullptr;
    start([&](Scene& s) {
        ground(s);
        wreck = &body(s, "wreck", {0, 0.5f, 0});
        wreck->isKinematic = true;
        crate = &body(s, "crate", {10, 0.5f, 0});
    });
    frames(3);
    EXPECT_TRUE(wreck->isSleeping());
    wreck->gameObject().setLocalPosition({5, 0.5f, 0});
    frames(1);
    EXPECT_FALSE(wreck->isSleeping());
    EXPECT_NEAR(wreck->velocity().x, 5.0f * 60.0f, 1e-2f); // told how it moved
    const std::optional<RayHit> hit = world().raycast({5, 3, 0}, {5, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name, "wreck"); // its bounds went with it
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
    frames(2); // still once to take its velocity to zero, then asleep
    EXPECT_NEAR(wreck->velocity().x, 0.0f, 1e-6f);
    EXPECT_TRUE(wreck->isSleeping());

    crate->gameObject().setLocalPosition({5, 1.6f, 0}); // dropped onto it
    crate->wakeUp();
    frames(300);
    EXPECT_NEAR(crate->gameObject().position().y, 1.5f, 0.02f);
    EXPECT_FALSE(wreck->isSleeping());
    EXPECT_FALSE(crate->isSleeping()); // a kinematic body awake under it keeps it awake
}

TEST_F(RigidBodyTest, SwitchingToKinematicStopsTheBodyWhereItIs) {
    RigidBody* b = nullptr;
    start([&](Scene& s) { b = &body(s, "wreck", {0, 10, 0}); });
    frames(20);
    b->isKinematic = true;
    frames(1);
    const Vec3 held = b->gameObject().position();
    b->addForce({0, 0, 90000}); // ignored while kinematic
    frames(60);
    EXPECT_EQ(b->gameObject().position(), held);
    b->isKinematic = false;
    frames(30);
    EXPECT_LT(b->gameObject().position().y, held.y - 1.0f);
    EXPECT_NEAR(b->gameObject().position().z, 0.0f, 1e-4f);
}

TEST_F(RigidBodyTest, MovingADynamicBodysObjectPlacesTheBodyThere) {
    RigidBody* b = nullptr;
    start([&](Scene& s) {
        ground(s);
        b = &body(s, "car", {0, 0.5f, 0});
    });
    frames(10);
    b->gameObject().setPosition({5, 0.5f, 7});
    b->gameObject().setEulerAngles({0, 90, 0});
    frames(10);
    EXPECT_NEAR(b->gameObject().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(b->gameObject().position().z, 7.0f, 1e-3f);
    EXPECT_NEAR(b->gameObject().eulerAngles().y, 90.0f, 0.1f);
}

TEST_F(RigidBodyTest, NothingMovesWhileTheGameClockIsFrozen) {
    RigidBody* b = nullptr;
    start([&](Scene& s) {
        b = &body(s, "crate", {0, 10, 0});
        logOn(box(s, "zone", {0, 10, 0}, {3, 3, 3}, true).gameObject(), "zone");
    });
    frames(2);
    take();
    engine.time().timeScale = 0;
    const std::uint64_t steps = world().stepCount();
    const Vec3 held = b->gameObject().position();
    frames(120);
    EXPECT_EQ(world().stepCount(), steps);
    EXPECT_EQ(b->gameObject().position(), held);
    EXPECT_TRUE(take().empty()); // no stay calls either
    engine.time().timeScale = 1;
    frames(1);
    EXPECT_EQ(world().stepCount(), steps + 1);
    EXPECT_EQ(take(), (std::vector<std::string>{"zone stay crate"}));
    EXPECT_LT(b->gameObject().position().y, held.y);
}

TEST_F(RigidBodyTest, PosesOfTheLastTwoStepsForInterpolation) {
    RigidBody* b = nullptr;
    start([&](Scene& s) {
        b = &body(s, "puck", {0, 0, 0});
        b->useGravity = false;
    });
    frames(1);
    b->setVelocity({6, 0, 0});
    frames(1);
    EXPECT_NEAR(b->previousPose().position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(b->currentPose().position.x, 0.1f, 1e-5f);
    EXPECT_NEAR(b->interpolatedPose(0.5f).position.x, 0.05f, 1e-5f);
    EXPECT_EQ(b->currentPose().position, b->gameObject().position());
    // Half a frame more: the clock is half a step ahead of physics.
    engine.tick(frameTime * 0.5f);
    EXPECT_NEAR(world().interpolationAlpha(), 0.5f, 0.01f);
}

TEST_F(RigidBodyTest, ShownBetweenStepsUnlessMovedByHand) {
    RigidBody* b = nullptr;
    start([&](Scene& s) {
        b = &body(s, "puck", {0, 0, 0});
        b->useGravity = false;
    });
    frames(1);
    b->setVelocity({6, 0, 0});
    frames(1);
    engine.tick(frameTime * 0.5f);
    EXPECT_NEAR(b->shownPose().position.x, 0.05f, 0.01f) << "half way from the step before last";
    engine.time().timeScale = 0;
    b->gameObject().setPosition({30, 2, 0});
    engine.tick(frameTime);
    EXPECT_EQ(b->shownPose().position, (Vec3{30, 2, 0})) << "put somewhere while the clock is frozen";
    engine.time().timeScale = 1;
    engine.tick(frameTime); // a step, and half of the next
    EXPECT_GT(b->shownPose().position.x, 29.9f) << "then shown moving on from there, not sliding in from where it was";
}

TEST_F(RigidBodyTest, ABodySwitchedOnAndPlacedIsShownWhereItWasPlaced) {
    RigidBody* b = nullptr;
    start([&](Scene& s) {
        b = &body(s, "puck", {0, 0, 0});
        b->useGravity = false;
    });
    frames(2);
    b->gameObject().setActive(false);
    frames(1);
    b->gameObject().setActive(true);
    b->gameObject().setPosition({30, 2, 0}); // placed once it is back, before a step
    frames(1);
    engine.tick(frameTime * 0.5f);
    EXPECT_NEAR(b->shownPose().position.x, 30, 0.01f);
}

TEST_F(RigidBodyTest, CopiesOfATemplateAreSimulatedOnTheirOwn) {
    start([&](Scene& s) { ground(s); });
    GameObject& part = engine.prefab("part", [](GameObject& o) {
        o.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        o.addComponent<RigidBody>().mass = 3;
    });
    GameObject& a = engine.instantiate(part, {0, 2, 0}, {});
    GameObject& b = engine.instantiate(part, {3, 4, 0}, {});
    frames(240);
    EXPECT_NEAR(a.position().y, 0.25f, 0.02f);
    EXPECT_NEAR(b.position().y, 0.25f, 0.02f);
    EXPECT_EQ(part.localPosition(), (Vec3{})); // the template stays out of the world
    EXPECT_EQ(world().bodyCount(), 2u);
}

} // namespace
} // namespace wp::test
