// libFuzzer harness for StringCipher::Decrypt: every input must end in a text or a CipherError,
// with no crash, sanitizer report or read past a buffer.
//
// The debug preset builds it and runs it for 30 s as the test fuzz.decrypt. For longer, from the
// source folder (the corpus folder collects what the fuzzer finds worth keeping):
//   cmake --preset debug && cmake --build --preset debug --target decrypt_fuzz
//   build/debug/tests/fuzz/decrypt_fuzz build/debug/tests/fuzz/corpus/decrypt -max_total_time=3600 -jobs=4
//
// The first input byte picks what the rest is, so the fuzzer reaches every layer:
//   0: the document text itself (Base64 and layout checks);
//   1: the document's bytes, which the harness encodes as Base64 (layout, key, padding);
//   2: the decrypted bytes, padding included, which the harness encrypts under the passphrase
//      (padding and UTF-8 checks, with the expected text known).
#include "adconfig/string_cipher.h"
#include "platform/crypto.h"

#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::string_view passPhrase = "fuzz passphrase";

struct Encryptor {
    Encryptor()
        : key(wp::crypto::pbkdf2HmacSha1(wp::crypto::bytesOf(passPhrase), salt, wp::StringCipher::DerivationIterations,
                                         32)),
          cipher(std::span<const std::uint8_t, 32>(key.data(), 32)) {}

    // A document whose decryption yields exactly these whole blocks (a partial tail is dropped).
    std::string document(std::span<const std::uint8_t> decrypted) const {
        std::vector<std::uint8_t> bytes(salt.begin(), salt.end());
        bytes.insert(bytes.end(), iv.begin(), iv.end());
        std::array<std::uint8_t, 32> previous = iv;
        for (std::size_t offset = 0; offset + 32 <= decrypted.size(); offset += 32) {
            std::array<std::uint8_t, 32> block{};
            for (std::size_t i = 0; i < 32; ++i)
                block[i] = decrypted[offset + i] ^ previous[i];
            cipher.encryptBlock(block, block);
            bytes.insert(bytes.end(), block.begin(), block.end());
            previous = block;
        }
        return wp::crypto::base64Encode(bytes);
    }

    std::array<std::uint8_t, 32> salt{1, 2, 3, 4, 5, 6, 7, 8};
    std::array<std::uint8_t, 32> iv{9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<std::uint8_t> key;
    wp::crypto::Rijndael256 cipher;
};

// The text a correct reader returns for these decrypted whole blocks, or nothing when the
// padding is bad.
bool expectedText(std::span<const std::uint8_t> blocks, std::string& text) {
    if (blocks.empty())
        return false;
    const std::uint8_t padding = blocks.back();
    if (padding == 0 || padding > 32)
        return false;
    for (std::size_t i = blocks.size() - padding; i < blocks.size(); ++i) {
        if (blocks[i] != padding)
            return false;
    }
    text.assign(blocks.begin(), blocks.end() - padding);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Encryptor encryptor;
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    std::string document;
    switch (data[0] % 3) {
    case 0: document.assign(rest.begin(), rest.end()); break;
    case 1: document = wp::crypto::base64Encode(rest); break;
    default: document = encryptor.document(rest); break;
    }

    try {
        const std::string text = wp::StringCipher::Decrypt(document, passPhrase);
        // A returned text is UTF-8 (Encrypt refuses anything else) ...
        (void)wp::StringCipher::Encrypt(text, passPhrase);
        // ... and, where the harness chose the decrypted bytes, exactly what they hold.
        std::string expected;
        if (data[0] % 3 == 2 && (!expectedText(rest.first(rest.size() / 32 * 32), expected) || text != expected))
            std::abort();
    } catch (const wp::CipherError&) {
    }
    return 0;
}
