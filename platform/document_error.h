// A text that is not a well-formed document of some format: what() reads
// "FORMAT error at line L, column C: ..." (line and column count from 1; column in bytes), or
// "FORMAT error: ..." when there is no place (line 0).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wp {

class DocumentError : public std::runtime_error {
public:
    DocumentError(std::string_view format, const std::string& message, std::size_t line, std::size_t column)
        : std::runtime_error(
              std::string(format) + " error" +
              (line > 0 ? " at line " + std::to_string(line) + ", column " + std::to_string(column) : "") + ": " +
              message),
          line_(line), column_(column) {}
    [[nodiscard]] std::size_t line() const { return line_; }
    [[nodiscard]] std::size_t column() const { return column_; }

private:
    std::size_t line_;
    std::size_t column_;
};

} // namespace wp
