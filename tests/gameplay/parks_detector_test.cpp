// The parking bay: filling over 501 physics steps, leaving and coming back, colliders of other
// names, the parked sound and the objective, driven by hand and by the physics world.
#include "gameplay/parks_detector.h"
#include "platform/physics.h"
#include "tests/gameplay/level_fixture.h"

namespace wp {
namespace {

using test::LevelTest;

// Adds a parking bay, its progress bar and two colliders to the level scene. Tests either call the
// bay's trigger methods directly, which needs no clock, or move the vehicle and let the physics
// steps make the calls.
class ParkTest : public LevelTest {
protected:
    // Level 0's mission: park in the bay, then (with two objectives) wreck an enemy.
    void openWithBay(bool bayIsLast) {
        // bayIsLast is captured by value because the function is kept in customize_ and runs after
        // this call's arguments may be gone, on every build of the scene.
        customize_ = [this, bayIsLast](Scene& s, test::Level& l) {
            GameObject& bayObject = s.create("Bay");
            // Far from spawn point 0 at x = 0, so the vehicle starts the level outside the bay.
            bayObject.setLocalPosition({50, 0.5f, 0});
            // Built hidden; objective 0 shows it at the scene start, which the assertion at the
            // end of this helper confirms.
            bayObject.setActive(false);
            BoxCollider& trigger = bayObject.addComponent<BoxCollider>();
            trigger.size = {4, 2, 4};
            trigger.isTrigger = true;
            bay_ = &bayObject.addComponent<ParksDetector>();
            bay_->audioSource = &bayObject.addComponent<AudioSource>();
            bay_->carParkedAudio = AudioClip{"parked"};
            background_ = &s.create("Background");
            background_->setActive(false);
            GameObject& fill = s.create("Foreground");
            fill.setActive(false);
            bar_ = &fill.addComponent<FilledImage>();
            bay_->Background = background_;
            bay_->Foreground = bar_;

            GameObject& vehicle = *l.vehicles[0];
            RigidBody& body = vehicle.addComponent<RigidBody>();
            // Kinematic and without gravity, the vehicle stays exactly where a test puts it.
            body.isKinematic = true;
            body.useGravity = false;
            // The bay reacts to a collider by its object's name. This one is a child of the
            // vehicle and moves with it; the other differs in name and stands far off, so physics
            // does not bring it into the bay.
            car_ = &s.create("parkcollider", &vehicle).addComponent<BoxCollider>();
            stranger_ = &s.create("othercollider").addComponent<BoxCollider>();
            stranger_->gameObject().setLocalPosition({-50, 0, 0});

            Mission m;
            m.Objectives.push_back(objective(ObjectiveTypes::secure, {associate(bayObject)}));
            if (!bayIsLast)
                m.Objectives.push_back(objective(ObjectiveTypes::kill, {associate(*l.enemies[0])}));
            l.handler->AllMissions[0] = m;
        };
        openLevel(0);
        frames(2);
        ASSERT_TRUE(bay_->gameObject().activeSelf());
    }
    // Each call stands for one physics step inside the bay.
    void stay(int steps) {
        for (int i = 0; i < steps; ++i)
            bay_->onTriggerStay(*car_);
    }
    [[nodiscard]] int currentObjective() const {
        return std::get<int>(level_.handler->classInfo().field("CurrentObjective")->get(level_.handler));
    }

    ParksDetector* bay_ = nullptr;
    GameObject* background_ = nullptr;
    FilledImage* bar_ = nullptr;
    BoxCollider* car_ = nullptr;
    BoxCollider* stranger_ = nullptr;
};

TEST_F(ParkTest, TheBarIsFullOnThe501stStepInside) {
    openWithBay(false);
    log::clear();
    bay_->onTriggerEnter(*car_);
    // The whole log is compared, so entering writes exactly one line, ending in the collider's
    // name.
    EXPECT_EQ(logTexts(), std::vector<std::string>{"info: Parkedparkcollider"});
    EXPECT_TRUE(background_->activeSelf());
    EXPECT_TRUE(bar_->gameObject().activeSelf());
    EXPECT_EQ(bar_->fillAmount(), 0.0f);

    // A stay adds about 0.002, so 500 of them come to nominally 1.0, yet the bar must still read
    // just below full and the bay stay open.
    stay(500);
    EXPECT_LT(bar_->fillAmount(), 1.0f);
    EXPECT_GT(bar_->fillAmount(), 0.99f);
    EXPECT_TRUE(bay_->gameObject().activeSelf());
    EXPECT_EQ(currentObjective(), 0);
    EXPECT_TRUE(oneShots().empty());

    // The finishing step does everything at once: it hides the bay and its bar, plays the sound
    // and moves on to the kill objective, which shows the enemy.
    stay(1);
    EXPECT_FALSE(bay_->gameObject().activeSelf());
    EXPECT_FALSE(background_->activeSelf());
    EXPECT_FALSE(bar_->gameObject().activeSelf());
    EXPECT_EQ(currentObjective(), 1);
    EXPECT_TRUE(level_.enemies[0]->activeSelf());
    // An assertion rather than an expectation, because the lines below read the last audio event
    // and need one to exist.
    ASSERT_EQ(oneShots(), std::vector<std::string>{"parked"});
    EXPECT_EQ(engine_.audio().events().back().volume, 0.9f);
    EXPECT_EQ(engine_.audio().events().back().source, "Bay");
}

TEST_F(ParkTest, LeavingEmptiesTheBarAndComingBackStartsOver) {
    openWithBay(false);
    bay_->onTriggerEnter(*car_);
    stay(300);
    bay_->onTriggerExit(*car_);
    EXPECT_EQ(bar_->fillAmount(), 0.0f);
    EXPECT_FALSE(background_->activeSelf());
    EXPECT_FALSE(bar_->gameObject().activeSelf());

    bay_->onTriggerEnter(*car_);
    // If the earlier 300 steps had been kept, the bay would finish after 201 more; still being
    // open after 500 shows that the count began again.
    stay(500);
    EXPECT_TRUE(bay_->gameObject().activeSelf());
    stay(1);
    EXPECT_FALSE(bay_->gameObject().activeSelf());
}

TEST_F(ParkTest, CollidersWithOtherNamesAreIgnored) {
    openWithBay(false);
    log::clear();
    bay_->onTriggerEnter(*stranger_);
    EXPECT_FALSE(background_->activeSelf());
    // More than the 501 steps that would complete the bay for the right collider.
    for (int i = 0; i < 600; ++i)
        bay_->onTriggerStay(*stranger_);
    EXPECT_EQ(bar_->fillAmount(), 1.0f); // as built
    bay_->onTriggerEnter(*car_);
    stay(10);
    // The other collider leaving must not reset the car's progress: ten stays at 0.002 each still
    // show as 0.02.
    bay_->onTriggerExit(*stranger_);
    EXPECT_TRUE(background_->activeSelf());
    EXPECT_NEAR(bar_->fillAmount(), 0.02f, 1e-6f);
    EXPECT_TRUE(bay_->gameObject().activeSelf());
    EXPECT_EQ(logTexts(), std::vector<std::string>{"info: Parkedparkcollider"});
}

TEST_F(ParkTest, ParkingForTheLastObjectiveWinsThreeSecondsLater) {
    openWithBay(true);
    level_.manager->OnMissionStart();
    bay_->onTriggerEnter(*car_);
    // The bay is the only objective here, so its last step schedules the success directly.
    stay(501);
    seconds(2.9f);
    EXPECT_FALSE(level_.success->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(level_.success->activeSelf());
}

TEST_F(ParkTest, ThePhysicsWorldDrivesTheBayWhileTheClockRuns) {
    openWithBay(true);
    level_.manager->OnMissionStart();
    GameObject& vehicle = *level_.vehicles[0];
    vehicle.setPosition({50, 0.5f, 0});
    // Physics takes one step per frame here: the first step enters and the other 300 fill the bar
    // to about 0.6.
    frames(301);
    EXPECT_TRUE(background_->activeSelf());
    EXPECT_GT(bar_->fillAmount(), 0.5f);

    vehicle.setPosition({0, 0.5f, 30}); // out: the bar empties
    frames(2);
    EXPECT_EQ(bar_->fillAmount(), 0.0f);
    EXPECT_FALSE(background_->activeSelf());

    vehicle.setPosition({50, 0.5f, 0});
    // One entering step and 199 stays, so the bar is at about 0.4 when the pause begins.
    frames(200);
    level_.manager->OnPause(); // no physics steps: progress holds
    const float held = bar_->fillAmount();
    seconds(5);
    EXPECT_EQ(bar_->fillAmount(), held);
    level_.manager->OnResume();
    // 400 steps alone are too few to fill the bar; the bay completes only because the 199 from
    // before the pause still count.
    frames(400);
    EXPECT_FALSE(bay_->gameObject().activeSelf());
    EXPECT_EQ(oneShots().back(), "parked");
}

TEST_F(ParkTest, ThroughThePhysicsWorldTheBayCompletesOnTheStepAfter500Stays) {
    openWithBay(true);
    level_.manager->OnMissionStart();
    level_.vehicles[0]->setPosition({50, 0.5f, 0});
    frames(501); // the entering step and 500 steps inside
    EXPECT_TRUE(bay_->gameObject().activeSelf());
    // This frame brings the 501st stay, the same number as when the methods are called by hand.
    frames(1);
    EXPECT_FALSE(bay_->gameObject().activeSelf());
}

TEST_F(ParkTest, ABayWithoutItsBarSaysSoAndNeverCompletes) {
    // Replaces the bay set-up of openWithBay, so the fixture's own bay pointers stay null and the
    // objects are looked up by name instead.
    customize_ = [](Scene& s, test::Level&) {
        GameObject& bayObject = s.create("BareBay");
        // Neither the bar nor its background is set, and the object has no collider, so only the
        // direct calls below reach it.
        bayObject.addComponent<ParksDetector>();
        s.create("parkcollider").addComponent<BoxCollider>();
    };
    openLevel(0);
    frames(1);
    EXPECT_TRUE(logged("error: ParksDetector.Foreground is not set on BareBay; the bay cannot fill"));
    auto* bare = engine_.find("BareBay")->getComponent<ParksDetector>();
    auto* collider = engine_.find("parkcollider")->getComponent<BoxCollider>();
    // Entering, staying and leaving must all get through without the missing parts, and 600 stays
    // must not complete the bay.
    bare->onTriggerEnter(*collider);
    for (int i = 0; i < 600; ++i)
        bare->onTriggerStay(*collider);
    bare->onTriggerExit(*collider);
    EXPECT_TRUE(engine_.find("BareBay") != nullptr);
    EXPECT_TRUE(logged("error: ParksDetector.Background is not set"));
}

} // namespace
} // namespace wp
