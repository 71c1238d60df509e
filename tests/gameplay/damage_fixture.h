// The level scene with vehicles that can be hit: a player vehicle (hit part, wreck copy, tagged
// collider, body, wreck sequence), one enemy (bar, wreck effect, "Rival" collider), a death zone,
// the main camera under its rig, and explosion and wreck templates.
#pragma once

#include "gameplay/enemy_damage_giver.h"
#include "gameplay/player_damage_giver.h"
#include "gameplay/show_damage_car.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "tests/gameplay/level_fixture.h"

namespace wp::test {

// Builds a small arena inside level 0 and keeps raw pointers to its parts, so that a test can hit
// something and read the effect. openArena hands buildArena to the level fixture as its customize_
// hook; the hook runs while the level is being opened and fills in the pointers, which are null
// before that. The scene owns the objects, so a pointer is good only as long as its object lives.
// Tests then either pass a collider to enemyGiver_->onTriggerEnter or move the vehicles and let
// physics find the contact.
class DamageTest : public LevelTest {
protected:
    // Opens level 0 whose mission is one kill objective: the enemy.
    void openArena() {
        // Set before openLevel, which runs the hook as it builds the scene; set later, the arena
        // would be missing.
        customize_ = [this](Scene& s, Level& l) { buildArena(s, l); };
        openLevel(0);
        frames(1);
    }

    // The bar's fill as text, so that an exact comparison also shows single-precision remainders
    // such as 0.40000004.
    [[nodiscard]] static std::string fillText(const FilledImage& bar) { return formatValue(bar.fillAmount()); }

    // Player vehicle
    GameObject* player_ = nullptr;
    RigidBody* playerBody_ = nullptr;
    GameObject* hitPart_ = nullptr;
    GameObject* wreckCopy_ = nullptr;
    BoxCollider* playerCollider_ = nullptr;
    ShowDamageCar* showDamage_ = nullptr;
    PlayerDamageGiver* playerGiver_ = nullptr;
    // Enemy vehicle
    GameObject* enemy_ = nullptr;
    RigidBody* enemyBody_ = nullptr;
    FilledImage* enemyBar_ = nullptr;
    GameObject* enemyWreckFx_ = nullptr;
    BoxCollider* rival_ = nullptr;
    EnemyDamageGiver* enemyGiver_ = nullptr;
    // Surroundings
    BoxCollider* deathZone_ = nullptr;
    GameObject* cameraRig_ = nullptr;
    VehicleCamera* followCamera_ = nullptr;
    GameObject* explosionTemplate_ = nullptr;
    GameObject* wreckTemplate_ = nullptr;

private:
    // The tag goes on the new object, not on its parent, since a hit is told apart by the tag of
    // the collider's own object. A null parent makes a root object, as for the death zone.
    static BoxCollider& collider(Scene& s, const std::string& name, const std::string& tag, GameObject* parent,
                                 bool trigger) {
        GameObject& o = s.create(name, parent);
        o.tag = tag;
        BoxCollider& c = o.addComponent<BoxCollider>();
        c.isTrigger = trigger;
        return c;
    }

    void buildArena(Scene& s, Level& l) {
        // An empty object is enough: the tests only look for one named "Explosion".
        explosionTemplate_ = &engine_.prefab("Explosion", [](GameObject&) {});
        // The parts differ on purpose: Door and Hood have a body and a collider, Seat has no body,
        // and Spare has a body but is inactive. The root's quarter turn makes its rotation differ
        // from identity.
        wreckTemplate_ = &engine_.prefab("Wreck", [](GameObject& root) {
            root.setLocalRotation(Quat::euler({0, 90, 0}));
            Scene& templates = *root.scene();
            for (const char* name : {"Door", "Hood"}) {
                GameObject& part = templates.create(name, &root);
                part.addComponent<RigidBody>().useGravity = false;
                part.addComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
            }
            templates.create("Seat", &root);
            GameObject& hidden = templates.create("Spare", &root);
            hidden.addComponent<RigidBody>();
            hidden.setActive(false);
        });

        player_ = l.vehicles[0];
        playerBody_ = &player_->addComponent<RigidBody>();
        // Without gravity the body's velocity comes from the push alone, and the mass of 1000
        // gives round numbers: a force of 90000 for one step of 1/60 s adds 1.5 along z.
        playerBody_->useGravity = false;
        playerBody_->mass = 1000;
        showDamage_ = &player_->addComponent<ShowDamageCar>();
        showDamage_->Explosionfxdummy = explosionTemplate_;
        showDamage_->Deadprefab = wreckTemplate_;
        showDamage_->Damage = AudioClip{"boom"};
        playerGiver_ = &player_->addComponent<PlayerDamageGiver>();
        // The wreck copy and the player's collider both hang under the hit part, so hiding the hit
        // part takes them out of the scene while their own activeSelf stays as it was.
        hitPart_ = &s.create("HitPart", player_);
        wreckCopy_ = &s.create("WreckCopy", hitPart_);
        wreckCopy_->setActive(false);
        playerCollider_ = &collider(s, "PlayerBody", "PlayerCollider", hitPart_, true);
        playerCollider_->size = {2, 1, 4};

        enemy_ = &s.create("EnemyCar");
        enemy_->setLocalPosition({0, 0.5f, 40});
        // Starts hidden: the kill objective below shows the enemy once the mission starts.
        enemy_->setActive(false);
        enemyBody_ = &enemy_->addComponent<RigidBody>();
        enemyBody_->useGravity = false;
        enemyBody_->mass = 1000;
        // The bar sits two levels down, under Canvas and Frame, not directly on the enemy.
        GameObject& canvas = s.create("Canvas", enemy_);
        GameObject& frame = s.create("Frame", &canvas);
        enemyBar_ = &s.create("Bar", &frame).addComponent<FilledImage>();
        enemyWreckFx_ = &s.create("WreckFx", enemy_);
        enemyWreckFx_->setActive(false);
        rival_ = &collider(s, "Rival", "Rival", enemy_, true);
        rival_->size = {2, 1, 4};
        // The giver is on the "Rival" child that holds the trigger, while the body is on the
        // enemy's root.
        enemyGiver_ = &rival_->gameObject().addComponent<EnemyDamageGiver>();

        deathZone_ = &collider(s, "DeathZone", "DeathCollider", nullptr, true);
        // Far below the vehicles, so that nothing enters it unless a test says so.
        deathZone_->gameObject().setLocalPosition({0, -50, 0});

        cameraRig_ = &s.create("CameraRig");
        followCamera_ = &cameraRig_->addComponent<VehicleCamera>();
        GameObject& pivot = s.create("Pivot", cameraRig_);
        // The camera is a grandchild of the rig: the rig carries VehicleCamera, the pivot is
        // plain, and the tagged camera has an offset of its own.
        GameObject& camera = s.create("Main Camera", &pivot);
        camera.tag = "MainCamera";
        camera.setLocalPosition({0, 3, -8});
        camera.addComponent<Camera>();

        Mission m;
        m.Objectives.push_back(objective(ObjectiveTypes::kill, {associate(*enemy_, false)}));
        // Replaces the mission of level 0, the one openArena opens. It comes after the enemy is
        // built, because the objective refers to it.
        l.handler->AllMissions[0] = m;
        // Last, so that the extras find every pointer above already set. An empty std::function
        // would throw when called, hence the test.
        if (arenaExtras_)
            arenaExtras_(s, l);
    }

protected:
    // Runs at the end of the arena's build.
    std::function<void(Scene&, Level&)> arenaExtras_;
};

} // namespace wp::test
