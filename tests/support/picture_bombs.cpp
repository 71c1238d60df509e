// Picture files made to size: a zlib stream of zeros built from one compressed MiB repeated, and
// JPEG files from libjpeg.
#include "tests/support/picture_bombs.h"

#include <cstdlib>
#include <jpeglib.h>
#include <vector>
#include <zlib.h>

namespace wp::test {
namespace {

// Most significant byte first, as PNG and the zlib trailer want it: 258 becomes 00 00 01 02.
void bigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift);
}

// The length counts the content alone, while the CRC covers the type and the content, hence the
// joined string.
void chunk(std::string& png, const char* type, const std::string& content) {
    bigEndian(png, static_cast<std::uint32_t>(content.size()));
    const std::string typed = std::string(type, 4) + content;
    png += typed;
    bigEndian(png, static_cast<std::uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// Raw deflate blocks (not final, ending on a byte boundary) that inflate to `size` zero bytes.
std::string zeroBlocks(std::size_t size) {
    std::vector<unsigned char> zeros(size), out(size + 1024);
    z_stream z{};
    // Negative window bits give raw deflate without zlib header or checksum, so the blocks can be
    // joined inside one stream that pngInflatingTo frames itself.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // A full flush ends on a byte boundary and forgets the earlier data. No block then refers back
    // beyond its own start, which is what lets the same bytes be repeated.
    deflate(&z, Z_FULL_FLUSH);
    std::string blocks(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    deflateEnd(&z);
    return blocks;
}

} // namespace

std::uint64_t pngImageDataBytes(std::uint32_t width, std::uint32_t height) {
    // Widened to 64 bits before multiplying, since large dimensions overflow 32. A 2x1 picture
    // gives 1 * (1 + 2 * 4) = 9.
    return std::uint64_t{height} * (1 + std::uint64_t{width} * 4);
}

std::string pngInflatingTo(std::uint32_t width, std::uint32_t height, std::uint64_t inflated) {
    constexpr std::size_t mib = std::size_t{1} << 20;
    // Compressed once, on the first call, and reused by later ones.
    static const std::string oneMib = zeroBlocks(mib);
    std::string stream = "\x78\xda"; // zlib header
    // Whole MiB are copies of the one block and the rest is compressed apart: 2.5 MiB takes two
    // copies and one block of 524288 zeros.
    for (std::uint64_t i = 0; i < inflated / mib; ++i)
        stream += oneMib;
    if (inflated % mib != 0)
        stream += zeroBlocks(inflated % mib);
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    stream += std::string("\x01\x00\x00\xff\xff", 5); // the final, empty stored block
    // Adler-32 of n zero bytes: the low sum stays 1, the high sum is n.
    bigEndian(stream, static_cast<std::uint32_t>((inflated % 65521) << 16 | 1));

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    bigEndian(header, width);
    bigEndian(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no interlace
    chunk(png, "IHDR", header);
    // Decoders join the IDAT contents into one stream, so a cut may fall anywhere, even inside a
    // deflate block.
    for (std::size_t at = 0; at < stream.size(); at += mib)
        chunk(png, "IDAT", stream.substr(at, mib));
    chunk(png, "IEND", "");
    return png;
}

std::string jpegOf(int width, int height, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and replaces it as it grows; `data` and `size` are final only
    // after jpeg_finish_compress, and the caller frees the buffer.
    jpeg_mem_dest(&info, &data, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the input colour space set beforehand, and resets quality and scan settings, so those
    // follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(x) * 3;
            // Red grows to the right and stays below 255: at width 4 the columns get 0, 63, 127
            // and 191.
            row[at] = static_cast<unsigned char>(x * 255 / width);
            row[at + 1] = static_cast<unsigned char>(info.next_scanline * 255 / info.image_height);
            row[at + 2] = 128;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    jpeg_destroy_compress(&info);
    std::free(data);
    return bytes;
}

} // namespace wp::test
