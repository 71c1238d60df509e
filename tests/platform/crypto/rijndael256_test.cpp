// Rijndael256 block transforms: the published known-answer vector and inverse round trips.
#include "platform/crypto.h"

#include "tests/platform/crypto/crypto_test_util.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace wp::crypto {
namespace {

using test::fromHex;
using test::toHex;

using Block = std::array<std::uint8_t, Rijndael256::blockSize>;

// Checks the 32-byte block cipher first against a fixed key, plaintext and ciphertext, then
// against itself. The fixed vector is needed because a round trip alone would also pass for a
// wrong transform that is undone consistently. blockOf converts decoded hex to the array type the
// cipher calls use; its input may hold at most 32 bytes, and a shorter one leaves zeros at the
// end.
Block blockOf(const std::vector<std::uint8_t>& bytes) {
    Block block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

// Rijndael reference vector for a 256-bit key and a 256-bit block.
const auto kaKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe");
const auto kaPlain = fromHex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
const auto kaCipher = fromHex("a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a");

TEST(Rijndael256, KnownAnswerVector) {
    // A vector's length is known only at run time, so the fixed-size key span is built explicitly
    // from pointer and count.
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(kaKey.data(), 32));
    const Block plain = blockOf(kaPlain);
    Block out{};
    cipher.encryptBlock(plain, out);
    EXPECT_EQ(toHex({out.begin(), out.end()}), toHex(kaCipher));

    Block back{};
    cipher.decryptBlock(out, back);
    EXPECT_EQ(toHex({back.begin(), back.end()}), toHex(kaPlain));
}

TEST(Rijndael256, WorksInPlace) {
    const Rijndael256 cipher(std::span<const std::uint8_t, 32>(kaKey.data(), 32));
    Block block = blockOf(kaPlain);
    // Fails if the cipher overwrites input bytes that it still has to read; encryptRaw in the CBC
    // tests relies on this too.
    cipher.encryptBlock(block, block);
    EXPECT_EQ(toHex({block.begin(), block.end()}), toHex(kaCipher));
    cipher.decryptBlock(block, block);
    EXPECT_EQ(toHex({block.begin(), block.end()}), toHex(kaPlain));
}

TEST(Rijndael256, DecryptInvertsEncryptForRandomKeysAndBlocks) {
    // The constant seed repeats the same 200 trials on every run, so a failing trial number can be
    // reproduced.
    std::mt19937 random(7);
    // Draws int because the standard does not allow byte-sized types for this distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int trial = 0; trial < 200; ++trial) {
        Block key{};
        Block plain{};
        for (auto& b : key)
            b = static_cast<std::uint8_t>(byte(random));
        for (auto& b : plain)
            b = static_cast<std::uint8_t>(byte(random));
        const Rijndael256 cipher(key);
        Block encrypted{};
        Block decrypted{};
        cipher.encryptBlock(plain, encrypted);
        cipher.decryptBlock(encrypted, decrypted);
        // A cipher that merely copied its input would pass the round trip below; this check rules
        // that out.
        ASSERT_NE(encrypted, plain) << "trial " << trial;
        ASSERT_EQ(decrypted, plain) << "trial " << trial;
    }
}

TEST(Rijndael256, OneKeyBitChangesTheWholeBlock) {
    Block key = blockOf(kaKey);
    const Block plain = blockOf(kaPlain);
    Block first{};
    Block second{};
    Rijndael256(key).encryptBlock(plain, first);
    // Flips the lowest bit of the last key byte, turning fe into ff.
    key[31] ^= 1;
    Rijndael256(key).encryptBlock(plain, second);
    int sameBytes = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        sameBytes += first[i] == second[i];
    EXPECT_LT(sameBytes, 6); // about 32/256 expected by chance
}

} // namespace
} // namespace wp::crypto
