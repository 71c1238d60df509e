// UTF-8 checks for the game's texts.
#pragma once

#include <string_view>

namespace wp {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
[[nodiscard]] bool isUtf8(std::string_view text);

} // namespace wp
