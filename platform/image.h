// Pictures: a texture decoded from PNG or JPEG bytes, as 8-bit RGBA pixels, and PNG encoding.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace wp {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, rows top to bottom
};

// Widest and tallest picture decoded, in pixels.
inline constexpr int maxPictureSide = 4096;

// The decoded picture, or null (with the reason in `error` when given) for bytes that are not a
// PNG or JPEG picture, or that declare a picture wider or taller than maxPictureSide (refused
// from the header, before any pixel is decoded).
[[nodiscard]] std::shared_ptr<Texture> decodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// The picture as PNG bytes (empty for a texture whose pixels do not match its size).
[[nodiscard]] std::vector<std::uint8_t> encodePng(const Texture& picture);

} // namespace wp
