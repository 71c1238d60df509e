// Rijndael with a 256-bit block and key: key schedule and table-driven block transforms.
// The state is eight little-endian column words; rows 1, 2, 3 shift by 1, 3 and 4 columns.
#include "platform/crypto.h"

#include "platform/crypto/rijndael_tables.h"

#include <bit>

namespace wp::crypto {
namespace {

using tables::inverseSbox;
using tables::sbox;

constexpr int columns = 8;

std::uint32_t load(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

void store(std::uint32_t word, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(word);
    p[1] = static_cast<std::uint8_t>(word >> 8);
    p[2] = static_cast<std::uint8_t>(word >> 16);
    p[3] = static_cast<std::uint8_t>(word >> 24);
}

constexpr std::uint8_t byteOf(std::uint32_t word, int row) { return static_cast<std::uint8_t>(word >> (8 * row)); }

std::uint32_t subWord(std::uint32_t word) {
    return tables::column(sbox[byteOf(word, 0)], sbox[byteOf(word, 1)], sbox[byteOf(word, 2)], sbox[byteOf(word, 3)]);
}

// InvMixColumns of one column: the decrypt tables undo the S-box that is applied first.
std::uint32_t inverseMixColumn(std::uint32_t word) {
    const auto& td = tables::decrypt;
    return td[0][sbox[byteOf(word, 0)]] ^ td[1][sbox[byteOf(word, 1)]] ^ td[2][sbox[byteOf(word, 2)]] ^
           td[3][sbox[byteOf(word, 3)]];
}

// One column of a table round: row k's byte comes from the k-th argument, which the caller
// picks by the row shifts (1, 3, 4 columns to encrypt; 7, 5, 4 to undo them).
inline std::uint32_t tableColumn(const tables::RoundTable& table, std::uint32_t row0, std::uint32_t row1,
                                 std::uint32_t row2, std::uint32_t row3, std::uint32_t key) {
    return table[0][byteOf(row0, 0)] ^ table[1][byteOf(row1, 1)] ^ table[2][byteOf(row2, 2)] ^
           table[3][byteOf(row3, 3)] ^ key;
}

// One column of the last round: substitution and shift only, no column mixing.
inline std::uint32_t boxColumn(const std::array<std::uint8_t, 256>& box, std::uint32_t row0, std::uint32_t row1,
                               std::uint32_t row2, std::uint32_t row3, std::uint32_t key) {
    return tables::column(box[byteOf(row0, 0)], box[byteOf(row1, 1)], box[byteOf(row2, 2)], box[byteOf(row3, 3)]) ^ key;
}

} // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t, keySize> key) {
    constexpr int keyWords = keySize / 4;
    constexpr int totalWords = columns * (rounds + 1);
    for (std::size_t i = 0; i < keySize / 4; ++i)
        encryptKeys_[i] = load(key.data() + 4 * i);
    // 120 words, 8 per step: 14 round constants where AES-256 needs 7.
    std::uint8_t roundConstant = 1;
    for (int i = keyWords; i < totalWords; ++i) {
        std::uint32_t word = encryptKeys_[i - 1];
        if (i % keyWords == 0) {
            word = subWord(std::rotr(word, 8)) ^ roundConstant;
            roundConstant = tables::mul(roundConstant, 2);
        } else if (i % keyWords == 4) {
            word = subWord(word);
        }
        encryptKeys_[i] = encryptKeys_[i - keyWords] ^ word;
    }

    // Equivalent inverse cipher: round keys in reverse, the inner ones through InvMixColumns.
    for (int round = 0; round <= rounds; ++round) {
        for (int c = 0; c < columns; ++c) {
            const std::uint32_t word = encryptKeys_[(rounds - round) * columns + c];
            const bool inner = round != 0 && round != rounds;
            decryptKeys_[round * columns + c] = inner ? inverseMixColumn(word) : word;
        }
    }
}

// The rounds are spelled out column by column in named words: as loops over an array, GCC at
// -O2 keeps the state in memory and runs at a third of this speed.
void Rijndael256::encryptBlock(std::span<const std::uint8_t, blockSize> in,
                               std::span<std::uint8_t, blockSize> out) const {
    const auto& te = tables::encrypt;
    const std::uint32_t* k = encryptKeys_.data();
    const std::uint8_t* p = in.data();
    std::uint32_t s0 = load(p) ^ k[0], s1 = load(p + 4) ^ k[1], s2 = load(p + 8) ^ k[2], s3 = load(p + 12) ^ k[3];
    std::uint32_t s4 = load(p + 16) ^ k[4], s5 = load(p + 20) ^ k[5], s6 = load(p + 24) ^ k[6],
                  s7 = load(p + 28) ^ k[7];
    for (int round = 1; round < rounds; ++round) {
        k += columns;
        const std::uint32_t t0 = tableColumn(te, s0, s1, s3, s4, k[0]);
        const std::uint32_t t1 = tableColumn(te, s1, s2, s4, s5, k[1]);
        const std::uint32_t t2 = tableColumn(te, s2, s3, s5, s6, k[2]);
        const std::uint32_t t3 = tableColumn(te, s3, s4, s6, s7, k[3]);
        const std::uint32_t t4 = tableColumn(te, s4, s5, s7, s0, k[4]);
        const std::uint32_t t5 = tableColumn(te, s5, s6, s0, s1, k[5]);
        const std::uint32_t t6 = tableColumn(te, s6, s7, s1, s2, k[6]);
        const std::uint32_t t7 = tableColumn(te, s7, s0, s2, s3, k[7]);
        s0 = t0, s1 = t1, s2 = t2, s3 = t3, s4 = t4, s5 = t5, s6 = t6, s7 = t7;
    }
    k += columns;
    std::uint8_t* q = out.data();
    store(boxColumn(sbox, s0, s1, s3, s4, k[0]), q);
    store(boxColumn(sbox, s1, s2, s4, s5, k[1]), q + 4);
    store(boxColumn(sbox, s2, s3, s5, s6, k[2]), q + 8);
    store(boxColumn(sbox, s3, s4, s6, s7, k[3]), q + 12);
    store(boxColumn(sbox, s4, s5, s7, s0, k[4]), q + 16);
    store(boxColumn(sbox, s5, s6, s0, s1, k[5]), q + 20);
    store(boxColumn(sbox, s6, s7, s1, s2, k[6]), q + 24);
    store(boxColumn(sbox, s7, s0, s2, s3, k[7]), q + 28);
}

void Rijndael256::decryptBlock(std::span<const std::uint8_t, blockSize> in,
                               std::span<std::uint8_t, blockSize> out) const {
    const auto& td = tables::decrypt;
    const std::uint32_t* k = decryptKeys_.data();
    const std::uint8_t* p = in.data();
    std::uint32_t s0 = load(p) ^ k[0], s1 = load(p + 4) ^ k[1], s2 = load(p + 8) ^ k[2], s3 = load(p + 12) ^ k[3];
    std::uint32_t s4 = load(p + 16) ^ k[4], s5 = load(p + 20) ^ k[5], s6 = load(p + 24) ^ k[6],
                  s7 = load(p + 28) ^ k[7];
    for (int round = 1; round < rounds; ++round) {
        k += columns;
        const std::uint32_t t0 = tableColumn(td, s0, s7, s5, s4, k[0]);
        const std::uint32_t t1 = tableColumn(td, s1, s0, s6, s5, k[1]);
        const std::uint32_t t2 = tableColumn(td, s2, s1, s7, s6, k[2]);
        const std::uint32_t t3 = tableColumn(td, s3, s2, s0, s7, k[3]);
        const std::uint32_t t4 = tableColumn(td, s4, s3, s1, s0, k[4]);
        const std::uint32_t t5 = tableColumn(td, s5, s4, s2, s1, k[5]);
        const std::uint32_t t6 = tableColumn(td, s6, s5, s3, s2, k[6]);
        const std::uint32_t t7 = tableColumn(td, s7, s6, s4, s3, k[7]);
        s0 = t0, s1 = t1, s2 = t2, s3 = t3, s4 = t4, s5 = t5, s6 = t6, s7 = t7;
    }
    k += columns;
    std::uint8_t* q = out.data();
    store(boxColumn(inverseSbox, s0, s7, s5, s4, k[0]), q);
    store(boxColumn(inverseSbox, s1, s0, s6, s5, k[1]), q + 4);
    store(boxColumn(inverseSbox, s2, s1, s7, s6, k[2]), q + 8);
    store(boxColumn(inverseSbox, s3, s2, s0, s7, k[3]), q + 12);
    store(boxColumn(inverseSbox, s4, s3, s1, s0, k[4]), q + 16);
    store(boxColumn(inverseSbox, s5, s4, s2, s1, k[5]), q + 20);
    store(boxColumn(inverseSbox, s6, s5, s3, s2, k[6]), q + 24);
    store(boxColumn(inverseSbox, s7, s6, s4, s3, k[7]), q + 28);
}

} // namespace wp::crypto
