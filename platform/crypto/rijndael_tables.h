// Rijndael's S-boxes and round tables, built at compile time from the field arithmetic so no
// table is typed in by hand. Words are little-endian columns: byte r is row r of the state.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace wp::crypto::tables {

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if (b & 1)
            product ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
        b >>= 1;
    }
    return product;
}

constexpr std::array<std::uint8_t, 256> makeSbox() {
    // Powers of the generator 3 give logarithms, and so inverses: x^-1 = 3^(255 - log x).
    std::array<std::uint8_t, 256> power{};
    std::array<std::uint8_t, 256> log{};
    std::uint8_t p = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = p;
        log[p] = static_cast<std::uint8_t>(i);
        p = mul(p, 3);
    }
    std::array<std::uint8_t, 256> sbox{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t inverse = x == 0 ? 0 : power[(255 - log[x]) % 255];
        sbox[x] = static_cast<std::uint8_t>(inverse ^ std::rotl(inverse, 1) ^ std::rotl(inverse, 2) ^
                                            std::rotl(inverse, 3) ^ std::rotl(inverse, 4) ^ 0x63);
    }
    return sbox;
}

constexpr std::array<std::uint8_t, 256> makeInverse(const std::array<std::uint8_t, 256>& sbox) {
    std::array<std::uint8_t, 256> inverse{};
    for (int x = 0; x < 256; ++x)
        inverse[sbox[x]] = static_cast<std::uint8_t>(x);
    return inverse;
}

constexpr std::uint32_t column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
    return std::uint32_t{r0} | std::uint32_t{r1} << 8 | std::uint32_t{r2} << 16 | std::uint32_t{r3} << 24;
}

inline constexpr std::array<std::uint8_t, 256> sbox = makeSbox();
inline constexpr std::array<std::uint8_t, 256> inverseSbox = makeInverse(sbox);

using RoundTable = std::array<std::array<std::uint32_t, 256>, 4>;

// encrypt[k][x]: SubBytes then MixColumns of byte x standing in row k of a column.
constexpr RoundTable makeEncryptTable() {
    RoundTable table{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = sbox[x];
        const std::uint32_t word = column(mul(s, 2), s, s, mul(s, 3));
        for (int k = 0; k < 4; ++k)
            table[k][x] = std::rotl(word, 8 * k);
    }
    return table;
}

// decrypt[k][x]: InvSubBytes then InvMixColumns of byte x standing in row k of a column.
constexpr RoundTable makeDecryptTable() {
    RoundTable table{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = inverseSbox[x];
        const std::uint32_t word = column(mul(s, 14), mul(s, 9), mul(s, 13), mul(s, 11));
        for (int k = 0; k < 4; ++k)
            table[k][x] = std::rotl(word, 8 * k);
    }
    return table;
}

inline constexpr RoundTable encrypt = makeEncryptTable();
inline constexpr RoundTable decrypt = makeDecryptTable();

} // namespace wp::crypto::tables
