// The cryptographic random generator fills the whole span and does not repeat itself.
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>

namespace wp::crypto {
namespace {

TEST(RandomBytes, FillsEveryPositionWithFreshBytes) {
    std::vector<std::uint8_t> bytes(16384, 0);
    randomBytes(bytes);
    std::bitset<256> seen;
    for (const std::uint8_t b : bytes)
        seen.set(b);
    EXPECT_TRUE(seen.all()); // a value missing from 16 KiB of random bytes: about e^-64
    EXPECT_FALSE(std::all_of(bytes.end() - 64, bytes.end(), [](std::uint8_t b) { return b == 0; }));

    std::array<std::uint8_t, 32> first{};
    std::array<std::uint8_t, 32> second{};
    randomBytes(first);
    randomBytes(second);
    EXPECT_NE(first, second);
}

} // namespace
} // namespace wp::crypto
