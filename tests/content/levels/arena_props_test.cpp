// The shipped arenas' props stand clear of every level's play: no prop's box overlaps a vehicle
// at its starting place (the player's spawn, each enemy), a parking bay, a level's own props or
// another arena prop.
#include "content/levels/arena_props.h"
#include "content/levels/game_data.h"

#include "platform/log.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace wp::content {
namespace {

// A rectangle on the ground: centre, half extents along its own x and z, turned by yaw degrees.
struct Footprint {
    Vec2 centre;
    Vec2 half;
    float yaw = 0;
    std::string what;
};

std::array<Vec2, 2> axesOf(const Footprint& f) {
    const float a = f.yaw * degToRad;
    return {Vec2{std::cos(a), -std::sin(a)}, Vec2{std::sin(a), std::cos(a)}}; // local x, local z
}

// Half the width of `f` seen along the unit direction `d`.
float reach(const Footprint& f, Vec2 d) {
    const auto [x, z] = axesOf(f);
    return f.half.x * std::abs(x.x * d.x + x.y * d.y) + f.half.y * std::abs(z.x * d.x + z.y * d.y);
}

// Separating axes: two rectangles are apart when some edge direction of either parts them.
bool overlap(const Footprint& a, const Footprint& b, float margin) {
    const Vec2 between{b.centre.x - a.centre.x, b.centre.y - a.centre.y};
    for (const Footprint* f : {&a, &b})
        for (const Vec2 d : axesOf(*f))
            if (std::abs(between.x * d.x + between.y * d.y) > reach(a, d) + reach(b, d) + margin)
                return false;
    return true;
}

Footprint ofBlock(const Block& b, std::string what) {
    return {{b.center.x, b.center.z}, {b.size.x / 2, b.size.z / 2}, b.yaw, std::move(what)};
}

// The widest and longest vehicle of the game, at a place.
Footprint vehicleAt(const Placement& p, Vec2 size, std::string what) {
    return {p.at, {size.x / 2, size.y / 2}, p.heading, std::move(what)};
}

constexpr float margin = 1; // metres kept clear round each prop

TEST(ArenaProps, NoPropOverlapsASpawnAnEnemyABayOrAnotherProp) {
    log::setEcho(false);
    const GameData& data = gameData(WP_SOURCE_DIR "/content");
    log::setEcho(true);
    ASSERT_TRUE(data.complete()) << data.errors.front();
    Vec2 vehicle{0, 0};
    for (const VehicleDef& v : data.vehicles)
        vehicle = {std::max(vehicle.x, v.build.size.x), std::max(vehicle.y, v.build.size.z)};
    for (const EnemyKind& k : data.enemyKinds)
        vehicle = {std::max(vehicle.x, k.build.size.x), std::max(vehicle.y, k.build.size.z)};

    for (std::size_t e = 0; e < data.environments.size(); ++e) {
        const EnvironmentDef& env = data.environments[e];
        SCOPED_TRACE(env.name);
        ASSERT_FALSE(env.props.empty());
        std::vector<Footprint> props;
        for (std::size_t i = 0; i < env.props.size(); ++i)
            props.push_back(ofBlock(env.props[i].block,
                                    std::string(arenaPropLook(env.props[i].kind).name) + " " + std::to_string(i)));
        for (std::size_t i = 0; i < props.size(); ++i)
            for (std::size_t j = i + 1; j < props.size(); ++j)
                EXPECT_FALSE(overlap(props[i], props[j], 0)) << props[i].what << " and " << props[j].what;

        std::optional<Placement> spawn;
        for (int level = static_cast<int>(e) * 10; level < static_cast<int>(e) * 10 + 10; ++level) {
            const LevelDef& def = data.levels[static_cast<std::size_t>(level)];
            if (def.spawn)
                spawn = def.spawn; // levels without one start where the level before started
            ASSERT_TRUE(spawn) << "level " << level;
            std::vector<Footprint> play{vehicleAt(*spawn, vehicle, "the spawn")};
            for (const ObjectiveDef& o : def.objectives) {
                for (const EnemyDef& enemy : o.enemies)
                    play.push_back(vehicleAt(enemy.place, vehicle, "an enemy"));
                for (const BayDef& bay : o.bays)
                    play.push_back(vehicleAt(bay.place, bay.size, "a bay"));
                for (const PropDef& p : o.props)
                    play.push_back(ofBlock(p.block, "a level prop"));
            }
            for (const Footprint& p : props)
                for (const Footprint& q : play)
                    EXPECT_FALSE(overlap(p, q, margin)) << "level " << level << ": " << p.what << " overlaps " << q.what
                                                        << " at (" << q.centre.x << ", " << q.centre.y << ")";
        }
    }
}

TEST(ArenaProps, TheOverlapTestSeesTurnedRectanglesApartAndTogether) {
    const Footprint bar{{0, 0}, {0.5f, 5}, 0, "bar"};
    struct Case {
        Footprint other;
        bool overlaps;
    };
    const Case cases[] = {
        {{{2, 0}, {0.5f, 0.5f}, 0, "beside"}, false},
        {{{1.05f, 0}, {0.5f, 0.5f}, 0, "a hand's breadth beside"}, false},
        {{{0.8f, 4.9f}, {0.5f, 0.5f}, 0, "at its end"}, true},
        // A diamond off the bar's corner: their boxes along the world's axes meet, and only the
        // diamond's own axis parts them.
        {{{1.5f, 6}, {1, 1}, 45, "a diamond off its corner"}, false},
        {{{1.3f, 0}, {1, 1}, 45, "a diamond's point in it"}, true},
        {{{0, 0}, {6, 0.2f}, 90, "crossing it"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(overlap(bar, c.other, 0), c.overlaps) << c.other.what;
}

} // namespace
} // namespace wp::content
