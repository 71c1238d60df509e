// JSON documents: text parsed into a tree of values (null, true/false, numbers, texts, arrays,
// objects with their members in document order). Only platform/json knows the JSON library.
#pragma once

#include "platform/document_error.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wp::json {

struct Member;

enum class Kind { null, boolean, number, text, array, object };

// One value of a document. Numbers are doubles (integers up to 2^53 are exact).
struct Value {
    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;    // array elements
    std::vector<Member> members; // object members, in document order; keys are unique

    // The member `key` of an object, or null (also when this is not an object).
    [[nodiscard]] const Value* find(std::string_view key) const;
};

struct Member {
    std::string key;
    Value value;
};

// The name of a kind as a reader would say it ("a number", "an object").
[[nodiscard]] std::string_view describe(Kind kind);

// A text that is not a well-formed JSON document (see DocumentError).
class ParseError : public DocumentError {
public:
    ParseError(const std::string& message, std::size_t line, std::size_t column)
        : DocumentError("JSON", message, line, column) {}
};

// Deepest nesting of arrays and objects parse() accepts.
inline constexpr std::size_t maxDepth = 128;

// The value of a UTF-8 document. Throws ParseError for text that is not one well-formed value
// (comments are not allowed), for a NUL byte anywhere, for an object with a repeated key, and for
// nesting deeper than maxDepth.
[[nodiscard]] Value parse(std::string_view text);

} // namespace wp::json
