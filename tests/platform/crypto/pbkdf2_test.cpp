// PBKDF2-HMAC-SHA1 against the published test vectors.
#include "platform/crypto.h"

#include "tests/platform/crypto/crypto_test_util.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace wp::crypto {
namespace {

TEST(Pbkdf2HmacSha1, PublishedVectors) {
    struct Vector {
        std::string_view password;
        std::string_view salt;
        int iterations;
        const char* key;
    };
    const Vector vectors[] = {
        {"password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string_view("pass\0word", 9), std::string_view("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Vector& v : vectors) {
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
