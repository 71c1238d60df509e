// Picture decoding: a real PNG or JPEG decodes to its size and pixels; anything else, any picture
// above 4096x4096, and image data that inflates past its declared size are refused, and no
// picture takes more than 4 x width x height + 1 MiB while it decodes. PNG encoding reads back as
// the same pixels.
#include "platform/image.h"
#include "tests/support/in_child.h"
#include "tests/support/picture_bombs.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
        const std::vector<std::uint8_t> png =
            encodePng(Texture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)});
        EXPECT_EQ(decodeImage(png, &error), nullptr) << width << "x" << height;
        EXPECT_NE(error.find("above 4096x4096"), std::string::npos) << error;
    }
    const auto widest = decodeImage(encodePng(Texture{4096, 1, std::vector<std::uint8_t>(std::size_t{4096} * 4, 7)}));
    ASSERT_NE(widest, nullptr);
    EXPECT_EQ(widest->width, 4096);
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr std::uint64_t gib = std::uint64_t{1} << 30;

// PNG files of a declared size whose image data inflates to the given number of bytes.
struct Inflation {
    const char* name;
    std::uint32_t width, height;
    std::uint64_t inflated;
};

const Inflation bombs[] = {
    {"OnePixelInflatingTo2GiB", 1, 1, 2 * gib},
    {"LargestPictureInflatingTo2GiB", 4096, 4096, 2 * gib},
    {"OneByteTooMany", 64, 64, test::pngImageDataBytes(64, 64) + 1},
};

TEST(DecodeImage, RefusesImageDataThatInflatesPastItsDeclaredSize) {
    for (const Inflation& bomb : bombs) {
        const std::string png = test::pngInflatingTo(bomb.width, bomb.height, bomb.inflated);
        std::string error;
        EXPECT_EQ(decodeImage(bytesOf(png), &error), nullptr) << bomb.name;
        EXPECT_EQ(error, "the image data inflates past the " +
                             std::to_string(test::pngImageDataBytes(bomb.width, bomb.height)) +
                             " bytes that its declared " + std::to_string(bomb.width) + "x" +
                             std::to_string(bomb.height) + " picture needs")
            << bomb.name;
    }
    // The same files with exactly the data their size needs are pictures.
    const auto exact = decodeImage(bytesOf(test::pngInflatingTo(64, 64, test::pngImageDataBytes(64, 64))));
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->width, 64);
    EXPECT_EQ(exact->rgba, std::vector<std::uint8_t>(std::size_t{64} * 64 * 4, 0));
    std::string error;
    EXPECT_EQ(decodeImage(bytesOf(test::pngInflatingTo(64, 64, test::pngImageDataBytes(64, 64) - 1)), &error), nullptr);
    EXPECT_NE(error.find("cannot be decoded"), std::string::npos) << "too little data: " << error;
}

TEST(DecodeImage, JpegGivesItsSizeAndPixels) {
    const auto texture = decodeImage(bytesOf(test::jpegOf(64, 32, false)));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 64);
    EXPECT_EQ(texture->height, 32);
    ASSERT_EQ(texture->rgba.size(), 64u * 32 * 4);
    EXPECT_NEAR(texture->rgba[(std::size_t{16} * 64 + 63) * 4], 251, 6) << "red grows to the right";
    EXPECT_NEAR(texture->rgba[(16 * 64) * 4 + 2], 128, 6);
    EXPECT_EQ(texture->rgba[3], 255);
    const auto progressive = decodeImage(bytesOf(test::jpegOf(64, 32, true)));
    ASSERT_NE(progressive, nullptr);
    EXPECT_EQ(progressive->height, 32);

    std::string error;
    EXPECT_EQ(decodeImage(bytesOf(test::jpegOf(4097, 8, false)), &error), nullptr);
    EXPECT_EQ(error, "the picture is 4097x8 pixels, above 4096x4096");
    EXPECT_EQ(decodeImage(bytesOf(test::jpegOf(64, 32, false).substr(0, 200)), &error), nullptr);
    EXPECT_NE(error.find("cannot be decoded"), std::string::npos) << error;
}

TEST(DecodeImage, RefusesAJpegWhoseWholePictureBuffersNeedMoreThan1MiB) {
    // A progressive file keeps every coefficient of the picture while it reads its scans: about
    // 6 MiB here, on top of the pixels.
    std::string error;
    EXPECT_EQ(decodeImage(bytesOf(test::jpegOf(1024, 1024, true)), &error), nullptr);
    EXPECT_NE(error.find("cannot be decoded"), std::string::npos) << error;
    EXPECT_NE(decodeImage(bytesOf(test::jpegOf(1024, 1024, false))), nullptr) << "a baseline file streams";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitizer = false;
#endif

// The address space this process has mapped, in bytes.
std::uint64_t mappedBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmSize:"))
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Decodes `bytes` in a child process whose address space may grow by no more than
// 4 x width x height + 1 MiB of the declared size; returns "decoded", the refusal's reason, or
// how the child ended.
std::string decodeWithinMemoryBound(const std::string& bytes, std::uint64_t width, std::uint64_t height) {
    return test::inChild([&] {
        const std::uint64_t limit = mappedBytes() + 4 * width * height + (1u << 20);
        const rlimit bound{limit, limit};
        std::string report = "setrlimit failed";
        if (::setrlimit(RLIMIT_AS, &bound) == 0) {
            std::string error;
            report = decodeImage(bytesOf(bytes), &error) ? "decoded" : error;
        }
        return report;
    });
}

TEST(DecodeImage, NoPictureTakesMoreThanFourBytesAPixelAnd1MiB) {
    if (addressSanitizer)
        GTEST_SKIP() << "the address sanitizer maps terabytes of shadow memory";
    const std::uint64_t largest = test::pngImageDataBytes(4096, 4096);
    const struct {
        const char* name;
        std::string bytes;
        std::uint32_t width, height;
        const char* outcome; // the start of what the decode reports
    } cases[] = {
        {"1x1 inflating to 2 GiB", test::pngInflatingTo(1, 1, 2 * gib), 1, 1, "the image data inflates past"},
        {"4096x4096 inflating to 2 GiB", test::pngInflatingTo(4096, 4096, 2 * gib), 4096, 4096,
         "the image data inflates past"},
        {"4096x4096 PNG", test::pngInflatingTo(4096, 4096, largest), 4096, 4096, "decoded"},
        {"2048x2048 baseline JPEG", test::jpegOf(2048, 2048, false), 2048, 2048, "decoded"},
        {"2048x2048 progressive JPEG", test::jpegOf(2048, 2048, true), 2048, 2048, "the JPEG file cannot be decoded"},
    };
    for (const auto& c : cases) {
        const std::string report = decodeWithinMemoryBound(c.bytes, c.width, c.height);
        EXPECT_TRUE(report.starts_with(c.outcome)) << c.name << ": " << report;
    }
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
