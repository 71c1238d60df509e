// The real game, headless, for tests that play its levels with the autoplay driver: open a level
// with a vehicle, play it, look at the outcome and hash where its bodies ended up.
#pragma once

#include "app/game_session.h"
#include "app/runner/autoplay.h"
#include "app/runner/scenario_runner.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace wp::test {

// FNV-1a over the bits of the values added, so that a change in the last bit shows.
class StateHash {
public:
    void add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i)
            hash_ = (hash_ ^ ((value >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
    void add(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        add(std::uint64_t{bits});
    }
    [[nodiscard]] std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

class AutoplayGame {
public:
    explicit AutoplayGame(std::uint32_t seed = 7) {
        log::setEcho(false);
        GameOptions options;
        options.headless = true;
        options.dataDir = data.path();
        options.assetsDir = WP_SOURCE_DIR "/content"; // holds data/*.json as the assets folder does
        options.seed = seed;
        engine = startGame(options);
    }
    ~AutoplayGame() {
        engine.reset();
        log::setFile({});
        log::setEcho(true);
    }

    void frame() { engine->tick(ScenarioRunner::frameSeconds); }

    // Opens the level scene for `level` with vehicle number `vehicle` (1..4) chosen.
    void open(int level, int vehicle = 1) {
        engine->store().setInt("Vehicle", vehicle);
        LevelManegs::Levelindex = level;
        engine->loadScene("Gameplay");
        while (engine->loadPending() || engine->activeSceneName() != "Gameplay")
            frame();
    }

    void play(float maxSeconds = -1) {
        autoplay(*engine, maxSeconds, [this] { frame(); });
    }
    // Plays as play() does, calling `watch` after every frame.
    void play(const std::function<void()>& watch, float maxSeconds = -1) {
        autoplay(*engine, maxSeconds, [&] {
            frame();
            watch();
        });
    }

    [[nodiscard]] static bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    [[nodiscard]] GameManager& manager() const { return *GameManager::instance; }

    // A hash of where every live body of the level ended up, to the bit.
    [[nodiscard]] std::uint64_t positionsHash() const {
        StateHash h;
        engine->forEachObject([&](GameObject& o) {
            if (!o.getComponent<RigidBody>() || !o.activeInHierarchy())
                return;
            const Vec3 p = o.position();
            for (float f : {p.x, p.y, p.z})
                h.add(f);
        });
        return h.value();
    }

    TempDir data;
    std::unique_ptr<Engine> engine;
};

} // namespace wp::test
