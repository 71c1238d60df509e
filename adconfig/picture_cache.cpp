// Names, reads and writes of cached promotion pictures.
#include "adconfig/picture_cache.h"

#include "platform/log.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace wp {

namespace {

// Names come from downloaded documents: they must stay names inside the data folder.
bool hasPathSyntax(std::string_view part) {
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it and look for the two slashes only.
    return part.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
           part.find("..") != std::string_view::npos;
}

} // namespace

bool isPlainPackageName(std::string_view package) { return !package.empty() && !hasPathSyntax(package); }

bool isWebLink(std::string_view link) {
    const auto startsWith = [&](std::string_view scheme) {
        if (link.size() < scheme.size())
            return false;
        // Only the link is lowered, so a scheme must be passed in lower case. The cast matters
        // because tolower is undefined for negative char values.
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(link[i])) != scheme[i])
                return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

std::optional<std::string> cachedPictureName(std::string_view package, std::string_view linkKey) {
    // Unlike the package, the link key may be empty.
    if (!isPlainPackageName(package) || hasPathSyntax(linkKey))
        return std::nullopt;
    return std::string(package) + std::string(linkKey) + ".png";
}

std::optional<std::string> readCachedPicture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::error("cannot open the cached picture " + file.string());
        return std::nullopt;
    }
    // Stream buffer iterators copy raw bytes without skipping whitespace. An empty file gives an
    // empty string, not nullopt.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        log::error("cannot read the cached picture " + file.string());
        return std::nullopt;
    }
    return bytes;
}

bool writeCachedPicture(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a full disk shows in the stream state tested
        // next. A failed open also ends up there as false.
        out.close();
        if (out)
            return true;
    }
    // The stream's block has ended, so the file is closed before it is removed. The error code
    // keeps remove from throwing.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    log::error("cannot write the cached picture " + file.string());
    return false;
}

} // namespace wp
