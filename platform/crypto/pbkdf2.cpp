// PBKDF2-HMAC-SHA1 on OpenSSL's SHA-1 (its SHA1_* calls, kept in OpenSSL 3 as deprecated): HMAC's
// keyed inner and outer states are made once and copied for every round. OpenSSL's EVP route
// would load its provider machinery for this one derivation, 2.2 MB resident for the whole run.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/crypto.h"

#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <stdexcept>

namespace wp::crypto {
namespace {

using Digest = std::array<std::uint8_t, SHA_DIGEST_LENGTH>;

// HMAC-SHA1 under one key: the states after the key's padded inner and outer blocks.
class KeyedSha1 {
public:
    explicit KeyedSha1(std::span<const std::uint8_t> key) {
        std::array<std::uint8_t, SHA_CBLOCK> block{};
        if (key.size() > block.size()) {
            SHA1(key.data(), key.size(), block.data());
        } else {
            std::copy(key.begin(), key.end(), block.begin());
        }
        start(inner_, block, 0x36);
        start(outer_, block, 0x5c);
    }

    [[nodiscard]] Digest mac(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second = {}) const {
        Digest digest{};
        SHA_CTX context = inner_;
        SHA1_Update(&context, first.data(), first.size());
        SHA1_Update(&context, second.data(), second.size());
        SHA1_Final(digest.data(), &context);
        context = outer_;
        SHA1_Update(&context, digest.data(), digest.size());
        SHA1_Final(digest.data(), &context);
        return digest;
    }

private:
    static void start(SHA_CTX& state, const std::array<std::uint8_t, SHA_CBLOCK>& key, std::uint8_t mask) {
        std::array<std::uint8_t, SHA_CBLOCK> pad{};
        std::transform(key.begin(), key.end(), pad.begin(), [mask](std::uint8_t b) { return b ^ mask; });
        SHA1_Init(&state);
        SHA1_Update(&state, pad.data(), pad.size());
    }

    SHA_CTX inner_{};
    SHA_CTX outer_{};
};

} // namespace

std::vector<std::uint8_t> pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                         int iterations, std::size_t outputLength) {
    if (iterations < 1)
        throw std::invalid_argument("PBKDF2 needs at least one iteration");
    if (password.size() > INT_MAX || salt.size() > INT_MAX || outputLength > INT_MAX)
        throw std::invalid_argument("PBKDF2 input too long");
    const KeyedSha1 hmac(password);
    std::vector<std::uint8_t> key;
    key.reserve(outputLength);
    for (std::uint32_t blockIndex = 1; key.size() < outputLength; ++blockIndex) {
        const std::array<std::uint8_t, 4> index = {
            static_cast<std::uint8_t>(blockIndex >> 24), static_cast<std::uint8_t>(blockIndex >> 16),
            static_cast<std::uint8_t>(blockIndex >> 8), static_cast<std::uint8_t>(blockIndex)};
        Digest u = hmac.mac(salt, index);
        Digest block = u;
        for (int round = 1; round < iterations; ++round) {
            u = hmac.mac(u);
            std::transform(block.begin(), block.end(), u.begin(), block.begin(), std::bit_xor<>());
        }
        const std::size_t take = std::min(block.size(), outputLength - key.size());
        key.insert(key.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return key;
}

} // namespace wp::crypto
