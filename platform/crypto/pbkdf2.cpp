// PBKDF2-HMAC-SHA1 through OpenSSL.
#include "platform/crypto.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

namespace wp::crypto {

std::vector<std::uint8_t> pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                         int iterations, std::size_t outputLength) {
    if (iterations < 1)
        throw std::invalid_argument("PBKDF2 needs at least one iteration");
    if (password.size() > INT_MAX || salt.size() > INT_MAX || outputLength > INT_MAX)
        throw std::invalid_argument("PBKDF2 input too long");
    std::vector<std::uint8_t> key(outputLength);
    const int ok = PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(password.data()),
                                          static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                                          iterations, static_cast<int>(outputLength), key.data());
    if (ok != 1)
        throw std::runtime_error("PBKDF2-HMAC-SHA1 failed");
    return key;
}

} // namespace wp::crypto
