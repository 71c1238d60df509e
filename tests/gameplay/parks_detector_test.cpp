// The parking bay: filling over 501 physics steps, leaving and coming back, colliders of other
// names, the parked sound and the objective, driven by hand and by the physics world.
#include "gameplay/parks_detector.h"
#include "platform/physics.h"
#include "tests/gameplay/level_fixture.h"

namespace wp {
namespace {

using test::LevelTest;

class ParkTest : public LevelTest {
protected:
    // Level 0's mission: park in the bay, then (with two objectives) wreck an enemy.
    void openWithBay(bool bayIsLast) {
        customize = [this, bayIsLast](Scene& s, test::Level& l) {
            GameObject& bayObject = s.create("Bay");
            bayObject.setLocalPosition({50, 0.5f, 0});
            bayObject.setActive(false);
            BoxCollider& trigger = bayObject.addComponent<BoxCollider>();
            trigger.size = {4, 2, 4};
            trigger.isTrigger = true;
            bay = &bayObject.addComponent<ParksDetector>();
            bay->audioSource = &bayObject.addComponent<AudioSource>();
            bay->carParkedAudio = AudioClip{"parked"};
            background = &s.create("Background");
            background->setActive(false);
            GameObject& fill = s.create("Foreground");
            fill.setActive(false);
            bar = &fill.addComponent<FilledImage>();
            bay->Background = background;
            bay->Foreground = bar;

            GameObject& vehicle = *l.vehicles[0];
            RigidBody& body = vehicle.addComponent<RigidBody>();
            body.isKinematic = true;
            body.useGravity = false;
            car = &s.create("parkcollider", &vehicle).addComponent<BoxCollider>();
            stranger = &s.create("othercollider").addComponent<BoxCollider>();
            stranger->gameObject().setLocalPosition({-50, 0, 0});

            Mission m;
            m.Objectives.push_back(objective(ObjectiveTypes::secure, {associate(bayObject)}));
            if (!bayIsLast)
                m.Objectives.push_back(objective(ObjectiveTypes::kill, {associate(*l.enemies[0])}));
            l.handler->AllMissions[0] = m;
        };
        openLevel(0);
        frames(2);
        ASSERT_TRUE(bay->gameObject().activeSelf());
    }
    void stay(int steps) {
        for (int i = 0; i < steps; ++i)
            bay->onTriggerStay(*car);
    }
    [[nodiscard]] int currentObjective() const {
        return std::get<int>(level.handler->classInfo().field("CurrentObjective")->get(level.handler));
    }

    ParksDetector* bay = nullptr;
    GameObject* background = nullptr;
    FilledImage* bar = nullptr;
    BoxCollider* car = nullptr;
    BoxCollider* stranger = nullptr;
};

TEST_F(ParkTest, TheBarIsFullOnThe501stStepInside) {
    openWithBay(false);
    log::clear();
    bay->onTriggerEnter(*car);
    EXPECT_EQ(logTexts(), std::vector<std::string>{"info: Parkedparkcollider"});
    EXPECT_TRUE(background->activeSelf());
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_EQ(bar->fillAmount(), 0.0f);

    stay(500);
    EXPECT_LT(bar->fillAmount(), 1.0f);
    EXPECT_GT(bar->fillAmount(), 0.99f);
    EXPECT_TRUE(bay->gameObject().activeSelf());
    EXPECT_EQ(currentObjective(), 0);
    EXPECT_TRUE(oneShots().empty());

    stay(1);
    EXPECT_FALSE(bay->gameObject().activeSelf());
    EXPECT_FALSE(background->activeSelf());
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_EQ(currentObjective(), 1);
    EXPECT_TRUE(level.enemies[0]->activeSelf());
    ASSERT_EQ(oneShots(), std::vector<std::string>{"parked"});
    EXPECT_EQ(engine.audio().events().back().volume, 0.9f);
    EXPECT_EQ(engine.audio().events().back().source, "Bay");
}

TEST_F(ParkTest, LeavingEmptiesTheBarAndComingBackStartsOver) {
    openWithBay(false);
    bay->onTriggerEnter(*car);
    stay(300);
    bay->onTriggerExit(*car);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_FALSE(background->activeSelf());
    EXPECT_FALSE(bar->gameObject().activeSelf());

    bay->onTriggerEnter(*car);
    stay(500);
    EXPECT_TRUE(bay->gameObject().activeSelf());
    stay(1);
    EXPECT_FALSE(bay->gameObject().activeSelf());
}

TEST_F(ParkTest, CollidersWithOtherNamesAreIgnored) {
    openWithBay(false);
    log::clear();
    bay->onTriggerEnter(*stranger);
    EXPECT_FALSE(background->activeSelf());
    for (int i = 0; i < 600; ++i)
        bay->onTriggerStay(*stranger);
    EXPECT_EQ(bar->fillAmount(), 1.0f); // as built
    bay->onTriggerEnter(*car);
    stay(10);
    bay->onTriggerExit(*stranger);
    EXPECT_TRUE(background->activeSelf());
    EXPECT_NEAR(bar->fillAmount(), 0.02f, 1e-6f);
    EXPECT_TRUE(bay->gameObject().activeSelf());
    EXPECT_EQ(logTexts(), std::vector<std::string>{"info: Parkedparkcollider"});
}

TEST_F(ParkTest, ParkingForTheLastObjectiveWinsThreeSecondsLater) {
    openWithBay(true);
    level.manager->OnMissionStart();
    bay->onTriggerEnter(*car);
    stay(501);
    seconds(2.9f);
    EXPECT_FALSE(level.success->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(level.success->activeSelf());
}

TEST_F(ParkTest, ThePhysicsWorldDrivesTheBayWhileTheClockRuns) {
    openWithBay(true);
    level.manager->OnMissionStart();
    GameObject& vehicle = *level.vehicles[0];
    vehicle.setPosition({50, 0.5f, 0});
    frames(301);
    EXPECT_TRUE(background->activeSelf());
    EXPECT_GT(bar->fillAmount(), 0.5f);

    vehicle.setPosition({0, 0.5f, 30}); // out: the bar empties
    frames(2);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_FALSE(background->activeSelf());

    vehicle.setPosition({50, 0.5f, 0});
    frames(200);
    level.manager->OnPause(); // no physics steps: progress holds
    const float held = bar->fillAmount();
    seconds(5);
    EXPECT_EQ(bar->fillAmount(), held);
    level.manager->OnResume();
    frames(400);
    EXPECT_FALSE(bay->gameObject().activeSelf());
    EXPECT_EQ(oneShots().back(), "parked");
}

TEST_F(ParkTest, ThroughThePhysicsWorldTheBayCompletesOnTheStepAfter500Stays) {
    openWithBay(true);
    level.manager->OnMissionStart();
    level.vehicles[0]->setPosition({50, 0.5f, 0});
    frames(501); // the entering step and 500 steps inside
    EXPECT_TRUE(bay->gameObject().activeSelf());
    frames(1);
    EXPECT_FALSE(bay->gameObject().activeSelf());
}

TEST_F(ParkTest, ABayWithoutItsBarSaysSoAndNeverCompletes) {
    customize = [](Scene& s, test::Level&) {
        GameObject& bayObject = s.create("BareBay");
        bayObject.addComponent<ParksDetector>();
        s.create("parkcollider").addComponent<BoxCollider>();
    };
    openLevel(0);
    frames(1);
    EXPECT_TRUE(logged("error: ParksDetector.Foreground is not set on BareBay; the bay cannot fill"));
    auto* bare = engine.find("BareBay")->getComponent<ParksDetector>();
    auto* collider = engine.find("parkcollider")->getComponent<BoxCollider>();
    bare->onTriggerEnter(*collider);
    for (int i = 0; i < 600; ++i)
        bare->onTriggerStay(*collider);
    bare->onTriggerExit(*collider);
    EXPECT_TRUE(engine.find("BareBay") != nullptr);
    EXPECT_TRUE(logged("error: ParksDetector.Background is not set"));
}

} // namespace
} // namespace wp
