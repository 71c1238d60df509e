// Small pictures for tests: a 2x1 PNG (one red pixel, one half-transparent blue pixel, RGBA), and
// the same small file with a header that declares a huge picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace wp::test {

// The PNG file's bytes.
[[nodiscard]] std::span<const std::uint8_t> twoPixelPng();
// The same bytes as a string (a web body or a file's content).
[[nodiscard]] const std::string& twoPixelPngText();

// The 2x1 PNG's bytes with its header declaring `width` x `height` pixels (a 71-byte file that
// claims, say, 16000x16000: only a reader that trusts the header allocates for it).
[[nodiscard]] std::string pngDeclaring(std::uint32_t width, std::uint32_t height);

} // namespace wp::test
