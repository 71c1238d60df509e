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

class DamageTest : public LevelTest {
protected:
    // Opens level 0 whose mission is one kill objective: the enemy.
    void openArena() {
        customize = [this](Scene& s, Level& l) { buildArena(s, l); };
        openLevel(0);
        frames(1);
    }

    [[nodiscard]] static std::string fillText(const FilledImage& bar) { return formatValue(bar.fillAmount()); }

    // Player vehicle
    GameObject* player = nullptr;
    RigidBody* playerBody = nullptr;
    GameObject* hitPart = nullptr;
    GameObject* wreckCopy = nullptr;
    BoxCollider* playerCollider = nullptr;
    ShowDamageCar* showDamage = nullptr;
    PlayerDamageGiver* playerGiver = nullptr;
    // Enemy vehicle
    GameObject* enemy = nullptr;
    RigidBody* enemyBody = nullptr;
    FilledImage* enemyBar = nullptr;
    GameObject* enemyWreckFx = nullptr;
    BoxCollider* rival = nullptr;
    EnemyDamageGiver* enemyGiver = nullptr;
    // Surroundings
    BoxCollider* deathZone = nullptr;
    GameObject* cameraRig = nullptr;
    VehicleCamera* followCamera = nullptr;
    GameObject* explosionTemplate = nullptr;
    GameObject* wreckTemplate = nullptr;

private:
    static BoxCollider& collider(Scene& s, const std::string& name, const std::string& tag, GameObject* parent,
                                 bool trigger) {
        GameObject& o = s.create(name, parent);
        o.tag = tag;
        BoxCollider& c = o.addComponent<BoxCollider>();
        c.isTrigger = trigger;
        return c;
    }

    void buildArena(Scene& s, Level& l) {
        explosionTemplate = &engine.prefab("Explosion", [](GameObject&) {});
        wreckTemplate = &engine.prefab("Wreck", [](GameObject& root) {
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

        player = l.vehicles[0];
        playerBody = &player->addComponent<RigidBody>();
        playerBody->useGravity = false;
        playerBody->mass = 1000;
        showDamage = &player->addComponent<ShowDamageCar>();
        showDamage->Explosionfxdummy = explosionTemplate;
        showDamage->Deadprefab = wreckTemplate;
        showDamage->Damage = AudioClip{"boom"};
        playerGiver = &player->addComponent<PlayerDamageGiver>();
        hitPart = &s.create("HitPart", player);
        wreckCopy = &s.create("WreckCopy", hitPart);
        wreckCopy->setActive(false);
        playerCollider = &collider(s, "PlayerBody", "PlayerCollider", hitPart, true);
        playerCollider->size = {2, 1, 4};

        enemy = &s.create("EnemyCar");
        enemy->setLocalPosition({0, 0.5f, 40});
        enemy->setActive(false);
        enemyBody = &enemy->addComponent<RigidBody>();
        enemyBody->useGravity = false;
        enemyBody->mass = 1000;
        GameObject& canvas = s.create("Canvas", enemy);
        GameObject& frame = s.create("Frame", &canvas);
        enemyBar = &s.create("Bar", &frame).addComponent<FilledImage>();
        enemyWreckFx = &s.create("WreckFx", enemy);
        enemyWreckFx->setActive(false);
        rival = &collider(s, "Rival", "Rival", enemy, true);
        rival->size = {2, 1, 4};
        enemyGiver = &rival->gameObject().addComponent<EnemyDamageGiver>();

        deathZone = &collider(s, "DeathZone", "DeathCollider", nullptr, true);
        deathZone->gameObject().setLocalPosition({0, -50, 0});

        cameraRig = &s.create("CameraRig");
        followCamera = &cameraRig->addComponent<VehicleCamera>();
        GameObject& pivot = s.create("Pivot", cameraRig);
        GameObject& camera = s.create("Main Camera", &pivot);
        camera.tag = "MainCamera";
        camera.setLocalPosition({0, 3, -8});
        camera.addComponent<Camera>();

        Mission m;
        m.Objectives.push_back(objective(ObjectiveTypes::kill, {associate(*enemy, false)}));
        l.handler->AllMissions[0] = m;
        if (arenaExtras)
            arenaExtras(s, l);
    }

protected:
    // Runs at the end of the arena's build.
    std::function<void(Scene&, Level&)> arenaExtras;
};

} // namespace wp::test
