// Pictures: a texture decoded from PNG or JPEG bytes, as 8-bit RGBA pixels, and PNG encoding.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace wp {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, rows top to bottom
};

// Widest and tallest picture decoded, in pixels.
inline constexpr int maxPictureSide = 4096;

// The decoded picture, or null (with the reason in `error` when given) for bytes that are not a
// PNG or JPEG picture, that declare a picture wider or taller than maxPictureSide (refused from
// the header, before any pixel is decoded), or whose data would take more memory than the
// picture's pixels (4 x width x height bytes of the declared size) and 1 MiB: a PNG whose image
// data inflates past what its size needs, a JPEG whose whole-picture buffers would.
[[nodiscard]] std::shared_ptr<Texture> decodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Pictures decodeImage has decoded (or refused) on the calling thread so far: how a caller shows
// that its frames leave decoding to the worker.
[[nodiscard]] std::uint64_t picturesDecodedOnThisThread();

// A picture being decoded on the pictures' worker thread, in the order asked.
class PictureDecoding {
public:
    // True once the decode has ended; texture() and error() are read after that.
    [[nodiscard]] bool done() const { return done_.load(std::memory_order_acquire); }
    // The picture, or null with the reason in error().
    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return texture_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    friend class PictureWorker;
    std::vector<std::uint8_t> bytes_;
    std::shared_ptr<Texture> texture_;
    std::string error_;
    std::atomic<bool> done_ = false;
};

// Starts decoding `bytes` off the calling thread; a routine waits for it with
// co_await WaitUntil{[decoding = decoding.get()] { return decoding->done(); }}.
[[nodiscard]] std::shared_ptr<const PictureDecoding> decodeImageInBackground(std::vector<std::uint8_t> bytes);

// Blocks until no picture is queued or decoding, or until `until`: a run that plays frames faster
// than real time gives the decodes in flight a frame's real time, as a real frame would.
void waitForPictures(std::chrono::steady_clock::time_point until);

// The picture as PNG bytes (empty for a texture whose pixels do not match its size).
[[nodiscard]] std::vector<std::uint8_t> encodePng(const Texture& picture);

} // namespace wp
