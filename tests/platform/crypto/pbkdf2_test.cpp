// PBKDF2-HMAC-SHA1 against the published test vectors.
#include "platform/crypto.h"

#include "tests/platform/crypto/crypto_test_util.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace wp::crypto {
namespace {

// Derives a key for each row of a table of passwords, salts and iteration counts, and compares it
// as hex with the expected one. The expected text also decides how many bytes are requested, so
// the rows cover results shorter and longer than SHA-1's 20-byte output. A separate test expects
// an iteration count of zero to throw.
TEST(Pbkdf2HmacSha1, PublishedVectors) {
    struct Vector {
        // Strings with a stored length, since one row has NUL bytes inside: "pass\0word" must
        // count as nine bytes and not end after "pass".
        std::string password;
        std::string salt;
        int iterations;
        const char* key;
    };
    const Vector vectors[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
        // Keys longer than HMAC's 64-byte block are hashed first; one block long they are not;
        // three output blocks (from Python's hashlib).
        {std::string(100, 'k'), "NaCl", 3,
         "141d3e5e206e4879b2e5fe2788210422ea089f4d6489fe8c712fa16d78994463a14d6cf7fcb5fea1060404b3e7"},
        {std::string(65, 'k'), "salt", 1000, "00e1746491cc3b9b391d57742154ee2e7f197ccbd02df09a7b08508c32209805"},
        {std::string(64, 'x'), "", 2, "fa2f0dfa5dbece3fcd4ecd26a782659eb7d2a660"},
        {"", "salt", 1000, "ea0add357d61a71039c093d7841509873e2a528512459134177aeaa0f47e3d87"},
    };
    for (const Vector& v : vectors) {
        // Two digits stand for one byte: 40 digits request 20 bytes, 32 digits request 16.
        const std::size_t length = std::string_view(v.key).size() / 2;
        EXPECT_EQ(test::toHex(pbkdf2HmacSha1(bytesOf(v.password), bytesOf(v.salt), v.iterations, length)), v.key)
            << v.password << " / " << v.iterations;
    }
}

TEST(Pbkdf2HmacSha1, RejectsZeroIterations) {
    EXPECT_THROW((void)pbkdf2HmacSha1(bytesOf("p"), bytesOf("s"), 0, 32), std::invalid_argument);
}

} // namespace
} // namespace wp::crypto
