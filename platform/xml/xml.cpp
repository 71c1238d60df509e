// XML parsing through pugixml: its document is checked for well-formedness beyond what pugixml
// enforces (one root, no text outside it, unique attributes, bounded depth) and copied into
// wp::xml::Element trees.
#include "platform/xml.h"

#include <pugixml.hpp>

#include <algorithm>

namespace wp::xml {
namespace {

// Line and column (from 1) of a byte offset into text.
ParseError errorAt(std::string_view text, std::ptrdiff_t offset, const std::string& what) {
    const std::size_t end = offset < 0 ? 0 : std::min(static_cast<std::size_t>(offset), text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return ParseError(what, line, end - lineStart + 1);
}

class Converter {
public:
    explicit Converter(std::string_view text) : text_(text) {}

    void convert(const pugi::xml_node& from, Element& to, std::size_t depth) {
        if (depth > maxDepth)
            throw errorAt(text_, from.offset_debug(), "elements nested deeper than " + std::to_string(maxDepth) + " levels");
        to.name = from.name();
        for (const pugi::xml_attribute& a : from.attributes())
            to.attributes.push_back({a.name(), a.value()});
        checkUniqueAttributes(from, to);
        for (const pugi::xml_node& child : from.children()) {
            if (child.type() != pugi::node_element)
                continue;
            to.children.emplace_back();
            convert(child, to.children.back(), depth + 1);
        }
    }

private:
    void checkUniqueAttributes(const pugi::xml_node& node, const Element& element) const {
        if (element.attributes.size() < 2)
            return;
        std::vector<std::string_view> names;
        names.reserve(element.attributes.size());
        for (const Attribute& a : element.attributes)
            names.push_back(a.name);
        std::sort(names.begin(), names.end());
        const auto twice = std::adjacent_find(names.begin(), names.end());
        if (twice != names.end())
            throw errorAt(text_, node.offset_debug(),
                          "element <" + element.name + "> has the attribute \"" + std::string(*twice) + "\" twice");
    }

    std::string_view text_;
};

} // namespace

const std::string* Element::attribute(std::string_view attributeName) const {
    for (const Attribute& a : attributes)
        if (a.name == attributeName)
            return &a.value;
    return nullptr;
}

Element parse(std::string_view text) {
    pugi::xml_document document;
    // Fragment mode keeps text outside the root, so that it can be refused below.
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result)
        throw errorAt(text, result.offset, result.description());

    pugi::xml_node root;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            throw errorAt(text, node.offset_debug(), "text outside the root element");
        if (node.type() != pugi::node_element)
            continue;
        if (root)
            throw errorAt(text, node.offset_debug(), "a second root element <" + std::string(node.name()) + ">");
        root = node;
    }
    if (!root)
        throw errorAt(text, static_cast<std::ptrdiff_t>(text.size()), "no root element");

    Element element;
    Converter(text).convert(root, element, 1);
    return element;
}

} // namespace wp::xml
