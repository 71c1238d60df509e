// Driving on flat ground: accelerating along the heading, steering both ways, braking to a stop,
// resting without creeping, the engine start, the player's input and the handling values.
#include "tests/platform/vehicle/vehicle_fixture.h"

#include "platform/physics/bullet_math.h"
#include "platform/vehicle/vehicle_state.h"

namespace wp::test {
namespace {

// One car on the ground, settled for a second.
class OneCar : public Track {
public:
    // Each instance runs a scene of its own, so a test can make one per case or per parameter
    // value and every run starts from the same state. The car is placed a little above its resting
    // height, and the second of settling ends that drop before anything is measured.
    explicit OneCar(float yaw = 0) {
        start([&](Scene& s) {
            ground(s);
            c = car(s, "car", {0, 0.6f, 0}, yaw);
        });
        seconds(1);
    }
    Car c;
};

// The scene is not built in set-up: a test calls startOneCar for the plain case, or start itself
// when it must add objects or set fields before the vehicle runs.
class VehicleTest : public DrivingTest {
public:
    void startOneCar() {
        start([&](Scene& s) {
            ground(s);
            c = car(s, "car", {0, 0.6f, 0});
        });
        seconds(1);
    }
    Car c;
};

TEST_F(VehicleTest, AcceleratesForwardAlongItsHeading) {
    for (float yaw : {0.0f, 90.0f, -135.0f}) {
        SCOPED_TRACE(yaw);
        OneCar t(yaw);
        const Vec3 from = t.c.root->position();
        t.c.drive->input.throttle = 1;
        t.seconds(3);
        const Vec3 moved = t.c.root->position() - from;
        const Vec3 heading = Quat::euler({0, yaw, 0}) * Vec3{0, 0, 1};
        EXPECT_GT(t.c.drive->speed(), 40.0f);
        EXPECT_GT(dot(moved, heading), 15.0f);
        // Taking away the part of the movement that lies along the heading leaves the sideways and
        // vertical drift. With a heading of (0, 0, 1), a move of (0.3, 0, 20) leaves (0.3, 0, 0),
        // and 0.3 m passes.
        EXPECT_LT(length(moved - heading * dot(moved, heading)), 0.5f); // straight
        EXPECT_GT(t.c.root->up().y, 0.98f);                             // on its wheels
        EXPECT_EQ(t.c.drive->wheelsOnGround(), 4);
        // The forward vector is flattened but not normalised again, so pitch counts as well as
        // yaw: a cosine of 0.999 allows about 2.5 degrees in all.
        EXPECT_NEAR(heading.x * t.c.root->forward().x + heading.z * t.c.root->forward().z, 1.0f, 1e-3f);
    }
}

TEST_F(VehicleTest, SteersTheWayTheInputSays) {
    struct Turn {
        float steering;
        // Multiplying by the sign lets one set of lower bounds serve both directions: a heading of
        // -50 on the left turn becomes 50 and passes the bound of 30.
        float sign; // of the heading change and of the sideways drift
    };
    for (Turn turn : {Turn{1, 1}, Turn{-1, -1}}) {
        SCOPED_TRACE(turn.steering);
        OneCar t;
        // The wheel objects are moved only while the app draws, so without this the wheel angles
        // below would stay at rest.
        t.engine.app().drawn = true;
        // The input's fields are, in order, throttle, steering, brake and handbrake.
        t.c.drive->input = {0.5f, turn.steering, 0, 0};
        t.seconds(2);
        EXPECT_GT(turn.sign * heading(*t.c.root), 30.0f);
        EXPECT_GT(turn.sign * t.c.root->position().x, 2.0f); // right is +x
        EXPECT_GT(turn.sign * t.c.drive->steerAngle(), 10.0f);
        EXPECT_EQ(t.c.drive->wheelsOnGround(), 4);
        // The wheel objects show it: front wheels turned by the steering angle, rear ones straight.
        auto wheelAngle = [&](const char* name) {
            // Expressed in the car's frame, the axle no longer carries the car's own heading, and
            // the wheel's rolling does not show because it turns about this very axis.
            const Vec3 axle = t.c.root->rotation().inverse() * t.c.root->findChild(name)->right();
            // A wheel steered 30 degrees to the right has its axle at about (0.87, 0, -0.5). The
            // arctangent gives -30, and the minus sign makes it agree with steerAngle, where right
            // is positive.
            return -std::atan2(axle.z, axle.x) * radToDeg;
        };
        EXPECT_NEAR(wheelAngle("frontLeft"), t.c.drive->steerAngle(), 0.5f);
        EXPECT_NEAR(wheelAngle("frontRight"), t.c.drive->steerAngle(), 0.5f);
        EXPECT_NEAR(wheelAngle("rearLeft"), 0.0f, 0.5f);
    }
}

// Searches the whole tree, so it still finds a wheel that has been moved below another part. The
// walk goes on after a match, and the check on found keeps the first one; the result is null when
// no object has the name.
GameObject* inTree(GameObject& root, std::string_view name) {
    GameObject* found = nullptr;
    root.forEachInTree([&](GameObject& o) {
        if (!found && o.name == name)
            found = &o;
    });
    return found;
}

// Where Bullet puts wheel i now, recomputed by its own updateWheelTransform.
Pose bulletWheelPose(const VehicleController& drive, int i) {
    // The const_cast is needed because updateWheelTransform writes its result into the wheel's
    // record. The false argument makes Bullet use the body's simulated transform instead of the
    // interpolated one from its motion state.
    auto& v = const_cast<btRaycastVehicle&>(*vehicle::Access::bulletVehicle(drive));
    v.updateWheelTransform(i, false);
    return physics::fromBullet(v.getWheelInfo(i).m_worldTransform);
}

TEST_F(VehicleTest, WheelObjectsShowTheSimulatedWheelsWhenDrawn) {
    struct Case {
        const char* name;
        bool drawn;
        bool onAPart; // the wheels hang below a moved, turned and scaled part of the vehicle
    };
    for (Case k : {Case{"drawn", true, false}, Case{"drawn, on a part", true, true}, Case{"not drawn", false, false}}) {
        SCOPED_TRACE(k.name);
        Track t;
        Car c;
        t.start([&](Scene& s) {
            t.ground(s);
            c = t.car(s, "car", {0, 0.6f, 0}, 30);
            if (k.onAPart) {
                GameObject& part = s.create("part", c.root);
                part.setLocalPosition({0.2f, 0.1f, -0.3f});
                part.setLocalRotation(Quat::euler({0, 20, 5}));
                part.setLocalScale({2, 2, 2});
                for (const char* wheel : {"frontLeft", "frontRight", "rearLeft", "rearRight"})
                    inTree(*c.root, wheel)->setParent(&part, true);
            }
        });
        t.engine.app().drawn = k.drawn;
        t.seconds(1);
        const Vec3 restBefore = inTree(*c.root, "frontLeft")->localPosition();
        // Full throttle with steering makes the wheels roll, steer and work their springs
        // together, so a mistake in any of the three shows in the pose.
        c.drive->input = {1, 0.7f, 0, 0};
        t.seconds(1.5f);
        GameObject* front = inTree(*c.root, "frontLeft");
        if (!k.drawn) {
            // Exact equality is meant: with nothing drawn, the wheel object must not be written at
            // all, even though the simulated wheel has moved.
            EXPECT_EQ(front->localPosition(), restBefore);
            continue;
        }
        int i = 0;
        for (const char* wheel : {"frontLeft", "frontRight", "rearLeft", "rearRight"}) {
            SCOPED_TRACE(wheel);
            const GameObject& o = *inTree(*c.root, wheel);
            // The index advances with the names, so the list above must keep the order in which
            // the wheels are numbered in the Bullet vehicle.
            const Pose expected = bulletWheelPose(*c.drive, i++);
            EXPECT_LT(length(o.position() - expected.position), 1e-4f);
            const Quat q = o.rotation();
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // result is the cosine of half the angle between the two, so a tolerance of 1e-5 is
            // about half a degree.
            const float alignment = std::fabs(q.x * expected.rotation.x + q.y * expected.rotation.y +
                                              q.z * expected.rotation.z + q.w * expected.rotation.w);
            EXPECT_NEAR(alignment, 1.0f, 1e-5f);
        }
    }
}

TEST_F(VehicleTest, BrakesToAStopAndStays) {
    startOneCar();
    c.drive->input.throttle = 1;
    seconds(3);
    const float fast = c.drive->speed();
    ASSERT_GT(fast, 40.0f);
    const float from = c.root->position().z;
    c.drive->input = {0, 0, 1, 0};
    seconds(4);
    EXPECT_NEAR(c.drive->speed(), 0.0f, 0.5f);
    // No quicker than the tyres allow, no slower than the weakest brakes (6 m/s^2).
    const float v = fast / 3.6f;
    const float stopped = c.root->position().z - from;
    // Stopping distance is v²/2a. From 54 km/h, which is 15 m/s, the upper bound is 225 / 12 + 3 =
    // 21.75 m, the 3 m being slack, and the lower bound is 225 / 50 = 4.5 m.
    EXPECT_LT(stopped, v * v / (2 * 6.0f) + 3.0f);
    EXPECT_GT(stopped, v * v / (2 * 25.0f));
    // With the pedals released too, the car must stay put on its own.
    c.drive->input = {};
    const Vec3 held = c.root->position();
    seconds(3);
    EXPECT_LT(length(c.root->position() - held), 0.01f);
}

TEST_F(VehicleTest, ThrottleAgainstTheMotionBrakesThenReverses) {
    startOneCar();
    c.drive->input.throttle = 1;
    seconds(2);
    c.drive->input.throttle = -1;
    seconds(1);
    EXPECT_GT(c.drive->speed(), -1.0f); // still braking, not yet going back
    seconds(5);
    EXPECT_LT(c.drive->speed(), -10.0f);
    // Reverse is limited to about a third of the top speed, with 2 km/h of tolerance.
    EXPECT_GE(c.drive->speed(), -c.drive->topSpeed / 3 - 2);
}

TEST_F(VehicleTest, TheHandbrakeLocksTheRearWheels) {
    startOneCar();
    c.drive->input.throttle = 1;
    while (c.drive->speed() < 60)
        frames(1);
    c.drive->input = {0, 0, 0, 1};
    seconds(2);
    EXPECT_LT(c.drive->speed(), 30.0f);
    seconds(3);
    c.drive->input = {1, 0, 0, 1}; // the rear wheels drive, and they are held
    seconds(2);
    EXPECT_NEAR(c.drive->speed(), 0.0f, 0.5f);
}

TEST_F(VehicleTest, RestsWithoutCreepingEvenInsideATrigger) {
    start([&](Scene& s) {
        ground(s);
        // The trigger spans heights 0 to 2 and surrounds the whole car, so the wheel rays start
        // inside it.
        box(s, "bay", {0, 1, 0}, {6, 2, 8}, true); // the wheels' rays must look through it
        c = car(s, "car", {0, 0.6f, 0});
    });
    seconds(3);
    const Vec3 settled = c.root->position();
    const Quat attitude = c.root->rotation();
    EXPECT_EQ(c.drive->wheelsOnGround(), 4);
    EXPECT_NEAR(settled.y, 0.35f - 0.06f, 0.04f); // wheel radius less the suspension's sag
    seconds(5);
    EXPECT_LT(length(c.root->position() - settled), 0.001f);
    // The absolute dot product of the two attitudes is 1 when the car has not turned.
    EXPECT_NEAR(std::abs(attitude.x * c.root->rotation().x + attitude.y * c.root->rotation().y +
                         attitude.z * c.root->rotation().z + attitude.w * c.root->rotation().w),
                1.0f, 1e-5f);
    EXPECT_TRUE(c.body->isSleeping());
}

TEST_F(VehicleTest, TheThrottleDoesNothingUntilTheEngineStarts) {
    start([&](Scene& s) {
        ground(s);
        c = car(s, "car", {0, 0.6f, 0});
        // Set while the scene is being built, because the flag is about the state the vehicle
        // starts in.
        c.drive->engineRunningAtStart = false;
    });
    seconds(1);
    c.drive->input.throttle = 1;
    seconds(2);
    EXPECT_FALSE(c.drive->engineRunning());
    EXPECT_NEAR(c.drive->speed(), 0.0f, 0.5f);
    EXPECT_TRUE(invokeByName(*c.drive, "StartEngine"));
    seconds(2);
    EXPECT_TRUE(c.drive->engineRunning());
    EXPECT_GT(c.drive->speed(), 20.0f);
}

TEST_F(VehicleTest, ThePlayersVehicleDrivesFromTheEngineInput) {
    startOneCar();
    c.drive->playerControlled = true;
    // Opposite in sign to the player's throttle, so the speed check below fails if the car listens
    // to its own input.
    c.drive->input.throttle = -1; // ignored for the player's vehicle
    engine.input().throttle = 1;
    engine.input().steering = 0.3f;
    seconds(2);
    EXPECT_GT(c.drive->speed(), 20.0f);
    EXPECT_GT(heading(*c.root), 5.0f);
    EXPECT_EQ(VehicleController::player(), c.drive);
    // Deactivating the vehicle must also clear it as the player's, or others would go on following
    // a car that is out of play.
    c.root->setActive(false);
    EXPECT_EQ(VehicleController::player(), nullptr);
}

TEST_F(VehicleTest, TheInputModeSetsHowQuicklyThePlayersSteeringFollows) {
    startOneCar();
    c.drive->playerControlled = true;
    std::vector<float> afterFourSteps;
    for (InputMode mode :
         {InputMode::touchScreen, InputMode::joystick, InputMode::steeringWheel, InputMode::gyroscope}) {
        // The mode is static, so it belongs to the class and not to this one car.
        VehicleController::inputMode = mode;
        engine.input().steering = 0;
        // Half a second with the steering centred lets the wheels come back, so each mode is timed
        // from the same position.
        frames(30);
        engine.input().steering = 1;
        // Four frames are few enough that the slower modes are still on their way to full lock; a
        // longer wait would hide the differences.
        frames(4);
        afterFourSteps.push_back(c.drive->steerAngle());
    }
    EXPECT_LT(afterFourSteps[0], afterFourSteps[1]); // buttons ease in slowest
    EXPECT_LT(afterFourSteps[1], afterFourSteps[2]);
    EXPECT_FLOAT_EQ(afterFourSteps[2], afterFourSteps[3]); // wheel and tilt alike, near full lock
    EXPECT_GT(afterFourSteps[2], 30.0f);
}

TEST_F(VehicleTest, HigherHandlingValuesGiveMoreOfEach) {
    struct Run {
        float speed = 0;    // km/h after 2 s of full throttle
        float stopping = 0; // metres to stop from 60 km/h
        float lock = 0;     // degrees of steering lock at standstill
    };
    auto run = [](int percent) {
        OneCar t;
        t.c.drive->acceleration = t.c.drive->handling = t.c.drive->grip = t.c.drive->brake = percent;
        Run r;
        // The lock is measured before the car moves, since it is the standstill value that is
        // compared, and a second gives the steering time to reach it.
        t.c.drive->input = {0, 1, 0, 0};
        t.seconds(1);
        r.lock = t.c.drive->steerAngle();
        t.c.drive->input = {1, 0, 0, 0};
        t.seconds(2);
        r.speed = t.c.drive->speed();
        // A car already past 60 km/h skips this loop and brakes from its higher speed. That only
        // makes the comparison harder for the run with high values.
        while (t.c.drive->speed() < 60)
            t.frames(1);
        const float from = t.c.root->position().z;
        t.c.drive->input = {0, 0, 1, 0};
        while (t.c.drive->speed() > 1)
            t.frames(1);
        r.stopping = t.c.root->position().z - from;
        return r;
    };
    const Run low = run(0);
    const Run high = run(100);
    EXPECT_GT(high.speed, low.speed * 1.5f);
    EXPECT_LT(high.stopping, low.stopping * 0.8f);
    EXPECT_NEAR(low.lock, 25.0f, 0.5f);
    EXPECT_NEAR(high.lock, 40.0f, 0.5f);
}

TEST_F(VehicleTest, CopiesOfAVehicleDriveOnTheirOwn) {
    GameObject* model = nullptr;
    start([&](Scene& s) {
        ground(s);
        model = car(s, "model", {0, 0.6f, -100}).root;
        // The model is switched off and stands 100 m away, so it neither drives nor gets in the
        // way; its copies have to be activated below.
        model->setActive(false);
    });
    GameObject& a = engine.instantiate(*model, {-5, 0.6f, 0}, {});
    // Turned by 180 degrees, this copy must go towards -z on the same throttle that sends the
    // other towards +z, which shows that each follows its own heading.
    GameObject& b = engine.instantiate(*model, {5, 0.6f, 0}, Quat::euler({0, 180, 0}));
    a.setActive(true);
    b.setActive(true);
    seconds(1);
    a.getComponent<VehicleController>()->input.throttle = 1;
    b.getComponent<VehicleController>()->input.throttle = 1;
    seconds(2);
    EXPECT_GT(a.position().z, 10.0f);
    EXPECT_LT(b.position().z, -10.0f);
    EXPECT_NEAR(a.position().x, -5.0f, 0.3f);
    EXPECT_NEAR(b.position().x, 5.0f, 0.3f);
    EXPECT_EQ(model->position(), (Vec3{0, 0.6f, -100}));
}

TEST_F(VehicleTest, AWreckedVehicleMadeKinematicStaysWhereItIs) {
    startOneCar();
    c.drive->input.throttle = 1;
    seconds(2);
    c.body->isKinematic = true;
    // One frame lets the switch to kinematic take effect before the position is recorded. The
    // throttle stays at full, so any drive still applied would show.
    frames(1);
    const Vec3 held = c.root->position();
    seconds(2);
    EXPECT_EQ(c.root->position(), held);
}

// Carried kinematically (the garage's turning stand), a vehicle is not driven: lifted off the
// ground, its wheels stay as they were, and it drives again once it is dynamic.
TEST_F(VehicleTest, ACarriedVehicleKeepsItsWheelsAsTheyWereUntilItIsDynamicAgain) {
    startOneCar();
    engine.app().drawn = true;
    // Needed before the resting position is read, so that the wheel objects have been placed from
    // the simulation once.
    frames(1);
    GameObject& wheel = *inTree(*c.root, "frontLeft");
    const Vec3 resting = wheel.localPosition();
    ASSERT_EQ(c.drive->wheelsOnGround(), 4);
    c.body->isKinematic = true;
    for (int i = 0; i < 60; ++i) { // up 2 m and a quarter turn, over a second
        c.root->setPosition(c.root->position() + Vec3{0, 2.0f / 60, 0});
        c.root->setRotation(Quat::axisAngle({0, 1, 0}, 1.5f * degToRad) * c.root->rotation());
        frames(1);
    }
    EXPECT_EQ(wheel.localPosition(), resting);
    // The count is kept from before the lift, not measured: the car is 2 m up by now and its
    // wheels touch nothing.
    EXPECT_EQ(c.drive->wheelsOnGround(), 4);
    c.body->isKinematic = false;
    // Long enough for the springs to extend, short enough that the car is still in the air.
    seconds(0.2f);
    EXPECT_EQ(c.drive->wheelsOnGround(), 0) << "falling, its wheels hang free";
    EXPECT_LT(wheel.localPosition().y, resting.y - 0.05f);
}

} // namespace
} // namespace wp::test
