// The kinds of arena props: their names in environments.json, the size and colour a prop takes
// when its entry gives none, and the boxes it collides with.
#pragma once

#include "content/levels/game_data.h"

#include <optional>
#include <string_view>
#include <vector>

namespace wp::content {

struct ArenaPropLook {
    ArenaProp::Kind kind;
    std::string_view name; // as written in the data
    Vec3 size;             // width, height, length in metres
    Color color;
};

// Every kind, in the order of ArenaProp::Kind.
[[nodiscard]] const std::vector<ArenaPropLook>& arenaPropKinds();
[[nodiscard]] const ArenaPropLook& arenaPropLook(ArenaProp::Kind kind);
[[nodiscard]] std::optional<ArenaProp::Kind> arenaPropKind(std::string_view name);

// The solid boxes of a prop in the arena's space: the whole box it stands in, except a crane,
// which stands on the two sill beams under its legs and leaves the lane between them free.
[[nodiscard]] std::vector<Block> arenaPropColliders(const ArenaProp& prop);

// Thickness of a crane's legs and sill beams, and the sills' height, metres.
inline constexpr float craneLeg = 0.8f;
inline constexpr float craneSill = 1.2f;

} // namespace wp::content
