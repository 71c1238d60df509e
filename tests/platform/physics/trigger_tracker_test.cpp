// Trigger calls: enter once, stay on each following step, exit when the overlap ends in any way,
// on both sides, per collider, and safely when callbacks end pairs themselves.
#include "tests/platform/physics/physics_fixture.h"

namespace wp::test {
namespace {

class TriggerTest : public PhysicsTest {
public:
    // A static trigger "bay" and a kinematic body "car" with a solid box, outside the bay.
    void startBayAndCar() {
        start([&](Scene& s) {
            bay = &box(s, "bay", {0, 0, 0}, {4, 2, 4}, true);
            logOn(bay->gameObject(), "bay");
            carCollider = &box(s, "car", {10, 0, 0}, {1, 1, 1});
            car = &carCollider->gameObject();
            car->addComponent<RigidBody>().isKinematic = true;
            logOn(*car, "car");
        });
        frames(2);
    }

    BoxCollider* bay = nullptr;
    BoxCollider* carCollider = nullptr;
    GameObject* car = nullptr;
};

TEST_F(TriggerTest, EnterOnceThenStayEveryStepOnBothSides) {
    startBayAndCar();
    EXPECT_TRUE(take().empty());
    car->setPosition({0.5f, 0, 0});
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"bay enter car", "car enter bay"}));
    frames(3);
    std::vector<std::string> stays;
    for (int i = 0; i < 3; ++i)
        stays.insert(stays.end(), {"bay stay car", "car stay bay"});
    EXPECT_EQ(take(), stays);
    EXPECT_EQ(world().triggerPairCount(), 1u);
}

struct EndCase {
    const char* name;
    std::function<void(TriggerTest&)> end;
    std::vector<std::string> calls; // in the next frame
};

class TriggerEndTest : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, SendsExitOnceAndNothingAfter) {
    startBayAndCar();
    car->setPosition({0.5f, 0, 0});
    frames(3);
    take();
    GetParam().end(*this);
    frames(1);
    EXPECT_EQ(take(), GetParam().calls);
    frames(3);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(world().triggerPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOfEndingAnOverlap, TriggerEndTest,
    ::testing::Values(EndCase{"CarLeaves",
                              [](TriggerTest& t) {
                                  t.car->setPosition({10, 0, 0});
                              },
                              {"bay exit car", "car exit bay"}},
                      EndCase{"CarColliderDisabled",
                              [](TriggerTest& t) { t.carCollider->setEnabled(false); },
                              {"bay exit car", "car exit bay"}},
                      EndCase{"BayTriggerDisabled",
                              [](TriggerTest& t) { t.bay->setEnabled(false); },
                              {"bay exit car", "car exit bay"}},
                      // An inactive object's components get no calls; the other side still hears of it.
                      EndCase{"CarDeactivated", [](TriggerTest& t) { t.car->setActive(false); }, {"bay exit car"}},
                      // Destroyed at the end of the frame, after that frame's step.
                      EndCase{"CarDestroyed",
                              [](TriggerTest& t) { t.engine.destroy(*t.car); },
                              {"bay stay car", "car stay bay", "bay exit car"}}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, LeavingAndComingBackStartsAgainWithEnter) {
    startBayAndCar();
    car->setPosition({0.5f, 0, 0});
    frames(2);
    car->setPosition({10, 0, 0});
    frames(1);
    take();
    car->setPosition({-0.5f, 0, 0});
    frames(2);
    EXPECT_EQ(take(), (std::vector<std::string>{"bay enter car", "car enter bay", "bay stay car", "car stay bay"}));
}

TEST_F(TriggerTest, ReenabledColliderEntersAgain) {
    startBayAndCar();
    car->setPosition({0.5f, 0, 0});
    frames(2);
    take();
    carCollider->setEnabled(false);
    carCollider->setEnabled(true);
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"bay exit car", "car exit bay", "bay enter car", "car enter bay"}));
}

TEST_F(TriggerTest, CallsReachTheColliderObjectAndItsBodyObjectWithTheRightCollider) {
    // A body with two child colliders; the bay reaches only the front one at first.
    GameObject* vehicle = nullptr;
    start([&](Scene& s) {
        bay = &box(s, "bay", {0, 0, 0}, {2, 2, 2}, true);
        logOn(bay->gameObject(), "bay");
        vehicle = &s.create("vehicle");
        vehicle->setLocalPosition({0, 0, -10});
        vehicle->addComponent<RigidBody>().isKinematic = true;
        logOn(*vehicle, "vehicle");
        box(s, "chassis", {0, 0, 0}, {1, 1, 2}, false, vehicle);
        BoxCollider& park = box(s, "parkcollider", {0, 0, 3}, {1, 1, 1}, false, vehicle);
        park.gameObject().tag = "Player";
        logOn(park.gameObject(), "park");
    });
    frames(1);
    vehicle->setPosition({0, 0, -3}); // parkcollider at z = 0, chassis from -4 to -2
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"bay enter parkcollider", "park enter bay", "vehicle enter bay"}));
    vehicle->setPosition({0, 0, -1.8f}); // chassis reaches in too (up to -0.8), parkcollider still in (from 0.7)
    frames(1);
    const std::vector<std::string> both = take();
    // Pairs are reported in the order the colliders joined the world: chassis before parkcollider.
    EXPECT_EQ(both, (std::vector<std::string>{"bay enter chassis", "vehicle enter bay", "bay stay parkcollider",
                                              "park stay bay", "vehicle stay bay"}));
}

TEST_F(TriggerTest, OverlapsBetweenObjectsWithoutBodiesAndBetweenTriggersCount) {
    BoxCollider* moving = nullptr;
    start([&](Scene& s) {
        bay = &box(s, "bay", {0, 0, 0}, {2, 2, 2}, true);
        logOn(bay->gameObject(), "bay");
        moving = &box(s, "plain", {5, 0, 0}, {1, 1, 1});
        box(s, "zone", {0, 0, 0.5f}, {1, 1, 1}, true); // a second trigger inside the bay from the start
    });
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"bay enter zone"}));
    moving->gameObject().setPosition({0, 0, 0}); // a static solid moved by hand
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"bay enter plain", "bay stay zone"}));
}

// A trigger carried by a body meets a wall (scenery), a static trigger and another body's solid,
// and the wall only while the world does not have triggers ignore scenery.
TEST(TriggerSceneryTest, ACarriedTriggerMeetsTheWallUnlessTriggersIgnoreScenery) {
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignoring scenery" : "meeting scenery");
        PhysicsBench bench;
        GameObject* car = nullptr;
        bench.start([&](Scene& s) {
            bench.world().setTriggersIgnoreScenery(ignore);
            car = &s.create("car");
            car->setLocalPosition({20, 0, 0});
            car->addComponent<RigidBody>().isKinematic = true;
            bench.logOn(bench.box(s, "ram", {}, {1, 1, 1}, true, car).gameObject(), "ram");
            bench.box(s, "wall", {0, 0, 0}, {1, 1, 1});
            bench.box(s, "zone", {0, 0, 5}, {1, 1, 1}, true);
            GameObject& other = s.create("other");
            other.setLocalPosition({0, 0, 10});
            other.addComponent<RigidBody>().isKinematic = true;
            bench.box(s, "rival", {}, {1, 1, 1}, false, &other);
        });
        bench.frames(2);
        EXPECT_EQ(bench.world().triggersIgnoreScenery(), ignore);
        std::vector<std::string> entered;
        for (const float z : {0.0f, 5.0f, 10.0f}) {
            car->setPosition({0.3f, 0, z});
            bench.frames(2);
            for (const std::string& call : bench.take())
                if (call.find(" enter ") != std::string::npos)
                    entered.push_back(call);
            car->setPosition({20, 0, z});
            bench.frames(2);
            bench.take();
        }
        const std::vector<std::string> met{"ram enter zone", "ram enter rival"};
        EXPECT_EQ(entered,
                  ignore ? met : (std::vector<std::string>{"ram enter wall", "ram enter zone", "ram enter rival"}));
    }
}

TEST_F(TriggerTest, PartsOfOneBodyNeverPair) {
    start([&](Scene& s) {
        GameObject& v = s.create("vehicle");
        v.addComponent<RigidBody>().isKinematic = true;
        logOn(v, "vehicle");
        box(s, "body", {0, 0, 0}, {2, 1, 4}, false, &v);
        logOn(box(s, "sensor", {0, 0, 1}, {2, 2, 2}, true, &v).gameObject(), "sensor");
    });
    frames(5);
    EXPECT_TRUE(take().empty());
}

TEST_F(TriggerTest, AFallingBodyIsReportedByTheTriggerItFallsThrough) {
    RigidBody* ball = nullptr;
    start([&](Scene& s) {
        box(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
        logOn(box(s, "zone", {0, 2, 0}, {4, 1, 4}, true).gameObject(), "zone");
        GameObject& o = s.create("ball");
        o.setLocalPosition({0, 5, 0});
        o.addComponent<SphereCollider>().radius = 0.25f;
        ball = &o.addComponent<RigidBody>();
    });
    frames(120);
    const std::vector<std::string> got = take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), "zone enter ball");
    EXPECT_EQ(got.back(), "zone exit ball");
    EXPECT_EQ(std::count(got.begin(), got.end(), "zone enter ball"), 1);
    EXPECT_NEAR(ball->gameObject().position().y, 0.25f, 0.05f);
}

TEST_F(TriggerTest, ABodyAsleepInsideATriggerStaysInside) {
    RigidBody* crate = nullptr;
    start([&](Scene& s) {
        box(s, "ground", {0, -0.5f, 0}, {20, 1, 20});
        logOn(box(s, "bay", {0, 1, 0}, {4, 2, 4}, true).gameObject(), "bay");
        crate = &box(s, "crate", {0, 0.6f, 0}, {1, 1, 1}).gameObject().addComponent<RigidBody>();
    });
    frames(600); // ten seconds: it lands, rests and falls asleep early on
    EXPECT_TRUE(crate->isSleeping());
    const std::vector<std::string> got = take();
    ASSERT_EQ(got.size(), 600u);
    EXPECT_EQ(got.front(), "bay enter crate");
    EXPECT_EQ(std::count(got.begin(), got.end(), "bay stay crate"), 599);
}

// Ends its own overlaps from inside the calls, as a parking bay and a damage trigger do.
class Ender : public Component {
    WP_COMPONENT(Ender)
public:
    int stays = 0;
    Collider* disableOnEnter = nullptr;
    void onTriggerEnter(Collider&) override {
        if (disableOnEnter)
            disableOnEnter->setEnabled(false);
    }
    void onTriggerStay(Collider&) override {
        if (++stays == 3)
            gameObject().setActive(false);
    }
};
const ClassInfo Ender::info{"TriggerEnder", {}, {}};

TEST_F(TriggerTest, CallbacksMayEndTheirOwnPairs) {
    startBayAndCar();
    bay->gameObject().addComponent<Ender>();
    car->setPosition({0.5f, 0, 0});
    frames(10);
    // The bay's object went inactive during its third stay: the car's stay of that step never
    // comes, its exit follows at once, and nothing more after.
    EXPECT_EQ(take(), (std::vector<std::string>{"bay enter car", "car enter bay", "bay stay car", "car stay bay",
                                                "bay stay car", "car stay bay", "bay stay car", "car exit bay"}));
    EXPECT_EQ(world().triggerPairCount(), 0u);
}

TEST_F(TriggerTest, DisablingTheOtherColliderDuringEnterSendsItsExitRightAfter) {
    startBayAndCar();
    bay->gameObject().addComponent<Ender>().disableOnEnter = carCollider;
    car->setPosition({0.5f, 0, 0});
    frames(3);
    EXPECT_EQ(take(), (std::vector<std::string>{"bay enter car", "bay exit car", "car exit bay"}));
}

} // namespace
} // namespace wp::test
