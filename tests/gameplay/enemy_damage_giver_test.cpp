// An enemy ramming the player's vehicle (push, bar, wreck, failure) and falling into a death
// zone (counted at once, hidden 2 s later).
#include "gameplay/game_manager.h"
#include "gameplay/health_bar.h"
#include "platform/tween.h"
#include "tests/gameplay/damage_fixture.h"

namespace wp {
namespace {

using test::DamageTest;

// Drives the enemy's damage giver with the arena's colliders and checks what follows at once and
// what follows seconds later. Most tests call onTriggerEnter themselves, which makes each call
// exactly one hit; one goes through the physics world to show that real contact leads to the same
// call. Hits on the player's collider end in the manager's health bar and, when it is empty, in
// the wreck and the failure panel; entries into the death zone end in the enemy counter and the
// success panel.
TEST_F(DamageTest, SixRamsTakeThePlayersBarToZeroInSinglePrecision) {
    openArena();
    // Each hit takes 0.2 in float arithmetic. Five hits would empty the bar on paper, but the
    // rounding leaves 2.9802322e-08, so it takes a sixth, which stops at 0 instead of going
    // negative.
    const std::vector<std::string> expected = {"0.8", "0.6", "0.40000004", "0.20000003", "2.9802322e-08", "0"};
    const Color built = level_.health->color;
    for (std::size_t hit = 0; hit < expected.size(); ++hit) {
        SCOPED_TRACE(hit + 1);
        // Checked before each hit, the sixth included: the tiny remainder after the fifth still
        // counts as alive.
        EXPECT_TRUE(hitPart_->activeSelf());
        enemyGiver_->onTriggerEnter(*playerCollider_);
        EXPECT_EQ(fillText(*level_.health), expected[hit]);
        EXPECT_EQ(level_.health->color, built); // never exactly 0.7 or 0.4 from a full bar
    }
    EXPECT_FALSE(hitPart_->activeSelf());
}

TEST_F(DamageTest, TheBarTurnsYellowOnlyAtExactly07) {
    openArena();
    // A full bar goes 0.8, 0.6 and skips 0.7, so the start is set to 0.9, from which one hit lands
    // on the float 0.7 itself.
    level_.health->setFillAmount(0.9f);
    enemyGiver_->onTriggerEnter(*playerCollider_);
    EXPECT_EQ(level_.health->fillAmount(), 0.7f);
    EXPECT_EQ(level_.health->color, barYellow);
}

TEST_F(DamageTest, TheLastRamWrecksThePlayerAndFailsTheLevelThreeSecondsLater) {
    openArena();
    level_.manager->OnMissionStart();
    // Less than one hit's 0.2, so the next ram is the last.
    level_.health->setFillAmount(0.1f);
    GameObject* banner = level_.manager->missionFailed.get();
    // Moved aside so that its slide back to x = 0 can be seen.
    banner->setLocalPosition({600, 0, 0});

    enemyGiver_->onTriggerEnter(*playerCollider_);
    EXPECT_EQ(level_.health->fillAmount(), 0.0f);
    EXPECT_TRUE(wreckCopy_->activeSelf()); // shown, then hidden with its hit part
    EXPECT_FALSE(hitPart_->activeSelf());
    EXPECT_TRUE(playerBody_->isKinematic);
    EXPECT_NE(engine_.find("Wreck"), nullptr); // the wreck sequence ran
    EXPECT_NE(engine_.find("Explosion"), nullptr);
    EXPECT_EQ(engine_.extension<Tweens>().count(), 2u);

    seconds(1.1f);
    EXPECT_NEAR(banner->localPosition().x, 0.0f, 1e-3f); // slid in
    // 1.1 + 1.8 = 2.9 s after the hit the panel is still hidden; the next 0.2 s pass the 3 s mark.
    seconds(1.8f);
    EXPECT_FALSE(level_.failed->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(level_.failed->activeSelf());
    EXPECT_TRUE(logged("info: fail"));
    EXPECT_EQ(sent().back(), "ClickGameFail");
}

TEST_F(DamageTest, ARamPushesThePlayersBodyAlongWorldZ) {
    openArena();
    level_.manager->OnMissionStart();
    player_->setEulerAngles({0, 90, 0}); // facing +x: the push still goes along world z
    enemyGiver_->onTriggerEnter(*playerCollider_);
    // The hit only queues the force; the velocity changes in the physics step of the next frame.
    frames(1);
    const Vec3 v = playerBody_->velocity();
    EXPECT_NEAR(v.z, 90000.0f / 1000.0f / 60.0f, 0.05f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    frames(1);
    EXPECT_NEAR(playerBody_->velocity().z, v.z, 1e-3f); // one step of force only
}

TEST_F(DamageTest, ADeathZoneCountsTheEnemyAtOnceAndHidesItTwoSecondsLater) {
    openArena();
    level_.manager->OnMissionStart();
    enemyGiver_->onTriggerEnter(*deathZone_);
    EXPECT_EQ(level_.enemyCounter->text, "1 / 5");
    // Two delays run from the same entry: at 1.9 s the enemy is still shown, at 2.1 s it is
    // hidden, and at 3.1 s the success panel is up.
    seconds(1.9f);
    EXPECT_TRUE(enemy_->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(enemy_->activeSelf());
    seconds(1.0f);
    EXPECT_TRUE(level_.success->activeSelf()); // 3 s after the count
}

TEST_F(DamageTest, EveryEntryIntoADeathZoneCountsAgain) {
    openArena();
    enemyGiver_->onTriggerEnter(*deathZone_);
    // The giver keeps no record of enemies already counted, so the same enemy raises the counter
    // twice.
    enemyGiver_->onTriggerEnter(*deathZone_);
    EXPECT_EQ(level_.enemyCounter->text, "2 / 5");
}

TEST_F(DamageTest, CollidersOfOtherTagsAreIgnoredAndTheHitTagComesFirst) {
    openArena();
    // Drops what opening the level logged, so that the empty log at the end speaks for the two
    // contacts alone.
    log::clear();
    enemyGiver_->onTriggerEnter(*rival_);
    enemyGiver_->onTriggerEnter(engine_.createObject("Rock").addComponent<BoxCollider>());
    EXPECT_EQ(level_.health->fillAmount(), 1.0f);
    EXPECT_EQ(level_.enemyCounter->text, "0 / 5");
    EXPECT_TRUE(log::lines().empty());
}

TEST_F(DamageTest, ThroughThePhysicsWorldTheEnemysTriggerMeetsThePlayersCollider) {
    openArena();
    level_.manager->OnMissionStart();
    ASSERT_TRUE(enemy_->activeSelf()); // shown by its objective
    // Puts the enemy's trigger over the player's collider; the next steps report the overlap as an
    // entry.
    enemy_->setPosition(player_->position());
    frames(2);
    EXPECT_EQ(fillText(*level_.health), "0.8");
    frames(30); // staying in contact is not another hit
    EXPECT_EQ(fillText(*level_.health), "0.8");
}

TEST_F(DamageTest, AnEnemyThatAppearsDuringPlayRamsThroughTheLevelsManager) {
    openArena();
    GameObject& late = engine_.createObject("LateEnemy");
    // This enemy has no bar, body or parent of its own and was not there when the level was built,
    // so the bar it lowers must come from the manager.
    EnemyDamageGiver& giver = late.addComponent<EnemyDamageGiver>();
    frames(1);
    giver.onTriggerEnter(*playerCollider_);
    EXPECT_EQ(fillText(*level_.health), "0.8"); // the manager's bar
}

TEST_F(DamageTest, TheManagerFoundIsTheLiveOneElseTheFirstLoadedElseNone) {
    // No level is opened in this test, so the engine starts without a manager.
    EXPECT_EQ(GameManager::find(engine_), nullptr);
    GameObject& sleeping = engine_.createObject("Sleeping");
    // Made inactive before the component is added, so that the manager never awakes and does not
    // become the live one.
    sleeping.setActive(false);
    GameManager& never = sleeping.addComponent<GameManager>(); // inactive: never awoken
    EXPECT_EQ(GameManager::find(engine_), &never);
    GameManager& live = engine_.createObject("Live").addComponent<GameManager>();
    // The live manager wins although the sleeping one was created first.
    EXPECT_EQ(GameManager::find(engine_), &live); // the one the game keeps
}

TEST_F(DamageTest, WithoutAManagerARamIsLoggedNotFatal) {
    openArena();
    level_.manager->gameObject().setActive(false);
    engine_.destroy(level_.manager->gameObject());
    // Lets the destruction finish before the ram. From here on level_.manager points to a dead
    // object and must not be used.
    frames(1);
    enemyGiver_->onTriggerEnter(*playerCollider_);
    EXPECT_TRUE(logged("error: EnemyDamageGiver: the player's health bar (GameManager.health) is not set"));
}

} // namespace
} // namespace wp
