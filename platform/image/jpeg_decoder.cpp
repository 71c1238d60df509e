// JPEG decoding with libjpeg-turbo: the header's size is checked before anything is decoded,
// the decoder's whole-picture buffers (a progressive file's) may take no more than the working
// memory, and a file of more scans than any encoder writes is refused so decoding stays short.
#include "platform/image/jpeg_decoder.h"

#include "platform/image/decode_budget.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace wp::image {
namespace {

// More scans than this are a file made to keep the decoder busy.
constexpr int maxScans = 256;

struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void fail(j_common_ptr info) {
    Errors* errors = reinterpret_cast<Errors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void ignore(j_common_ptr, int) {} // corrupt-data warnings: the decoder goes on as best it can

void countScans(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > maxScans) {
        Errors* errors = reinterpret_cast<Errors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "the JPEG file has more than %d scans", maxScans);
        std::longjmp(errors->jump, 1);
    }
}

enum class Step { decoded, failed, tooLarge };

// The decoding itself, with nothing in this frame to destroy when libjpeg jumps out of it.
Step decode(jpeg_decompress_struct& info, Errors& errors, std::span<const std::uint8_t> bytes, Texture& out) {
    if (setjmp(errors.jump))
        return Step::failed;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = static_cast<long>(workingMemory);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > static_cast<unsigned>(maxPictureSide) ||
        info.image_height > static_cast<unsigned>(maxPictureSide)) {
        out.width = static_cast<int>(info.image_width);
        out.height = static_cast<int>(info.image_height);
        return Step::tooLarge;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgba.resize(std::size_t{info.output_width} * info.output_height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + std::size_t{info.output_scanline} * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return Step::decoded;
}

} // namespace

bool isJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

std::shared_ptr<Texture> decodeJpeg(std::span<const std::uint8_t> bytes, std::string& error) {
    jpeg_decompress_struct info{};
    Errors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = fail;
    errors.manager.emit_message = ignore;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = countScans;
    info.progress = &progress;
    auto texture = std::make_shared<Texture>();
    const Step step = decode(info, errors, bytes, *texture);
    jpeg_destroy_decompress(&info);
    switch (step) {
    case Step::decoded: return texture;
    case Step::tooLarge:
        error = "the picture is " + std::to_string(texture->width) + "x" + std::to_string(texture->height) +
                " pixels, above " + std::to_string(maxPictureSide) + "x" + std::to_string(maxPictureSide);
        return nullptr;
    case Step::failed: break;
    }
    error = std::string("the JPEG file cannot be decoded: ") + errors.message;
    return nullptr;
}

} // namespace wp::image
