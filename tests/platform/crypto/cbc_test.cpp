// CBC mode with PKCS#7 padding: a fixed vector, padding lengths and every decryption error.
#include "platform/crypto.h"

#include "tests/platform/crypto/crypto_test_util.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace wp::crypto {
namespace {

using test::fromHex;
using test::toHex;

using Block = std::array<std::uint8_t, Rijndael256::blockSize>;

// The tests drive cbcEncrypt and cbcDecrypt with one fixed key and IV, so each result is
// reproducible. Ordinary ciphertexts come from cbcEncrypt, which adds its own padding. To present
// chosen padding bytes to cbcDecrypt, encryptRaw instead does the chaining by hand on top of the
// bare block cipher. Decryption is judged by its status together with the plaintext it returns,
// which is expected to be empty on failure.
class CbcTest : public ::testing::Test {
protected:
    // key_ is declared ahead of cipher_ and is therefore initialized first; with the two
    // declarations swapped, the cipher would be built from a key not yet set.
    CbcTest() : cipher_(key_) {}

    // CBC without padding, so a test can choose the last block's bytes itself.
    std::vector<std::uint8_t> encryptRaw(std::vector<std::uint8_t> blocks) const {
        // Holds what is mixed into the next block: the IV for the first one, afterwards the
        // ciphertext just produced.
        Block previous = iv_;
        // The size has to be a multiple of 32, because each pass handles a full 32-byte span.
        for (std::size_t offset = 0; offset < blocks.size(); offset += 32) {
            const std::span<std::uint8_t, 32> block(blocks.data() + offset, 32);
            for (std::size_t i = 0; i < 32; ++i)
                block[i] ^= previous[i];
            // Encrypts in place, so the cipher must accept the same buffer as input and output.
            cipher_.encryptBlock(block, block);
            std::copy(block.begin(), block.end(), previous.begin());
        }
        // The parameter was taken by value, so the caller still has its plaintext to compare with
        // the decrypted bytes.
        return blocks;
    }

    // Gives 32 consecutive byte values: 0x00 yields 00 to 1f, and 0xa0 yields a0 to bf.
    static Block sequence(std::uint8_t first) {
        Block b{};
        std::iota(b.begin(), b.end(), first);
        return b;
    }

    Block key_ = sequence(0x00);
    Block iv_ = sequence(0xa0);
    Rijndael256 cipher_;
};

// Computed with an independent Rijndael implementation (libmcrypt's rijndael-256, CBC).
TEST_F(CbcTest, MatchesIndependentVector) {
    // Two whole blocks of input give 96 bytes of ciphertext, because a full block of padding
    // follows even when the data already ends on a block boundary.
    std::vector<std::uint8_t> plain(64);
    std::iota(plain.begin(), plain.end(), 0);
    const std::string expected = "2d03de3a8b6ba4130b90ba3d70c60d5e1f1a2cd1bfb3947ac7ec396ec8f25bbb"
                                 "9149cb5adec5f676e5f47574ede37d7ab09280b1411ae1fa496f6c4ffe16b366"
                                 "aa64e2387d5258bb62c3f54a30744b352fd0f7d43e3044b9e45b4e8ddd3ac4c1";
    EXPECT_EQ(toHex(cbcEncrypt(cipher_, iv_, plain)), expected);

    const CbcDecrypted back = cbcDecrypt(cipher_, iv_, fromHex(expected));
    ASSERT_EQ(back.status, CbcStatus::ok);
    EXPECT_EQ(back.plain, plain);
}

TEST_F(CbcTest, PadsToTheNextWholeBlockAndRoundTrips) {
    // Sizes 0 to 100 pass both sides of the block boundaries at 32, 64 and 96.
    for (std::size_t size = 0; size <= 100; ++size) {
        std::vector<std::uint8_t> plain(size);
        std::iota(plain.begin(), plain.end(), static_cast<std::uint8_t>(size));
        const std::vector<std::uint8_t> encrypted = cbcEncrypt(cipher_, iv_, plain);
        // The division rounds down and the added one is the block that holds the padding: 0 and 31
        // bytes give 32, while 32 bytes give 64.
        ASSERT_EQ(encrypted.size(), (size / 32 + 1) * 32) << "size " << size;
        const CbcDecrypted back = cbcDecrypt(cipher_, iv_, encrypted);
        ASSERT_EQ(back.status, CbcStatus::ok) << "size " << size;
        ASSERT_EQ(back.plain, plain) << "size " << size;
    }
}

TEST_F(CbcTest, ChainsBlocksThroughTheIv) {
    const std::vector<std::uint8_t> plain(64, 'x'); // two equal plaintext blocks
    const std::vector<std::uint8_t> encrypted = cbcEncrypt(cipher_, iv_, plain);
    // Encrypted independently, equal plaintext blocks would give equal ciphertext blocks; chaining
    // makes them differ.
    EXPECT_FALSE(std::equal(encrypted.begin(), encrypted.begin() + 32, encrypted.begin() + 32));
    Block otherIv = iv_;
    otherIv[0] ^= 1;
    EXPECT_NE(cbcEncrypt(cipher_, otherIv, plain), encrypted);
}

TEST_F(CbcTest, RejectsCiphertextThatIsNotWholeBlocks) {
    // 40 bytes are padded to 64, enough to cut out the longest prefix tried below, 63 bytes.
    const std::vector<std::uint8_t> valid = cbcEncrypt(cipher_, iv_, std::vector<std::uint8_t>(40, 'a'));
    struct Case {
        std::size_t size;
        CbcStatus status;
    };
    for (const Case c :
         {Case{0, CbcStatus::noBlock}, Case{1, CbcStatus::partialBlock}, Case{31, CbcStatus::partialBlock},
          Case{33, CbcStatus::partialBlock}, Case{63, CbcStatus::partialBlock}}) {
        const CbcDecrypted result = cbcDecrypt(cipher_, iv_, std::span(valid).first(c.size));
        EXPECT_EQ(result.status, c.status) << "size " << c.size;
        EXPECT_TRUE(result.plain.empty());
    }
}

TEST_F(CbcTest, ChecksEveryPaddingByte) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> lastBlock;
        CbcStatus status;
        std::size_t plainSize;
    };
    // Fills a block with one value, then overwrites single positions; block('a', {{31, 1}}) is 31
    // letters followed by one padding byte.
    auto block = [](std::uint8_t fill, std::initializer_list<std::pair<std::size_t, std::uint8_t>> set) {
        std::vector<std::uint8_t> b(32, fill);
        for (const auto& [at, value] : set)
            b[at] = value;
        return b;
    };
    // An accepted case expects 64 minus the padding length: 1 leaves 63 bytes, 3 leaves 61 and 32
    // leaves just the first block.
    const std::vector<Case> cases = {
        {"one padding byte", block('a', {{31, 1}}), CbcStatus::ok, 63},
        {"a whole block of padding", block(32, {}), CbcStatus::ok, 32},
        {"three padding bytes", block('a', {{29, 3}, {30, 3}, {31, 3}}), CbcStatus::ok, 61},
        {"zero padding length", block('a', {{31, 0}}), CbcStatus::badPadding, 0},
        {"padding longer than a block", block(33, {}), CbcStatus::badPadding, 0},
        {"padding byte 255", block('a', {{31, 255}}), CbcStatus::badPadding, 0},
        {"inner padding byte differs", block('a', {{29, 3}, {30, 2}, {31, 3}}), CbcStatus::badPadding, 0},
        {"first of 32 padding bytes differs", block(32, {{0, 31}}), CbcStatus::badPadding, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> blocks(64, 'p');
        std::copy(c.lastBlock.begin(), c.lastBlock.end(), blocks.begin() + 32);
        const CbcDecrypted result = cbcDecrypt(cipher_, iv_, encryptRaw(blocks));
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.plain.size(), c.plainSize) << c.name;
        if (c.status == CbcStatus::ok) {
            // Compares only as many bytes as came back, so the size check above is what catches a
            // result that is too short.
            EXPECT_TRUE(std::equal(result.plain.begin(), result.plain.end(), blocks.begin())) << c.name;
        }
    }
}

TEST_F(CbcTest, WrongKeyFailsThePaddingCheck) {
    const std::vector<std::uint8_t> encrypted = cbcEncrypt(cipher_, iv_, std::vector<std::uint8_t>(100, 'z'));
    int failures = 0;
    // Each wrong key differs from the real one in a single bit. Key, IV and text are fixed, so the
    // count is the same on every run, and the bound tolerates two keys that happen to leave valid
    // padding.
    for (int k = 0; k < 32; ++k) {
        Block otherKey = key_;
        otherKey[k] ^= 0x80;
        failures += cbcDecrypt(Rijndael256(otherKey), iv_, encrypted).status == CbcStatus::badPadding;
    }
    // A wrong key leaves valid padding about once in 256 tries.
    EXPECT_GE(failures, 30);
}

} // namespace
} // namespace wp::crypto
