// The cipher of the configuration documents: Base64 of salt, IV and Rijndael-256 CBC ciphertext,
// keyed by PBKDF2-HMAC-SHA1 from a passphrase.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wp {

// A document that cannot be decrypted (or a text that cannot be encrypted); what() says why.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stateless but for the last derived key, which is kept. Document layout before Base64: 32 bytes
// salt, 32 bytes IV, then the ciphertext (Rijndael with 256-bit block and key, CBC, PKCS#7
// padding). The plain text is UTF-8.
class StringCipher {
public:
    static constexpr int Keysize = 256;               // bits; salt, IV and key are Keysize / 8 bytes
    static constexpr int DerivationIterations = 1000; // PBKDF2 rounds

    // Plain text of an encrypted document. White space inside the Base64 text is skipped.
    // Throws CipherError when the text is not Base64, too short for salt and IV, not whole
    // blocks, badly padded (usually a wrong passphrase) or does not decrypt to UTF-8.
    [[nodiscard]] static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);

    // Encrypted document (one Base64 line) of plainText with a fresh salt and IV, so two
    // encryptions of one text differ. Throws CipherError when plainText is not UTF-8.
    [[nodiscard]] static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);

    // 32 bytes from the cryptographic random generator.
    [[nodiscard]] static std::array<std::uint8_t, Keysize / 8> Generate256BitsOfRandomEntropy();
};

} // namespace wp
