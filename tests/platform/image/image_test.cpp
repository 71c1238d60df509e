// Picture decoding: a real PNG decodes to its size and pixels; anything else, and any picture
// above 4096x4096, is refused. PNG encoding reads back as the same pixels.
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

TEST(DecodeImage, RefusesPicturesAbove4096PixelsFromTheirHeader) {
    const auto bytes = [](const std::string& text) {
        return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    std::string error;
    // 71 bytes declaring 16000x16000: refused from the header alone, before 1 GB of pixels is made.
    EXPECT_EQ(decodeImage(bytes(test::pngDeclaring(16000, 16000)), &error), nullptr);
    EXPECT_EQ(error, "the picture is 16000x16000 pixels, above 4096x4096");

    const std::pair<int, int> sides[] = {{4097, 1}, {1, 4097}};
    for (const auto& [width, height] : sides) {
        const std::vector<std::uint8_t> png = encodePng(Texture{width, height, std::vector<std::uint8_t>(width * height * 4)});
        EXPECT_EQ(decodeImage(png, &error), nullptr) << width << "x" << height;
        EXPECT_NE(error.find("above 4096x4096"), std::string::npos) << error;
    }
    const auto widest = decodeImage(encodePng(Texture{4096, 1, std::vector<std::uint8_t>(4096 * 4, 7)}));
    ASSERT_NE(widest, nullptr);
    EXPECT_EQ(widest->width, 4096);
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
