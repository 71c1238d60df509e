// CBC mode with PKCS#7 padding over Rijndael256.
#include "platform/crypto.h"

namespace wp::crypto {
namespace {

// Encrypts and decrypts byte strings of any length by chaining 32-byte blocks and padding the end.
// Both directions keep a view of the previous ciphertext block, which starts as the IV, and XOR it
// with the plain side of the cipher. Decryption reports malformed input through a status instead
// of throwing.
constexpr std::size_t blockSize = Rijndael256::blockSize;
using ConstBlock = std::span<const std::uint8_t, blockSize>;
using Block = std::span<std::uint8_t, blockSize>;

void xorInto(Block target, ConstBlock with) {
    for (std::size_t i = 0; i < blockSize; ++i)
        target[i] ^= with[i];
}

} // namespace

std::vector<std::uint8_t> cbcEncrypt(const Rijndael256& cipher, ConstBlock iv, std::span<const std::uint8_t> plain) {
    // Ranges from 1 to 32: 40 bytes get 24 more, 32 bytes get 32.
    const std::size_t padding = blockSize - plain.size() % blockSize;
    std::vector<std::uint8_t> out(plain.begin(), plain.end());
    out.resize(plain.size() + padding, static_cast<std::uint8_t>(padding));

    ConstBlock previous = iv;
    for (std::size_t offset = 0; offset < out.size(); offset += blockSize) {
        // A view into out, which has its final size by now, so the views stay valid.
        const Block block(out.data() + offset, blockSize);
        xorInto(block, previous);
        cipher.encryptBlock(block, block);
        previous = ConstBlock(block);
    }
    return out;
}

CbcDecrypted cbcDecrypt(const Rijndael256& cipher, ConstBlock iv, std::span<const std::uint8_t> cipherText) {
    if (cipherText.empty())
        return {CbcStatus::noBlock, {}};
    if (cipherText.size() % blockSize != 0)
        return {CbcStatus::partialBlock, {}};

    std::vector<std::uint8_t> plain(cipherText.size());
    ConstBlock previous = iv;
    for (std::size_t offset = 0; offset < cipherText.size(); offset += blockSize) {
        const ConstBlock in(cipherText.data() + offset, blockSize);
        const Block out(plain.data() + offset, blockSize);
        cipher.decryptBlock(in, out);
        xorInto(out, previous);
        // Points into cipherText, which decryption into a separate buffer leaves intact.
        previous = in;
    }

    // PKCS#7: the last byte n (1..32) says how many bytes of value n end the text.
    const std::uint8_t padding = plain.back();
    // Checked before the loop, as a larger value could wrap the start index below zero.
    if (padding == 0 || padding > blockSize)
        return {CbcStatus::badPadding, {}};
    for (std::size_t i = plain.size() - padding; i < plain.size(); ++i) {
        if (plain[i] != padding)
            return {CbcStatus::badPadding, {}};
    }
    plain.resize(plain.size() - padding);
    return {CbcStatus::ok, std::move(plain)};
}

} // namespace wp::crypto
