// The cross-promotion picture cache in the persistent data folder: the file name of a cached
// picture (never one that leads outside the folder), and reading and writing its bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wp {

// Largest promotion picture downloaded, in bytes.
inline constexpr std::size_t maxPictureBytes = 8 << 20;

// True when a package name can be part of a file name in the data folder: not empty, and no
// "/", "\", ".." or NUL in it.
[[nodiscard]] bool isPlainPackageName(std::string_view package);

// True for an http:// or https:// link (any case): promotion pictures come only from the web,
// never from local files named by a downloaded document.
[[nodiscard]] bool isWebLink(std::string_view link);

// PACKAGE + LINKKEY + ".png" ("com.example.game#icon.png"), or nothing when the package is not a
// plain package name or the link key holds a "/", "\", ".." or NUL.
[[nodiscard]] std::optional<std::string> cachedPictureName(std::string_view package, std::string_view linkKey);

// The whole file, or nothing (after an error in the log) when it cannot be read.
[[nodiscard]] std::optional<std::string> readCachedPicture(const std::filesystem::path& file);

// Writes the bytes as the whole file; false (after an error in the log, with no half-written
// file left behind) when that fails.
bool writeCachedPicture(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

} // namespace wp
