// Pictures made to test the decoders' limits: PNG files whose image data inflates to any size
// (a few bytes on disk per MiB inflated), and JPEG files of any size.
#pragma once

#include <cstdint>
#include <string>

namespace wp::test {

// The bytes a `width` x `height` RGBA PNG's image data inflates to: a filter byte and the pixels
// of each row.
[[nodiscard]] std::uint64_t pngImageDataBytes(std::uint32_t width, std::uint32_t height);

// An RGBA PNG declaring `width` x `height` whose image data inflates to `inflated` zero bytes:
// with exactly pngImageDataBytes() a valid, fully transparent picture; with more, a file that
// inflates past what its header declares (about 1 KiB on disk per MiB).
[[nodiscard]] std::string pngInflatingTo(std::uint32_t width, std::uint32_t height, std::uint64_t inflated);

// A JPEG file of `width` x `height` pixels (a colour gradient), baseline or progressive.
[[nodiscard]] std::string jpegOf(int width, int height, bool progressive);

} // namespace wp::test
