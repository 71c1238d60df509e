// Configuration cipher speed: Rijndael-256 CBC decryption against libmcrypt's rijndael-256 in
// the same run, the key derivation alone, and reading one whole encrypted document.
#include "adconfig/string_cipher.h"
#include "platform/crypto.h"

#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <cstring>
#include <numeric>

namespace {

using wp::crypto::Rijndael256;

// Key, IV and plaintext follow fixed counting patterns, so both CBC benchmarks decrypt identical
// ciphertext for a given size and their rates can be compared.
struct CbcFixture {
    explicit CbcFixture(std::size_t size) : plain(size) {
        std::iota(key.begin(), key.end(), 1);
        std::iota(iv.begin(), iv.end(), 100);
        // The int counter is narrowed to a byte on assignment, so the pattern repeats every 256
        // bytes: byte 248 is 255 and byte 249 is 0.
        std::iota(plain.begin(), plain.end(), 7);
        // Encryption reads all three arrays, so it has to come after they are filled.
        cipherText = wp::crypto::cbcEncrypt(Rijndael256(key), iv, plain);
    }
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 32> iv{};
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> cipherText;
};

void Rijndael256CbcDecrypt_Ours(benchmark::State& state) {
    const CbcFixture fixture(static_cast<std::size_t>(state.range(0)));
    // Built once outside the timed loop, as libmcrypt's module is, so neither side's figure
    // includes key setup.
    const Rijndael256 cipher(fixture.key);
    for (auto _ : state) {
        wp::crypto::CbcDecrypted result = wp::crypto::cbcDecrypt(cipher, fixture.iv, fixture.cipherText);
        benchmark::DoNotOptimize(result.plain.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.cipherText.size()));
}
BENCHMARK(Rijndael256CbcDecrypt_Ours)->Arg(4096)->Arg(65536);

// libmcrypt decrypts in place, so each round copies the ciphertext first, as ours writes a
// fresh output buffer.
void Rijndael256CbcDecrypt_Libmcrypt(benchmark::State& state) {
    CbcFixture fixture(static_cast<std::size_t>(state.range(0)));
    MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
    // The length 32 is in bytes, and a negative return means the init failed. Returning here skips
    // the timed loop, leaving this benchmark marked with the error while the others still run.
    if (module == MCRYPT_FAILED || mcrypt_generic_init(module, fixture.key.data(), 32, fixture.iv.data()) < 0) {
        state.SkipWithError("libmcrypt has no rijndael-256");
        return;
    }
    std::vector<std::uint8_t> buffer(fixture.cipherText.size());
    for (auto _ : state) {
        std::memcpy(buffer.data(), fixture.cipherText.data(), buffer.size());
        mdecrypt_generic(module, buffer.data(), static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    mcrypt_generic_deinit(module);
    mcrypt_module_close(module);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.cipherText.size()));
}
BENCHMARK(Rijndael256CbcDecrypt_Libmcrypt)->Arg(4096)->Arg(65536);

void Pbkdf2HmacSha1_DocumentKey(benchmark::State& state) {
    const std::array<std::uint8_t, 32> salt{};
    for (auto _ : state) {
        // HMAC-SHA1 yields 20 bytes a block, so a 32-byte key takes two PBKDF2 blocks, each
        // running the full DerivationIterations. Taking the count from StringCipher keeps this
        // figure in step with it.
        auto key = wp::crypto::pbkdf2HmacSha1(wp::crypto::bytesOf("bench passphrase"), salt,
                                              wp::StringCipher::DerivationIterations, 32);
        benchmark::DoNotOptimize(key.data());
    }
}
BENCHMARK(Pbkdf2HmacSha1_DocumentKey)->Unit(benchmark::kMicrosecond);

// One whole configuration document of the given plain size: Base64, key, cipher, UTF-8 check.
void StringCipherDecrypt_Document(benchmark::State& state) {
    const std::string element =
        "  <Ad Slot=\"Inter\" FB_InterId=\"1234567890123456_1234567890123456\" Show=\"true\"/>\n";
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config>\n";
    // Only whole 80-byte elements are added, so the size can overshoot: for 4096, the 48-byte head
    // plus 51 elements makes 4128, and the closing tag brings it to 4138.
    while (xml.size() < static_cast<std::size_t>(state.range(0)))
        xml += element;
    xml += "</Config>\n";
    const std::string document = wp::StringCipher::Encrypt(xml, "bench passphrase");
    for (auto _ : state) {
        std::string plain = wp::StringCipher::Decrypt(document, "bench passphrase");
        benchmark::DoNotOptimize(plain.data());
    }
    // The rate counts XML bytes, not the longer Base64 text that Decrypt is given.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(StringCipherDecrypt_Document)->Arg(4096)->Arg(32768)->Unit(benchmark::kMicrosecond);

} // namespace
