// PNG decoding with libspng. Before any pixel is decoded the header's size is checked and the
// image data is inflated once into a small scratch buffer, counting: a stream that inflates past
// what the declared size needs is refused. libspng then decodes straight into the pixels, its
// allocations counted against the working memory.
#include "platform/image/png_decoder.h"

#include "platform/image/decode_budget.h"

#include <spng.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <vector>

namespace wp::image {
namespace {

constexpr std::array<std::uint8_t, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct Header {
    std::uint32_t width = 0, height = 0;
    std::uint8_t depth = 0, colorType = 0, interlace = 0;
};

struct Chunks {
    Header header;
    std::vector<std::span<const std::uint8_t>> data; // the IDAT chunks' contents, in order
};

// The header and the image data chunks, or an error for a file whose chunks do not add up.
bool readChunks(std::span<const std::uint8_t> bytes, Chunks& chunks, std::string& error) {
    std::size_t at = signature.size();
    bool sawHeader = false;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t length = bigEndian(bytes.data() + at);
        const std::uint8_t* type = bytes.data() + at + 4;
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4) {
            error = "the PNG file is cut short";
            return false;
        }
        const std::span<const std::uint8_t> content = bytes.subspan(at + 8, length);
        if (!sawHeader) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
                error = "the PNG file does not start with its header";
                return false;
            }
            chunks.header = {bigEndian(content.data()), bigEndian(content.data() + 4), content[8], content[9],
                             content[12]};
            sawHeader = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            chunks.data.push_back(content);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + std::size_t{length};
    }
    error = sawHeader ? "the PNG file is cut short" : "the PNG file has no header";
    return false;
}

std::uint64_t rowBytes(std::uint64_t width, unsigned bitsPerPixel) { return (width * bitsPerPixel + 7) / 8; }

// The bytes the image data inflates to for the declared picture: one filter byte per row.
std::uint64_t expectedImageData(const Header& h) {
    unsigned channels = 0;
    switch (h.colorType) {
    case 0:
    case 3: channels = 1; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return 0;
    }
    const unsigned bits = channels * h.depth;
    if (h.interlace == 0)
        return std::uint64_t{h.height} * (1 + rowBytes(h.width, bits));
    struct Pass {
        std::uint32_t x, y, dx, dy;
    };
    constexpr Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const Pass& p : adam7) {
        const std::uint64_t w = h.width > p.x ? (h.width - p.x + p.dx - 1) / p.dx : 0;
        const std::uint64_t rows = h.height > p.y ? (h.height - p.y + p.dy - 1) / p.dy : 0;
        if (w != 0)
            total += rows * (1 + rowBytes(w, bits));
    }
    return total;
}

void* zlibAllocate(void*, unsigned items, unsigned size) { return DecodeBudget::allocateZeroed(items, size); }
void zlibRelease(void*, void* block) { DecodeBudget::release(block); }

// Inflates the image data into a scratch buffer; true when it stays within `expected` bytes. A
// stream that ends early or is broken is left to the decoder to refuse.
bool inflatesWithin(const std::vector<std::span<const std::uint8_t>>& data, std::uint64_t expected) {
    z_stream stream{};
    stream.zalloc = zlibAllocate;
    stream.zfree = zlibRelease;
    if (inflateInit(&stream) != Z_OK)
        return true; // no memory for zlib here: the decoder, under the same budget, refuses it
    std::array<std::uint8_t, 16384> scratch{};
    std::uint64_t inflated = 0;
    int rc = Z_OK;
    for (const auto& chunk : data) {
        stream.next_in = const_cast<Bytef*>(chunk.data());
        stream.avail_in = static_cast<uInt>(chunk.size());
        while (rc == Z_OK && stream.avail_in > 0 && inflated <= expected) {
            stream.next_out = scratch.data();
            stream.avail_out = scratch.size();
            rc = inflate(&stream, Z_NO_FLUSH);
            inflated += scratch.size() - stream.avail_out;
        }
        if (rc != Z_OK || inflated > expected)
            break;
    }
    inflateEnd(&stream);
    return inflated <= expected;
}

struct FreeContext {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

} // namespace

bool isPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> bytes, std::string& error) {
    Chunks chunks;
    if (!readChunks(bytes, chunks, error))
        return nullptr;
    const Header& h = chunks.header;
    if (h.width == 0 || h.height == 0) {
        error = "the PNG file declares an empty picture";
        return nullptr;
    }
    if (h.width > static_cast<std::uint32_t>(maxPictureSide) || h.height > static_cast<std::uint32_t>(maxPictureSide)) {
        error = "the picture is " + std::to_string(h.width) + "x" + std::to_string(h.height) + " pixels, above " +
                std::to_string(maxPictureSide) + "x" + std::to_string(maxPictureSide);
        return nullptr;
    }
    const std::string size = std::to_string(h.width) + "x" + std::to_string(h.height);
    DecodeBudget budget(workingMemory);
    if (const std::uint64_t expected = expectedImageData(h); !inflatesWithin(chunks.data, expected)) {
        error = "the image data inflates past the " + std::to_string(expected) + " bytes that its declared " + size +
                " picture needs";
        return nullptr;
    }

    const spng_alloc allocator{DecodeBudget::allocate, DecodeBudget::reallocate, DecodeBudget::allocateZeroed,
                               DecodeBudget::release};
    std::unique_ptr<spng_ctx, FreeContext> ctx(spng_ctx_new2(const_cast<spng_alloc*>(&allocator), 0));
    if (!ctx) {
        error = "no memory to decode the PNG file";
        return nullptr;
    }
    spng_set_image_limits(ctx.get(), maxPictureSide, maxPictureSide);
    spng_set_chunk_limits(ctx.get(), workingMemory, workingMemory);
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    std::size_t length = 0;
    int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &length);
    auto texture = std::make_shared<Texture>();
    if (rc == 0 && length == std::size_t{h.width} * h.height * 4) {
        texture->rgba.resize(length);
        rc = spng_decode_image(ctx.get(), texture->rgba.data(), length, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (rc != 0) {
        error = budget.exceeded() ? "the PNG file needs more than " + std::to_string(workingMemory >> 20) +
                                        " MiB beside its " + size + " pixels"
                                  : std::string("the PNG file cannot be decoded: ") + spng_strerror(rc);
        return nullptr;
    }
    texture->width = static_cast<int>(h.width);
    texture->height = static_cast<int>(h.height);
    return texture;
}

} // namespace wp::image
