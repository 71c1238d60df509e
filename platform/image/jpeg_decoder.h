// JPEG decoding within the picture limits. Internal to platform/image.
#pragma once

#include "platform/image.h"

namespace wp::image {

[[nodiscard]] bool isJpeg(std::span<const std::uint8_t> bytes);
// The picture, or null with the reason in `error`.
[[nodiscard]] std::shared_ptr<Texture> decodeJpeg(std::span<const std::uint8_t> bytes, std::string& error);

} // namespace wp::image
