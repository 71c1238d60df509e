// Base64: the standard's vectors, white space, every byte value and malformed texts.
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <numeric>

namespace wp::crypto {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) {
    const auto span = bytesOf(text);
    return {span.begin(), span.end()};
}

TEST(Base64, StandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(base64Encode(bytesOf(plain)), encoded);
        const auto decoded = base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(*decoded, bytes(plain)) << encoded;
    }
}

TEST(Base64, EveryByteValueRoundTripsOnOneLine) {
    std::vector<std::uint8_t> all(256 * 3 + 1);
    std::iota(all.begin(), all.end(), 0);
    const std::string text = base64Encode(all);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(text.size(), (all.size() + 2) / 3 * 4);
    EXPECT_EQ(base64Decode(text), all);
}

TEST(Base64, SkipsWhiteSpaceAnywhere) {
    for (const char* text : {"Zm9v\r\nYmFy", " Zm9vYmFy\n", "Zm 9v\tYm Fy", "Zm9vYmFy\r\n\r\n", "Zm9vYg=\n="}) {
        const auto decoded = base64Decode(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()).substr(0, 4), "foob") << text;
    }
    EXPECT_EQ(base64Decode(" \r\n\t"), std::vector<std::uint8_t>{});
}

TEST(Base64, RejectsMalformedText) {
    const char* malformed[] = {
        "Zm9",      // not a multiple of 4
        "Zm9vY",    // one character too many
        "Zm9v!mFy", // outside the alphabet
        "Zm9v-mFy", // URL-safe alphabet is not the standard one
        "Zm9v_mFy",
        "Zg=a", // character after padding
        "Z===", // too much padding
        "====",
        "Zg==Zm9v", // padding in the middle
        "Zm=v",
        "Zm9v\vYmFy", // vertical tab is not skipped
    };
    for (const char* text : malformed)
        EXPECT_FALSE(base64Decode(text)) << text;
    EXPECT_FALSE(base64Decode(std::string_view("Zm9v\0YmFy", 9))); // NUL inside
    EXPECT_FALSE(base64Decode("Zm9v\xc3\xa9YmFy"));                // a non-ASCII letter
}

} // namespace
} // namespace wp::crypto
