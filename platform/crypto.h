// Cryptographic primitives for the encrypted configuration documents: Base64, PBKDF2-HMAC-SHA1,
// a cryptographic random generator (all from OpenSSL) and our Rijndael with a 256-bit block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wp::crypto {

// The bytes of a text as it is stored (UTF-8 for the game's texts), without a copy.
[[nodiscard]] inline std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Standard Base64 (RFC 4648 alphabet, "=" padding), one line without breaks.
[[nodiscard]] std::string base64Encode(std::span<const std::uint8_t> bytes);

// Decodes standard Base64. Spaces, tabs, CR and LF anywhere are skipped; any other character
// outside the alphabet, a length (without white space) that is not a multiple of 4, or "="
// anywhere but the last one or two places gives nullopt.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

// PBKDF2 (RFC 2898) with HMAC-SHA1: outputLength bytes derived from password and salt.
// iterations must be at least 1 (the configuration documents use 1000). Throws
// std::runtime_error only when the library itself fails.
[[nodiscard]] std::vector<std::uint8_t> pbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                                       std::span<const std::uint8_t> salt, int iterations,
                                                       std::size_t outputLength);

// Fills out from the operating system's cryptographic random generator. Throws
// std::runtime_error when the generator fails.
void randomBytes(std::span<std::uint8_t> out);

// Rijndael with a 256-bit block and a 256-bit key (14 rounds). Not AES: AES fixes the block
// at 128 bits. Blocks are byte strings; in and out may be the same block.
class Rijndael256 {
public:
    static constexpr std::size_t blockSize = 32; // bytes
    static constexpr std::size_t keySize = 32;   // bytes
    static constexpr int rounds = 14;

    explicit Rijndael256(std::span<const std::uint8_t, keySize> key);

    void encryptBlock(std::span<const std::uint8_t, blockSize> in, std::span<std::uint8_t, blockSize> out) const;
    void decryptBlock(std::span<const std::uint8_t, blockSize> in, std::span<std::uint8_t, blockSize> out) const;

private:
    using RoundKeys = std::array<std::uint32_t, std::size_t{8} * (rounds + 1)>;
    RoundKeys encryptKeys_{};
    RoundKeys decryptKeys_{}; // for the equivalent inverse cipher, in the order they are used
};

// Encrypts plain in CBC mode after PKCS#7 padding: the result is the next multiple of 32 bytes
// above plain's size (a whole block of padding when plain is already a multiple).
[[nodiscard]] std::vector<std::uint8_t> cbcEncrypt(const Rijndael256& cipher,
                                                   std::span<const std::uint8_t, Rijndael256::blockSize> iv,
                                                   std::span<const std::uint8_t> plain);

enum class CbcStatus {
    ok,
    noBlock,      // the ciphertext is empty; padding always fills at least one block
    partialBlock, // the ciphertext is not a whole number of blocks
    badPadding,   // the last block does not end in valid PKCS#7 padding (wrong key or corrupt)
};

struct CbcDecrypted {
    CbcStatus status = CbcStatus::ok;
    std::vector<std::uint8_t> plain; // without padding; empty unless status is ok
};

// Decrypts cipherText in CBC mode and removes the PKCS#7 padding.
[[nodiscard]] CbcDecrypted cbcDecrypt(const Rijndael256& cipher,
                                      std::span<const std::uint8_t, Rijndael256::blockSize> iv,
                                      std::span<const std::uint8_t> cipherText);

} // namespace wp::crypto
