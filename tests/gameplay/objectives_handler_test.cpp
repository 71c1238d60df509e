// Missions and objectives: the vehicle choice, the level setup table, the enemy counter and the
// objective sequence up to the success.
#include "tests/gameplay/level_fixture.h"

#include <optional>

namespace wp {
namespace {

using test::LevelTest;

// The stored number counts vehicles from 1, while active is an index from 0: a stored 2 expects
// index 1.
struct VehicleCase {
    std::optional<int> stored; // empty: key missing
    int active;                // the only active vehicle
    bool error;
};

TEST_F(LevelTest, TheStoredVehicleIsTheOnlyOneActiveAndStandsOnTheSpawnPoint) {
    // A missing key and anything up to 1 pick the first vehicle silently, 2 to 4 pick their own,
    // and anything above 4 falls back to the first with one error.
    const std::vector<VehicleCase> cases = {{std::nullopt, 0, false},
                                            {1, 0, false},
                                            {0, 0, false},
                                            {-3, 0, false},
                                            {2, 1, false},
                                            {3, 2, false},
                                            {4, 3, false},
                                            {5, 0, true},
                                            {9, 0, true}};
    // Registering also starts the engine, so it is running before the loop first writes to the
    // store; openLevel then finds the scenes in place and does not register them again.
    registerScenes();
    for (const VehicleCase& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-100));
        store().deleteAll();
        if (c.stored)
            store().setInt("Vehicle", *c.stored);
        // Cleared for each case, because the error count below must cover this load alone.
        log::clear();
        openLevel(6);
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(level_.vehicles[v]->activeSelf(), v == c.active) << "vehicle " << v + 1;
        EXPECT_EQ(level_.handler->Player.get(), level_.vehicles[c.active]);
        // Level 6 uses spawn point 6, which the fixture puts at x = 60 with a yaw of 6 degrees, so
        // both position and rotation show which spawn point was used.
        EXPECT_EQ(level_.vehicles[c.active]->position(), level_.spawns[6]->position());
        EXPECT_NEAR(level_.vehicles[c.active]->eulerAngles().y, 6.0f, 1e-3f);
        // A missing key is logged as 0, the same as a stored 0.
        EXPECT_TRUE(logged("info: in player" + std::to_string(c.stored.value_or(0))));
        EXPECT_EQ(errorCount(), c.error ? 1u : 0u);
    }
}

// environment and spawn are indices into the fixture's lists. The spawn index is given separately
// because it is not the level index for levels 9 and 29.
struct SetupCase {
    int levelIndex;
    int environment;
    int spawn;
    const char* text;
};

TEST_F(LevelTest, EachLevelIndexPicksItsEnvironmentSpawnPointAndText) {
    const char* forward = "前进并摧毁敌人.";
    const char* drive = "驱动并摧毁敌人.";
    // The rows take both ends of each block of ten levels, where the environment changes: 9 still
    // has environment 0 and 10 has 1. Levels 9 and 29 expect spawn points 8 and 28.
    const std::vector<SetupCase> cases = {
        {0, 0, 0, forward},   {1, 0, 1, drive},     {5, 0, 5, drive},     {8, 0, 8, drive},
        {9, 0, 8, drive},     {10, 1, 10, forward}, {15, 1, 15, forward}, {19, 1, 19, forward},
        {20, 2, 20, forward}, {21, 2, 21, drive},   {28, 2, 28, drive},   {29, 2, 28, drive},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        // Each pass rebuilds the scene and refills level_, so the pointers must be read again
        // after this call and not kept from an earlier pass.
        openLevel(c.levelIndex);
        for (int e = 0; e < 3; ++e)
            EXPECT_EQ(level_.environments[e]->activeSelf(), e == c.environment);
        EXPECT_EQ(level_.vehicles[0]->position(), level_.spawns[c.spawn]->position());
        EXPECT_EQ(level_.missionText->text, c.text);
    }
}

TEST_F(LevelTest, AnIndexOutsideTheLevelsChangesNothingAndSaysSo) {
    // The fixture has levels 0 to 29, so these are the first index past each end.
    for (int levelIndex : {30, -1}) {
        SCOPED_TRACE(levelIndex);
        log::clear();
        openLevel(levelIndex);
        for (GameObject* env : level_.environments)
            EXPECT_FALSE(env->activeSelf());
        // The vehicle is still at the origin, where it was created, since no spawn point was
        // applied.
        EXPECT_EQ(level_.vehicles[0]->position(), (Vec3{}));
        EXPECT_EQ(level_.missionText->text, "as built");
        EXPECT_TRUE(
            logged("error: ObjectivesHandler: level index " + std::to_string(levelIndex) + " has no level setup"));
        EXPECT_TRUE(
            logged("error: ObjectivesHandler.totalenemies has no entry for level " + std::to_string(levelIndex)));
        EXPECT_EQ(level_.enemyCounter->text, "0 / 0");
        level_.handler->EnemyKilled(); // no mission: nothing to progress, nothing breaks
        EXPECT_TRUE(logged("error: ObjectivesHandler: objective done, but level " + std::to_string(levelIndex) +
                           " has no mission"));
    }
}

TEST_F(LevelTest, TheMissionTextIsInPlaceBeforeAnythingStarts) {
    std::string seenAtStart;
    registerScenes();
    // Loaded by hand because openLevel runs two frames, and the text has to be looked at after the
    // first.
    LevelManegs::Levelindex = 9;
    engine_.loadScene("Gameplay");
    // The creation step writes the text; the start hooks (the mission panel) run after it.
    engine_.tick(test::frame);
    seenAtStart = level_.missionText->text;
    EXPECT_EQ(seenAtStart, "驱动并摧毁敌人.");
    // The shared instance is also set by the end of that first frame, so start hooks can rely on
    // it.
    EXPECT_TRUE(ObjectivesHandler::instance);
}

TEST_F(LevelTest, TheSceneStartBeginsObjectiveZeroAndTheCounter) {
    openLevel(12);
    EXPECT_TRUE(logged("info: 12---12"));
    // The total comes from the level's totalenemies entry, 12 + 5 = 17, and not from the three
    // enemies in the mission.
    EXPECT_EQ(level_.enemyCounter->text, "0 / 17");
    EXPECT_EQ(ObjectivesHandler::instance.get(), level_.handler);
    // The fixture builds the enemies hidden; starting objective 0 is what shows them.
    for (GameObject* enemy : level_.enemies)
        EXPECT_TRUE(enemy->activeSelf());
}

TEST_F(LevelTest, WreckingAKillObjectivesEnemiesWinsThreeSecondsLater) {
    openLevel(2);
    level_.manager->OnMissionStart();
    // The mission lists three enemies although the counter's total is 2 + 5 = 7. Winning depends
    // on the three, so two kills leave the objective open.
    level_.handler->EnemyKilled();
    level_.handler->EnemyKilled();
    EXPECT_EQ(level_.enemyCounter->text, "2 / 7");
    // Longer than the three-second delay, so a success wrongly scheduled by the second kill would
    // show by now.
    seconds(5);
    EXPECT_FALSE(level_.success->activeSelf());
    level_.handler->EnemyKilled();
    EXPECT_EQ(level_.enemyCounter->text, "3 / 7");
    // 2.9 s and then 0.2 s more bracket the three-second delay, leaving a few frames on either
    // side for rounding.
    seconds(2.9f);
    EXPECT_FALSE(level_.success->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(level_.success->activeSelf());
    for (GameObject* enemy : level_.enemies)
        EXPECT_TRUE(enemy->activeSelf()); // the last objective's objects are not cleared
}

TEST_F(LevelTest, FinishingASecureObjectiveClearsItsFlaggedObjectsAndStartsTheKill) {
    GameObject* bay = nullptr;
    GameObject* prop = nullptr;
    customize_ = [&](Scene& s, test::Level& l) {
        bay = &s.create("Bay");
        bay->setActive(false);
        prop = &s.create("Prop");
        prop->setActive(false);
        Mission m;
        // The flag decides whether an object is hidden when its objective ends: the bay goes, the
        // prop stays. The third entry is an empty reference, which must be skipped without an
        // error.
        m.Objectives.push_back(objective(ObjectiveTypes::secure, {associate(*bay, true), associate(*prop, false), {}}));
        m.Objectives.push_back(objective(ObjectiveTypes::kill, {associate(*l.enemies[0]), associate(*l.enemies[1])}));
        // customize_ runs at the end of the build, before the scene start begins objective 0, so
        // the replaced mission is the one that gets played.
        l.handler->AllMissions[4] = m;
    };
    openLevel(4);
    // Both objects appear at the start, whatever their flag says.
    EXPECT_TRUE(bay->activeSelf());
    EXPECT_TRUE(prop->activeSelf());
    EXPECT_FALSE(level_.enemies[0]->activeSelf());

    level_.handler->Progressed();
    EXPECT_FALSE(bay->activeSelf());
    EXPECT_TRUE(prop->activeSelf());
    EXPECT_TRUE(level_.enemies[0]->activeSelf());
    EXPECT_TRUE(level_.enemies[1]->activeSelf());
    // The third enemy is not in this mission, so nothing shows it.
    EXPECT_FALSE(level_.enemies[2]->activeSelf());
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(LevelTest, AnEnemyWreckedOutsideAKillObjectiveGoesNegativeAndCompletesIt) {
    GameObject* bay = nullptr;
    GameObject* nextBay = nullptr;
    customize_ = [&](Scene& s, test::Level& l) {
        bay = &s.create("Bay");
        nextBay = &s.create("NextBay");
        nextBay->setActive(false);
        Mission m;
        m.Objectives.push_back(objective(ObjectiveTypes::rescue, {associate(*bay)}));
        m.Objectives.push_back(objective(ObjectiveTypes::secure, {associate(*nextBay)}));
        l.handler->AllMissions[0] = m;
    };
    openLevel(0);
    const ClassInfo& info = level_.handler->classInfo();
    // A kill takes one off the enemies left whatever the kind of objective. A rescue starts with
    // 0, so the count becomes -1, which also counts as done and moves on to the next objective.
    level_.handler->EnemyKilled();
    // The handler's fields are read by name through its class info, which returns a variant;
    // std::get throws if the field does not hold an int.
    EXPECT_EQ(std::get<int>(info.field("enemies")->get(level_.handler)), -1);
    EXPECT_EQ(std::get<int>(info.field("CurrentObjective")->get(level_.handler)), 1);
    EXPECT_EQ(level_.enemyCounter->text, "1 / 5");
    EXPECT_FALSE(bay->activeSelf());
    EXPECT_TRUE(nextBay->activeSelf());
}

TEST_F(LevelTest, EmptyAndDestroyedEnemiesStillCountTowardsAKillObjective) {
    customize_ = [&](Scene&, test::Level& l) {
        Mission m;
        // One live enemy, one empty reference and one enemy that is destroyed after the objective
        // has begun.
        m.Objectives.push_back(
            objective(ObjectiveTypes::kill, {associate(*l.enemies[0]), {}, associate(*l.enemies[1])}));
        l.handler->AllMissions[0] = m;
    };
    openLevel(0);
    engine_.destroy(*level_.enemies[1]);
    frames(1);
    level_.manager->OnMissionStart();
    const ClassInfo& info = level_.handler->classInfo();
    // The count is the length of the objective's list, so neither the empty entry nor the
    // destroyed enemy lowers it.
    EXPECT_EQ(std::get<int>(info.field("enemies")->get(level_.handler)), 3);
    level_.handler->Progressed(); // clears nothing in a one-objective mission, schedules success
    seconds(3.1f);
    EXPECT_TRUE(level_.success->activeSelf());
}

TEST_F(LevelTest, KillsAfterTheLastObjectiveScheduleMoreSuccessesButOnlyOneShows) {
    openLevel(0);
    level_.manager->OnMissionStart();
    for (int i = 0; i < 3; ++i)
        level_.handler->EnemyKilled();
    seconds(1);
    // The first three kills bring the count to 0 and schedule a success; this one takes it to -1
    // and schedules another, due a second after the first.
    level_.handler->EnemyKilled();
    EXPECT_EQ(level_.enemyCounter->text, "4 / 5");
    // Long enough for both successes to fall due, so a second win message or payment would be
    // seen.
    seconds(6);
    EXPECT_EQ(sentCount("ClickGameWin"), 1u);
    EXPECT_EQ(store().getInt("TotalEarning"), 100);
}

TEST_F(LevelTest, SuccessesDueInTheSameFramePayOnce) {
    openLevel(0);
    // Kills three, four and five leave 0, -1 and -2 enemies, and each of them counts as finishing
    // the objective.
    level_.manager->OnMissionStart();
    for (int i = 0; i < 5; ++i)
        level_.handler->EnemyKilled(); // three successes scheduled for the same moment
    // The failure has the same three-second delay and falls due together with the successes, yet
    // the win must stand and the failed panel stay hidden.
    level_.manager->OnFailedAfter(3);
    EXPECT_EQ(level_.enemyCounter->text, "5 / 5");
    seconds(6);
    EXPECT_FALSE(level_.failed->activeSelf());
    EXPECT_EQ(sentCount("ClickGameWin"), 1u);
    EXPECT_EQ(store().getInt("TotalEarning"), 100);
    const std::vector<std::string> lines = logTexts();
    // The success is logged once, so the repeats stop before they do any of the winning work.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "info: sucess"), 1);
}

} // namespace
} // namespace wp
