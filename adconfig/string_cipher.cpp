// StringCipher over the platform's Base64, PBKDF2, random bytes and Rijndael-256 CBC.
#include "adconfig/string_cipher.h"

#include "platform/crypto.h"
#include "platform/utf8.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wp {
namespace {

constexpr std::size_t fieldSize = StringCipher::Keysize / 8;
static_assert(fieldSize == crypto::Rijndael256::keySize && fieldSize == crypto::Rijndael256::blockSize);

bool isUtf8Bytes(std::span<const std::uint8_t> bytes) {
    return wp::isUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// The derivation is by far the dearest step of reading a document, and the game reads the same
// document (so the same salt) at every start: the last key is kept.
std::vector<std::uint8_t> deriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt) {
    static std::mutex lastMutex;
    static std::string lastPassPhrase;
    static std::vector<std::uint8_t> lastSalt, lastKey;
    const std::lock_guard lock(lastMutex);
    if (lastKey.empty() || passPhrase != lastPassPhrase ||
        !std::equal(salt.begin(), salt.end(), lastSalt.begin(), lastSalt.end())) {
        lastKey =
            crypto::pbkdf2HmacSha1(crypto::bytesOf(passPhrase), salt, StringCipher::DerivationIterations, fieldSize);
        lastPassPhrase = passPhrase;
        lastSalt.assign(salt.begin(), salt.end());
    }
    return lastKey;
}

crypto::Rijndael256 makeCipher(const std::vector<std::uint8_t>& key) {
    return crypto::Rijndael256(std::span<const std::uint8_t, fieldSize>(key.data(), fieldSize));
}

std::string decryptDocument(std::string_view cipherText, std::string_view passPhrase) {
    const std::optional<std::vector<std::uint8_t>> decoded = crypto::base64Decode(cipherText);
    if (!decoded)
        throw CipherError("encrypted document is not valid Base64");
    const std::vector<std::uint8_t>& bytes = *decoded;
    if (bytes.size() < 2 * fieldSize) {
        throw CipherError("encrypted document is too short: " + std::to_string(bytes.size()) +
                          " bytes, salt and IV need 64");
    }
    const std::span<const std::uint8_t> all(bytes);
    const auto salt = all.subspan<0, fieldSize>();
    const auto iv = all.subspan<fieldSize, fieldSize>();
    const auto body = all.subspan(2 * fieldSize);
    // Checked before the key is derived, which is the expensive step.
    if (body.empty())
        throw CipherError("encrypted document holds no ciphertext after salt and IV");
    if (body.size() % crypto::Rijndael256::blockSize != 0) {
        throw CipherError("ciphertext is not a whole number of 32-byte blocks: " + std::to_string(body.size()) +
                          " bytes");
    }

    const crypto::CbcDecrypted result = crypto::cbcDecrypt(makeCipher(deriveKey(passPhrase, salt)), iv, body);
    // Only the padding can fail here: the block checks above have passed.
    if (result.status != crypto::CbcStatus::ok)
        throw CipherError("bad padding after decryption: wrong passphrase or corrupt document");
    if (!isUtf8Bytes(result.plain))
        throw CipherError("decrypted document is not valid UTF-8: wrong passphrase or corrupt document");
    return std::string(result.plain.begin(), result.plain.end());
}

} // namespace

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    // The game decrypts the same packaged document at every start: the last text read is kept
    // with the document and passphrase it came from.
    static std::mutex lastMutex;
    static std::string lastCipherText, lastPassPhrase, lastPlainText;
    const std::lock_guard lock(lastMutex);
    if (!lastCipherText.empty() && cipherText == lastCipherText && passPhrase == lastPassPhrase)
        return lastPlainText;
    std::string plainText = decryptDocument(cipherText, passPhrase);
    lastCipherText = cipherText;
    lastPassPhrase = passPhrase;
    lastPlainText = plainText;
    return plainText;
}

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    const std::span<const std::uint8_t> plain = crypto::bytesOf(plainText);
    if (!isUtf8Bytes(plain))
        throw CipherError("plain text is not valid UTF-8");
    const auto salt = Generate256BitsOfRandomEntropy();
    const auto iv = Generate256BitsOfRandomEntropy();
    const std::vector<std::uint8_t> body = crypto::cbcEncrypt(makeCipher(deriveKey(passPhrase, salt)), iv, plain);

    std::vector<std::uint8_t> document;
    document.reserve(salt.size() + iv.size() + body.size());
    document.insert(document.end(), salt.begin(), salt.end());
    document.insert(document.end(), iv.begin(), iv.end());
    document.insert(document.end(), body.begin(), body.end());
    return crypto::base64Encode(document);
}

std::array<std::uint8_t, StringCipher::Keysize / 8> StringCipher::Generate256BitsOfRandomEntropy() {
    std::array<std::uint8_t, Keysize / 8> bytes{};
    crypto::randomBytes(bytes);
    return bytes;
}

} // namespace wp
