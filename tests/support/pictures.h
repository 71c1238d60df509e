// Small pictures for tests: a 2x1 PNG (one red pixel, one half-transparent blue pixel, RGBA).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace wp::test {

// The PNG file's bytes.
[[nodiscard]] std::span<const std::uint8_t> twoPixelPng();
// The same bytes as a string (a web body or a file's content).
[[nodiscard]] const std::string& twoPixelPngText();

} // namespace wp::test
