// The table of arena prop kinds and the boxes each kind collides with.
#include "content/levels/arena_props.h"

#include <algorithm>
#include <cmath>

namespace wp::content {

// Answers questions about prop kinds from one static table, in both directions: a kind's
// enumerator is the index of its row, and a name is found by a linear search. Colliders are worked
// out from the prop's own block instead, so the sizes and colours in the table never change what a
// placed prop collides with.
const std::vector<ArenaPropLook>& arenaPropKinds() {
    using K = ArenaProp::Kind;
    // Keep the rows in enumerator order: arenaPropLook indexes by the enumerator's value, so
    // crane, value 3, must be the fourth row.
    static const std::vector<ArenaPropLook> kinds{
        {K::container, "container", {2.5f, 2.6f, 6}, {0.75f, 0.25f, 0.2f, 1}},
        {K::crate, "crate", {1.4f, 1.4f, 1.4f}, {0.66f, 0.5f, 0.32f, 1}},
        {K::bollard, "bollard", {0.5f, 0.9f, 0.5f}, {0.2f, 0.21f, 0.23f, 1}},
        {K::crane, "crane", {10, 14, 8}, {0.92f, 0.68f, 0.12f, 1}},
        {K::boulder, "boulder", {4, 2.5f, 4}, {0.68f, 0.6f, 0.5f, 1}},
        {K::rockWall, "rockWall", {3, 3, 16}, {0.6f, 0.5f, 0.4f, 1}},
        {K::iceBlock, "iceBlock", {3, 2, 3}, {0.66f, 0.84f, 0.95f, 1}},
        {K::snowBank, "snowBank", {3, 1.2f, 10}, {0.93f, 0.95f, 0.98f, 1}},
        {K::railing, "railing", {0.3f, 1.1f, 10}, {0.3f, 0.4f, 0.5f, 1}},
    };
    return kinds;
}

const ArenaPropLook& arenaPropLook(ArenaProp::Kind kind) { return arenaPropKinds()[static_cast<std::size_t>(kind)]; }

std::optional<ArenaProp::Kind> arenaPropKind(std::string_view name) {
    const auto& kinds = arenaPropKinds();
    const auto it = std::find_if(kinds.begin(), kinds.end(), [&](const ArenaPropLook& k) { return k.name == name; });
    if (it == kinds.end())
        return std::nullopt;
    return it->kind;
}

std::vector<Block> arenaPropColliders(const ArenaProp& prop) {
    const Block& b = prop.block;
    if (prop.kind != ArenaProp::Kind::crane)
        return {b};
    // The sills run along the footprint's two long sides, turned with it.
    const float yaw = b.yaw * degToRad;
    // Half a leg inwards keeps each sill's outer face flush with the footprint: a 10 m wide crane
    // gives 5 - 0.4 = 4.6, leaving 8.4 m between the sills.
    const float dx = b.size.x / 2 - craneLeg / 2;
    std::vector<Block> sills;
    // Turns the offset (x, 0) about +y: at yaw 90 an x of 4.6 lands at z = -4.6. The centre height
    // of half a sill rests it on y = 0.
    for (const float x : {-dx, dx})
        sills.push_back({{b.center.x + x * std::cos(yaw), craneSill / 2, b.center.z - x * std::sin(yaw)},
                         {craneLeg, craneSill, b.size.z},
                         b.yaw,
                         b.color});
    return sills;
}

} // namespace wp::content
