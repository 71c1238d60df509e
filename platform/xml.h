// XML documents: text parsed into a tree of elements (name, attributes in document order, child
// elements). Only platform/xml knows the XML library; the game sees this tree.
#pragma once

#include "platform/document_error.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wp::xml {

struct Attribute {
    std::string name;
    std::string value; // entities and character references already replaced
};

struct Element {
    std::string name;
    std::vector<Attribute> attributes; // in document order; names are unique
    std::vector<Element> children;     // child elements in document order (text is dropped)

    // The value of the attribute `name`, or null when the element has no such attribute (an
    // attribute present with an empty value gives a pointer to "").
    [[nodiscard]] const std::string* attribute(std::string_view attributeName) const;
};

// A text that is not a well-formed XML document (see DocumentError).
class ParseError : public DocumentError {
public:
    ParseError(const std::string& message, std::size_t line, std::size_t column)
        : DocumentError("XML", message, line, column) {}
};

// Deepest nesting of elements parse() accepts (the root is level 1).
inline constexpr std::size_t maxDepth = 256;

// The root element of a UTF-8 document (a byte-order mark is skipped). Entities declared in the
// document itself are replaced; external entities are never read. Throws ParseError for text that
// is not well-formed XML (broken markup, undefined entities in text or in attribute values,
// references to characters XML does not allow, a misplaced XML declaration, no root element or
// more than one, text outside the root, duplicate attributes), for a document that needs an entity
// of an external document, for entity expansion beyond a bounded amplification, and for elements
// nested deeper than maxDepth.
[[nodiscard]] Element parse(std::string_view text);

} // namespace wp::xml
