// Picture decoding: a real PNG decodes to its size and pixels; anything else is refused. PNG
// encoding reads back as the same pixels.
#include "platform/image.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <array>

namespace wp {
namespace {

using test::twoPixelPng;

TEST(DecodeImage, PngGivesItsSizeAndPixels) {
    auto texture = decodeImage(twoPixelPng());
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
    EXPECT_EQ(decodeImage(twoPixelPng().first(40), &error), nullptr); // cut short
}

TEST(EncodePng, ReadsBackAsTheSamePixels) {
    Texture picture{3, 2, {}};
    for (int i = 0; i < 3 * 2 * 4; ++i)
        picture.rgba.push_back(static_cast<std::uint8_t>(i * 10));
    auto back = decodeImage(encodePng(picture));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, picture.rgba);
}

TEST(EncodePng, GivesNothingForPixelsThatDoNotMatchTheSize) {
    EXPECT_TRUE(encodePng(Texture{4, 4, std::vector<std::uint8_t>(10)}).empty());
    EXPECT_TRUE(encodePng(Texture{}).empty());
}

} // namespace
} // namespace wp
