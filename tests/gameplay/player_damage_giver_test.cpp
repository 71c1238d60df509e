// The player's vehicle ramming enemies (push, bar, wreck counted 2 s later, banner) and touching
// death zones (camera stops, one failure).
#include "gameplay/health_bar.h"
#include "platform/tween.h"
#include "tests/gameplay/damage_fixture.h"

#include <cmath>

namespace wp {
namespace {

using test::DamageTest;

// Contacts are made by handing a collider straight to the giver's onTriggerEnter, so most cases
// need no physics; one case overlaps the two vehicles and lets the engine's frames produce the
// contact. Each case starts with openArena, which the fixture's members rely on. Where delayed
// counting, pushes or banners matter, OnMissionStart comes next, because the game clock is frozen
// until then. Results are read from the bars, bodies, level panels and pending work.
TEST_F(DamageTest, SevenRamsWreckAnEnemyWhoseBarKeepsItsColour) {
    openArena();
    level_.manager->OnMissionStart();
    // Each text is the previous fill less 0.15f in float arithmetic, so the rounding drift is part
    // of the expectation. The seventh ram would give about -0.05, and the fill stops at 0.
    const std::vector<std::string> expected = {"0.85",       "0.70000005", "0.5500001", "0.40000007",
                                               "0.25000006", "0.10000005", "0"};
    const Color built = enemyBar_->color;
    for (std::size_t hit = 0; hit < expected.size(); ++hit) {
        SCOPED_TRACE(hit + 1);
        EXPECT_FALSE(enemyWreckFx_->activeSelf());
        playerGiver_->onTriggerEnter(*rival_);
        EXPECT_EQ(fillText(*enemyBar_), expected[hit]);
        EXPECT_EQ(enemyBar_->color, built);
    }
    EXPECT_TRUE(enemyWreckFx_->activeSelf());
    EXPECT_TRUE(enemyBody_->isKinematic);
    EXPECT_FALSE(rival_->enabled());
    EXPECT_EQ(engine_.extension<Tweens>().count(), 2u); // the misionjob banner

    // Timed from the wreck: the count is still missing at 1.9 s and present at 2.1 s; the success
    // panel is hidden at 4.9 s and shown at 5.1 s.
    seconds(1.9f);
    EXPECT_EQ(level_.enemyCounter->text, "0 / 5");
    seconds(0.2f);
    EXPECT_EQ(level_.enemyCounter->text, "1 / 5");
    seconds(2.8f);
    EXPECT_FALSE(level_.success->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(level_.success->activeSelf());
}

struct ColourCase {
    float start;
    float after;
    Color colour;
};

// The thresholds are tested by equality, not by crossing: 0.8f drops to 0.65f, well below 0.75f,
// and the bar stays white.
TEST_F(DamageTest, TheEnemyBarChangesColourOnlyAtExactly075And05) {
    const Color white{};
    // 0.65f - 0.15f misses 0.5f by a hair; the next float up hits it.
    const std::vector<ColourCase> cases = {{0.9f, 0.75f, barYellow},
                                           {std::nextafter(0.65f, 1.0f), 0.5f, barRed},
                                           {0.65f, 0.65f - 0.15f, white},
                                           {0.8f, 0.65f, white}};
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.start);
        // A fresh arena per case keeps the yellow or red of one case from showing in the next.
        openArena();
        enemyBar_->setFillAmount(c.start);
        playerGiver_->onTriggerEnter(*rival_);
        EXPECT_EQ(enemyBar_->fillAmount(), c.after);
        EXPECT_EQ(enemyBar_->color, c.colour);
    }
}

TEST_F(DamageTest, AnAlreadyKinematicEnemyIsWreckedButNotCountedAgain) {
    openArena();
    level_.manager->OnMissionStart();
    // A kinematic body marks an enemy that was already wrecked, so the ram repeats the visible
    // wreck but must not schedule a second count.
    enemyBody_->isKinematic = true;
    enemyBar_->setFillAmount(0.1f);
    playerGiver_->onTriggerEnter(*rival_);
    EXPECT_TRUE(enemyWreckFx_->activeSelf());
    EXPECT_FALSE(rival_->enabled());
    seconds(3);
    EXPECT_EQ(level_.enemyCounter->text, "0 / 5");
}

TEST_F(DamageTest, ARamPushesTheEnemyAlongWorldZ) {
    openArena();
    level_.manager->OnMissionStart();
    // Turned half round, the enemy's own forward is -z; a positive z velocity therefore shows that
    // the push ignores its heading.
    enemy_->setEulerAngles({0, 180, 0});
    playerGiver_->onTriggerEnter(*rival_);
    frames(1);
    // One step of the push gives 90000 / 1000 / 60 = 1.5 units per second.
    EXPECT_NEAR(enemyBody_->velocity().z, 90000.0f / 1000.0f / 60.0f, 0.05f);
    EXPECT_NEAR(enemyBody_->velocity().x, 0.0f, 1e-3f);
}

TEST_F(DamageTest, TwoDeathZonesInARowFailTheLevelOnce) {
    openArena();
    level_.manager->OnMissionStart();
    GameObject& banner = *level_.manager->missionFailed;
    // Starting off centre makes the banner's arrival at x = 0 proof that the slide ran.
    banner.setLocalPosition({600, 0, 0});
    playerGiver_->onTriggerEnter(*deathZone_);
    EXPECT_FALSE(followCamera_->enabled());
    // Switched on again so that the second contact has something to stop.
    followCamera_->setEnabled(true);
    playerGiver_->onTriggerEnter(*deathZone_);
    EXPECT_FALSE(followCamera_->enabled());             // the camera stops on every contact
    EXPECT_EQ(engine_.extension<Tweens>().count(), 4u); // and the banner slides each time
    EXPECT_EQ(engine_.pendingInvokes(), 1u);            // but one failure is scheduled

    seconds(1.1f);
    EXPECT_NEAR(banner.localPosition().x, 0.0f, 1e-3f);
    seconds(2.0f);
    EXPECT_TRUE(level_.failed->activeSelf());
    EXPECT_EQ(sentCount("ClickGameFail"), 1u);
}

TEST_F(DamageTest, ThePlayerGiverIgnoresOtherTags) {
    openArena();
    // Drops lines logged while the arena was built, so the final check sees just these two
    // contacts.
    log::clear();
    playerGiver_->onTriggerEnter(*playerCollider_);
    playerGiver_->onTriggerEnter(engine_.createObject("Rock").addComponent<BoxCollider>());
    EXPECT_EQ(enemyBar_->fillAmount(), 1.0f);
    EXPECT_TRUE(followCamera_->enabled());
    EXPECT_EQ(engine_.pendingInvokes(), 0u);
    EXPECT_TRUE(log::lines().empty());
}

TEST_F(DamageTest, OneContactThroughThePhysicsWorldRunsBothGivers) {
    openArena();
    level_.manager->OnMissionStart();
    enemy_->setPosition(player_->position());
    // Both bars lose one hit over the two frames: the enemy 0.15, the player 0.2. A contact that
    // lasts must not count again.
    frames(2);
    EXPECT_EQ(fillText(*enemyBar_), "0.85");
    EXPECT_EQ(fillText(*level_.health), "0.8");
}

TEST_F(DamageTest, AnEnemyWithoutItsBarIsLoggedNotFatal) {
    openArena();
    engine_.destroy(enemyBar_->gameObject());
    frames(1);
    playerGiver_->onTriggerEnter(*rival_);
    EXPECT_TRUE(logged("error: PlayerDamageGiver: the enemy collider Rival has no health bar"));
    EXPECT_TRUE(rival_->enabled());
}

} // namespace
} // namespace wp
