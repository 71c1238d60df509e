// Determinism: three levels played by the autoplay driver with a fixed seed end, on every run and
// every build type (optimised, debug with sanitizers, either compiler), in the very same state.
#include "tests/app/runner/autoplay_game.h"

#include "platform/vehicle.h"

#include <gtest/gtest.h>

#include <ios>
#include <string>

namespace wp {
namespace {

using test::AutoplayGame;
using test::StateHash;

// Poses of every vehicle of the level that played (player and enemies, wrecked or not) to the
// bit. Enemies of other levels ("L05 Enemy 1" while level index 3, "L04", plays) are left out:
// the scene builds them only when the game moves to their level.
void addVehiclePoses(const Engine& engine, int level, StateHash& hash) {
    const std::string own = "L" + std::string(level < 9 ? "0" : "") + std::to_string(level + 1) + " ";
    engine.forEachObject([&](GameObject& o) {
        if (!o.getComponent<VehicleController>())
            return;
        if (o.name.find(" Enemy ") != std::string::npos && o.name.rfind(own, 0) != 0)
            return;
        const Vec3 p = o.position();
        const Quat q = o.rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            hash.add(f);
        hash.add(std::uint64_t{o.activeInHierarchy()});
    });
}

TEST(Determinism, ThreeLevelsEndInTheSameState) {
    // A change of physics, of the vehicle kit or of these levels that moves this hash updates it
    // here, in the same commit, on purpose. Anything else that moves it is a fault: a result
    // that depends on the build, on memory addresses or on the order of a hashed container.
    constexpr std::uint64_t expected = 0x57628fc10a2da106;

    struct Play {
        int level;   // level index
        int vehicle; // 1..4
    };
    // One level of each mode (harbour, quarry, frozen pier), each with enemies to wreck and bays.
    constexpr Play plays[] = {{4, 1}, {13, 2}, {27, 4}};

    AutoplayGame game(20261224);
    StateHash hash;
    for (const Play& play : plays) {
        SCOPED_TRACE("level index " + std::to_string(play.level));
        game.open(play.level, play.vehicle);
        game.play();
        ASSERT_TRUE(AutoplayGame::shown(game.manager().Sucesspanel));
        addVehiclePoses(*game.engine, play.level, hash);
    }
    hash.add(static_cast<std::uint64_t>(game.engine->store().getInt("TotalEarning")));
    hash.add(game.engine->time().frameCount);
    EXPECT_EQ(hash.value(), expected) << std::hex << "0x" << hash.value();
}

} // namespace
} // namespace wp
