// PNG decoding within the picture limits. Internal to platform/image.
#pragma once

#include "platform/image.h"

namespace wp::image {

[[nodiscard]] bool isPng(std::span<const std::uint8_t> bytes);
// The picture, or null with the reason in `error`.
[[nodiscard]] std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> bytes, std::string& error);

} // namespace wp::image
