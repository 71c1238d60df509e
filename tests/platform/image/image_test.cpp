// Picture decoding: a real PNG decodes to its size and pixels; anything else is refused.
#include "platform/image.h"

#include <gtest/gtest.h>

#include <array>

namespace wp {
namespace {

// A 2x1 PNG: one red pixel, one half-transparent blue pixel (RGBA).
constexpr std::array<std::uint8_t, 71> twoPixelPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03,
    0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(DecodeImage, PngGivesItsSizeAndPixels) {
    auto texture = decodeImage(twoPixelPng);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->height, 1);
    ASSERT_EQ(texture->rgba.size(), 8u);
    EXPECT_EQ((std::array<int, 4>{texture->rgba[0], texture->rgba[1], texture->rgba[2], texture->rgba[3]}),
              (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(texture->rgba[6], 255);
    EXPECT_EQ(texture->rgba[7], 128);
}

TEST(DecodeImage, RefusesWhatIsNotAPicture) {
    std::string error;
    const std::array<std::uint8_t, 4> text = {'<', 'x', 'm', 'l'};
    EXPECT_EQ(decodeImage(text, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(decodeImage({}, &error), nullptr);
    EXPECT_EQ(decodeImage(std::span(twoPixelPng).first(40), &error), nullptr); // cut short
}

} // namespace
} // namespace wp
