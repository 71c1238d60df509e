// Base64 through OpenSSL, with our own checks in front: OpenSSL's block decoder neither skips
// inner white space nor reports the padding it decoded.
#include "platform/crypto.h"

#include <openssl/evp.h>

#include <algorithm>

namespace wp::crypto {
namespace {

// OpenSSL counts in int; work in chunks that keep whole groups (3 bytes, 4 characters).
constexpr std::size_t encodeChunk = std::size_t{3} << 20;
constexpr std::size_t decodeChunk = std::size_t{4} << 20;

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t offset = 0; offset < bytes.size(); offset += encodeChunk) {
        const std::size_t count = std::min(encodeChunk, bytes.size() - offset);
        const std::size_t at = text.size();
        // EVP_EncodeBlock writes a terminating NUL after the characters.
        text.resize(at + (count + 2) / 3 * 4 + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + at), bytes.data() + offset,
                                            static_cast<int>(count));
        text.resize(at + static_cast<std::size_t>(written));
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text) {
        if (!isWhiteSpace(c))
            clean.push_back(c);
    }
    if (clean.size() % 4 != 0)
        return std::nullopt;

    std::size_t padding = 0;
    if (!clean.empty() && clean.back() == '=')
        padding = clean[clean.size() - 2] == '=' ? 2 : 1;
    const std::size_t dataEnd = clean.size() - padding;
    for (std::size_t i = 0; i < dataEnd; ++i) {
        if (!isAlphabet(clean[i]))
            return std::nullopt;
    }

    std::vector<std::uint8_t> bytes(clean.size() / 4 * 3);
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < clean.size(); offset += decodeChunk) {
        const std::size_t count = std::min(decodeChunk, clean.size() - offset);
        const int decoded =
            EVP_DecodeBlock(bytes.data() + written, reinterpret_cast<const unsigned char*>(clean.data() + offset),
                            static_cast<int>(count));
        if (decoded < 0)
            return std::nullopt;
        written += static_cast<std::size_t>(decoded);
    }
    // The decoder turns each "=" into a zero byte; those are not data.
    bytes.resize(written - padding);
    return bytes;
}

} // namespace wp::crypto
