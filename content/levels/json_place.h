// Where a value named by its path ("levels[3].objectives[0].kind", as DataNode says it) starts in
// the text of a well-formed JSON document, as a line and a column counted from 1.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace wp::content {

struct TextPlace {
    std::size_t line = 0;
    std::size_t column = 0; // in bytes
};

// Nothing when the path names no value of the document (or the text is not well-formed). An
// empty path is the top-level value.
[[nodiscard]] std::optional<TextPlace> placeOfPath(std::string_view text, std::string_view path);

} // namespace wp::content
