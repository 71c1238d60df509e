// Picture decoding (PNG with libspng, JPEG with libjpeg-turbo) and PNG encoding (stb_image_write).
#include "platform/image.h"

#include "platform/image/jpeg_decoder.h"
#include "platform/image/png_decoder.h"

#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace wp {
namespace {

// Picks a decoder by the data's leading bytes and returns either a texture or a reason, while
// encodePng goes the other way and reports failure as an empty vector. The counter is separate for
// each thread and counts failed decodes too, so work done on a background thread does not show in
// another thread's count.
thread_local std::uint64_t decodedOnThisThread = 0;

} // namespace

std::uint64_t picturesDecodedOnThisThread() { return decodedOnThisThread; }

std::shared_ptr<Texture> decodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
    ++decodedOnThisThread;
    std::string reason;
    std::shared_ptr<Texture> texture;
    if (bytes.empty())
        reason = "no picture data";
    else if (image::isPng(bytes))
        texture = image::decodePng(bytes, reason);
    else if (image::isJpeg(bytes))
        texture = image::decodeJpeg(bytes, reason);
    else
        reason = "neither a PNG nor a JPEG file";
    // The caller's string is written only on failure, and may be null when the reason is not
    // wanted.
    if (!texture && error)
        *error = std::move(reason);
    return texture;
}

std::vector<std::uint8_t> encodePng(const Texture& picture) {
    std::vector<std::uint8_t> png;
    // The encoder reads width * 4 bytes for each row, so the buffer must match exactly: a 2x3
    // picture needs 24 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
        return png;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(
            static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
    };
    stbi_write_png_to_func(append, &png, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
    return png;
}

} // namespace wp
