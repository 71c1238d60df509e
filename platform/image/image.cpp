// Picture decoding with stb_image (PNG and JPEG only), PNG encoding with stb_image_write.
#include "platform/image.h"

#include <limits>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace wp {

std::shared_ptr<Texture> decodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        if (error)
            *error = bytes.empty() ? "no picture data" : "picture too large";
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    // The header first: a small file may declare a huge picture.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
        if (error)
            *error = stbi_failure_reason();
        return nullptr;
    }
    if (width > maxPictureSide || height > maxPictureSide) {
        if (error)
            *error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, above " +
                     std::to_string(maxPictureSide) + "x" + std::to_string(maxPictureSide);
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) {
        if (error)
            *error = stbi_failure_reason();
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return texture;
}

std::vector<std::uint8_t> encodePng(const Texture& picture) {
    std::vector<std::uint8_t> png;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
        return png;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(static_cast<std::vector<std::uint8_t>*>(context)->end(),
                                                                  bytes, bytes + size);
    };
    stbi_write_png_to_func(append, &png, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
    return png;
}

} // namespace wp
