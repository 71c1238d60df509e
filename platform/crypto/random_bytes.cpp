// Cryptographic random bytes through OpenSSL's generator (seeded by the operating system).
#include "platform/crypto.h"

#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>

namespace wp::crypto {

void randomBytes(std::span<std::uint8_t> out) {
    constexpr std::size_t chunk = 1 << 20; // RAND_bytes counts in int
    for (std::size_t offset = 0; offset < out.size(); offset += chunk) {
        const std::size_t count = std::min(chunk, out.size() - offset);
        if (RAND_bytes(out.data() + offset, static_cast<int>(count)) != 1)
            throw std::runtime_error("cryptographic random generator failed");
    }
}

} // namespace wp::crypto
