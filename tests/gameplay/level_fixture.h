// A small level scene for the level-play tests: the manager with its panels and countdown, the
// objectives handler with four vehicles, 30 spawn points, three environments and a mission per
// level, and the bridge talking to the emulated host. Tests adjust the scene through `customize`.
#pragma once

#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/level_modes.h"
#include "gameplay/objectives_handler.h"
#include "gameplay/time_controller.h"
#include "platform/android.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "tests/support/shipped_modes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace wp::test {

constexpr float frame = 1.0f / 60.0f;

// What the builder made, refreshed every time the level scene is built.
struct Level {
    GameManager* manager = nullptr;
    TimeController* timer = nullptr;
    ObjectivesHandler* handler = nullptr;
    GameObject* success = nullptr;
    GameObject* failed = nullptr;
    GameObject* timeUp = nullptr;
    GameObject* paused = nullptr;
    GameObject* mission = nullptr;
    std::vector<GameObject*> controls; // pausedbt, gameplay, gamecontrol
    GameObject* actionCam = nullptr;
    GameObject* animCamera = nullptr;
    GameObject* fade = nullptr;
    Label* timeLabel = nullptr;
    Label* missionText = nullptr;
    Label* enemyCounter = nullptr;
    FilledImage* health = nullptr;
    std::vector<GameObject*> vehicles;
    std::vector<GameObject*> spawns;
    std::vector<GameObject*> environments;
    std::vector<GameObject*> enemies; // the default mission's three enemies
    Scene* scene = nullptr;
};

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        setLevelModes(shippedModes()); // as the content layer sets them from the data
    }
    void TearDown() override { log::setEcho(true); }

    // Registers "Start" (build index 0), fillers, then "Gameplay" at `gameplayIndex`, and starts
    // the run in "Start" with the emulated host accepting messages.
    void registerScenes(int gameplayIndex = 3) {
        engine_.registerScene("Start", [](Scene&) {});
        for (int i = 1; i < gameplayIndex; ++i)
            engine_.registerScene("Filler" + std::to_string(i), [](Scene&) {});
        engine_.registerScene("Gameplay", [this](Scene& s) { build(s); });
        engine_.extension<AndroidInterop>().setHostMode(HostMode::accept);
        engine_.start();
    }

    // Opens the level scene for `levelIndex` and runs its first frame (the scene start).
    void openLevel(int levelIndex, int gameplayIndex = 3) {
        if (engine_.sceneCount() == 0)
            registerScenes(gameplayIndex);
        LevelManegs::Levelindex = levelIndex;
        engine_.loadScene("Gameplay");
        engine_.tick(frame);
        engine_.tick(frame);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_.tick(frame);
    }
    // Runs frames for about `s` seconds (of real time; game time when the clock runs).
    void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }

    [[nodiscard]] Store& store() { return engine_.store(); }
    [[nodiscard]] const std::vector<std::string>& sent() { return engine_.extension<AndroidInterop>().hostMessages(); }
    [[nodiscard]] std::size_t sentCount(const std::string& message) {
        return static_cast<std::size_t>(std::count(sent().begin(), sent().end(), message));
    }
    [[nodiscard]] static std::vector<std::string> logTexts() {
        std::vector<std::string> texts;
        for (const log::Line& l : log::lines())
            texts.push_back((l.level == log::Level::info ? "info: " : "error: ") + l.text);
        return texts;
    }
    [[nodiscard]] static bool logged(const std::string& line) {
        const auto texts = logTexts();
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    }
    [[nodiscard]] static std::size_t errorCount() {
        return static_cast<std::size_t>(std::count_if(log::lines().begin(), log::lines().end(),
                                                      [](const log::Line& l) { return l.level == log::Level::error; }));
    }
    [[nodiscard]] bool clockRuns() const { return engine_.time().timeScale == 1.0f; }
    [[nodiscard]] std::vector<std::string> oneShots() {
        std::vector<std::string> clips;
        for (const AudioEvent& e : engine_.audio().events())
            if (e.kind == AudioEvent::Kind::oneShot)
                clips.push_back(e.clip.name);
        return clips;
    }

    // Mission helpers for `customize`.
    static AssociateObject associate(GameObject& o, bool hideAfter = true) { return {hideAfter, Ref<GameObject>(o)}; }
    static Objective objective(ObjectiveTypes type, std::vector<AssociateObject> objects) {
        return {type, std::move(objects)};
    }

    TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    Level level_;
    // Runs at the end of every build of the level scene.
    std::function<void(Scene&, Level&)> customize_;

private:
    GameObject& hidden(Scene& s, const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = s.create(name, parent);
        o.setActive(false);
        return o;
    }
    Label& label(Scene& s, const std::string& name) { return s.create(name).addComponent<Label>(); }

    void build(Scene& s) {
        level_ = Level{};
        level_.scene = &s;
        GameObject& managerObject = s.create("GameManager");
        managerObject.addComponent<AudioSource>().clip = AudioClip{"ambience"};
        GameManager& gm = managerObject.addComponent<GameManager>();
        TimeController& tc = managerObject.addComponent<TimeController>();
        level_.manager = &gm;
        level_.timer = &tc;

        gm.Sucesspanel = level_.success = &hidden(s, "Sucesspanel");
        gm.Failedpanel = level_.failed = &hidden(s, "Failedpanel");
        gm.Timeuppanel = level_.timeUp = &hidden(s, "Timeuppanel");
        gm.Pausedpanel = level_.paused = &hidden(s, "Pausedpanel");
        gm.Missionpanel = level_.mission = &hidden(s, "Missionpanel");
        gm.pausedbt = &hidden(s, "pausedbt");
        gm.gameplay = &hidden(s, "gameplay");
        gm.gamecontrol = &hidden(s, "gamecontrol");
        level_.controls = {gm.pausedbt.get(), gm.gameplay.get(), gm.gamecontrol.get()};
        gm.AsActionCam = level_.actionCam = &hidden(s, "AsActionCam");
        level_.animCamera = &hidden(s, "AnimCamera");
        level_.animCamera->addComponent<Animator>();
        gm.AnimCamera = level_.animCamera;
        level_.fade = &s.create("ImageFade");
        level_.fade->addComponent<Animator>();
        gm.ImageFade = level_.fade;
        gm.onsucess = AudioClip{"win"};
        gm.onfail = AudioClip{"lose"};
        gm.btsound = AudioClip{"click"};
        level_.health = &s.create("health").addComponent<FilledImage>();
        gm.health = level_.health;
        gm.missionFailed = &s.create("missionFailed");
        gm.misionjob = &s.create("misionjob");
        level_.timeLabel = &label(s, "timeTM");
        tc.timeTM = level_.timeLabel;

        GameObject& handlerObject = s.create("ObjectivesHandler");
        ObjectivesHandler& oh = handlerObject.addComponent<ObjectivesHandler>();
        level_.handler = &oh;
        for (int v = 0; v < 4; ++v) {
            GameObject& vehicle = s.create("Vehicle" + std::to_string(v + 1));
            vehicle.setActive(v == 0);
            level_.vehicles.push_back(&vehicle);
            oh.vehicles.emplace_back(vehicle);
        }
        for (int p = 0; p < 30; ++p) {
            GameObject& spawn = s.create("Spawn" + std::to_string(p));
            spawn.setLocalPosition({10.0f * static_cast<float>(p), 0.5f, -3.0f});
            spawn.setEulerAngles({0, static_cast<float>(p), 0});
            level_.spawns.push_back(&spawn);
            oh.player_pos.push_back({Ref<GameObject>(spawn)});
        }
        for (int e = 0; e < 3; ++e) {
            GameObject& env = hidden(s, "Env" + std::to_string(e));
            level_.environments.push_back(&env);
            oh.LevelsEnv.emplace_back(env);
        }
        level_.missionText = &label(s, "missiontext");
        level_.missionText->text = "as built";
        oh.missiontext = level_.missionText;
        level_.enemyCounter = &label(s, "enemycount");
        oh.enemycount = level_.enemyCounter;

        // Every level: one kill objective of three enemies; N = level index + 5.
        Objective kill{ObjectiveTypes::kill, {}};
        for (int e = 0; e < 3; ++e) {
            GameObject& enemy = hidden(s, "Enemy" + std::to_string(e));
            level_.enemies.push_back(&enemy);
            kill.AssociatedObjects.push_back({true, Ref<GameObject>(enemy)});
        }
        // As the shipped levels: 9 and 29 start on 8's and 28's spawn points; the first level of
        // modes 0 and 2 and every level of mode 1 say "forward", the others "drive".
        for (int i = 0; i < 30; ++i) {
            oh.totalenemies.push_back(i + 5);
            oh.AllMissions.push_back(Mission{{kill}});
            oh.spawnPoints.push_back(i == 9 || i == 29 ? i - 1 : i);
            oh.missionTexts.emplace_back(i == 0 || i == 20 || (i >= 10 && i < 20) ? "前进并摧毁敌人."
                                                                                  : "驱动并摧毁敌人.");
        }
        if (customize_)
            customize_(s, level_);
    }
};

} // namespace wp::test
