// XML parsing through expat, a conforming non-validating parser: external entities are never
// read, entity amplification is bounded, and the tree is limited to maxDepth levels.
#include "platform/xml.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>

namespace wp::xml {
namespace {

// Entity expansion may grow the input at most this many times, once it has produced this much.
constexpr float maxAmplification = 100.0f;
constexpr unsigned long long amplificationThreshold = 1u << 20;

// Line and column (from 1; the column in bytes) of a byte offset into text.
ParseError errorAt(std::string_view text, long long offset, const std::string& what) {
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

// The XML name (or, after '&', the reference up to ';') starting at offset, for messages.
std::string tokenAt(std::string_view text, long long offset) {
    if (offset < 0 || static_cast<std::size_t>(offset) >= text.size())
        return {};
    const std::string_view rest = text.substr(static_cast<std::size_t>(offset));
    const std::size_t end = rest.find_first_of(" \t\r\n=/>'\"<", 1);
    std::string_view token = rest.substr(0, std::min<std::size_t>(end, 40));
    if (token.front() == '&')
        token = token.substr(0, std::min(token.find(';'), token.size() - 1) + 1);
    return std::string(token);
}

// The message for an error expat reports at offset, with the offending token where it helps.
std::string describe(XML_Error code, std::string_view text, long long offset) {
    const std::string token = tokenAt(text, offset);
    switch (code) {
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
        if (token.size() > 1 && token[0] == '<' && token[1] != '!' && token[1] != '?')
            return "a second root element " + token + ">";
        return "text outside the root element";
    case XML_ERROR_NO_ELEMENTS: return "no root element";
    case XML_ERROR_UNDEFINED_ENTITY:
        // expat places an undefined entity of an attribute value at the start of its element.
        return token[0] == '&' ? "undefined entity " + token : "undefined entity in an attribute of " + token + ">";
    case XML_ERROR_BAD_CHAR_REF: return "reference to a character that XML does not allow: " + token;
    case XML_ERROR_DUPLICATE_ATTRIBUTE: return "the attribute \"" + token + "\" appears twice";
    case XML_ERROR_MISPLACED_XML_PI: return "an XML declaration that is not at the start of the document";
    default: return XML_ErrorString(code);
    }
}

// Builds the element tree from expat's callbacks; refuses what expat leaves to its user.
class TreeBuilder {
public:
    TreeBuilder(XML_Parser parser, std::string_view text) : parser_(parser), text_(text) {
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetSkippedEntityHandler(parser, onSkippedEntity);
        XML_SetExternalEntityRefHandler(parser, onExternalEntity);
        XML_SetEntityDeclHandler(parser, onEntityDecl);
        XML_SetAttlistDeclHandler(parser, onAttlistDecl);
    }

    // Set when a handler stopped the parse.
    const std::optional<ParseError>& refusal() const { return refusal_; }
    Element takeRoot() { return std::move(root_); }

private:
    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<TreeBuilder*>(self)->start(name, attributes);
    }
    static void XMLCALL onEnd(void* self, const XML_Char*) { static_cast<TreeBuilder*>(self)->end(); }
    static void XMLCALL onSkippedEntity(void* self, const XML_Char* name, int isParameterEntity) {
        if (!isParameterEntity)
            static_cast<TreeBuilder*>(self)->refuse("entity &" + std::string(name) +
                                                    "; is declared only in an external document, which is not read");
    }
    static int XMLCALL onExternalEntity(XML_Parser parser, const XML_Char*, const XML_Char*, const XML_Char* systemId,
                                        const XML_Char*) {
        static_cast<TreeBuilder*>(XML_GetUserData(parser))
            ->refuse("reference to an external entity (\"" + std::string(systemId ? systemId : "") +
                     "\"); external entities are not read");
        return XML_STATUS_ERROR;
    }

    static void XMLCALL onEntityDecl(void* self, const XML_Char* name, int isParameterEntity, const XML_Char* value,
                                     int valueLength, const XML_Char*, const XML_Char*, const XML_Char*,
                                     const XML_Char*) {
        if (isParameterEntity)
            return;
        auto& declared = static_cast<TreeBuilder*>(self)->declared_;
        // The first declaration of a name is the binding one.
        declared.try_emplace(
            name, value ? std::optional<std::string>(std::string(value, static_cast<std::size_t>(valueLength)))
                        : std::nullopt);
    }

    // expat hands over a default value with its entities replaced, and under an unread external
    // subset it has dropped the undefined ones: the literal itself is read from the text.
    static void XMLCALL onAttlistDecl(void* self, const XML_Char* element, const XML_Char* attribute, const XML_Char*,
                                      const XML_Char* defaultValue, int) {
        if (defaultValue)
            static_cast<TreeBuilder*>(self)->checkDefaultReferences(element, attribute);
    }

    // The first general entity referenced in `text` (or, through internal entities, in their
    // replacement texts) that the document does not declare. Once the document has an unread
    // external subset, expat drops such a reference from an attribute value without a word.
    std::optional<std::string> undefinedReference(std::string_view text) {
        for (std::size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', amp + 1)) {
            const std::size_t semicolon = text.find(';', amp);
            if (semicolon == std::string_view::npos)
                return std::nullopt;
            const std::string name(text.substr(amp + 1, semicolon - amp - 1));
            if (name.empty() || name[0] == '#' || name == "amp" || name == "lt" || name == "gt" || name == "quot" ||
                name == "apos")
                continue;
            if (auto inner = undefinedThrough(name))
                return inner;
        }
        return std::nullopt;
    }

    // undefinedReference for a reference to the entity `name`, each entity looked into once.
    std::optional<std::string> undefinedThrough(const std::string& name) {
        const auto entity = declared_.find(name);
        if (entity == declared_.end())
            return name;
        const auto [known, first] = checked_.try_emplace(name); // a loop back here counts as clean
        if (first && entity->second)
            known->second = undefinedReference(*entity->second);
        return known->second;
    }

    // The bytes of the event expat is reporting, when they lie in the document's own text.
    std::optional<std::string_view> currentEventText() const {
        const long long at = XML_GetCurrentByteIndex(parser_);
        const int count = XML_GetCurrentByteCount(parser_);
        if (count > 0 && at >= 0 && static_cast<std::size_t>(at) + static_cast<std::size_t>(count) <= text_.size())
            return text_.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(count));
        return std::nullopt;
    }

    // Refuses an attribute-list declaration whose default value names an undefined entity (only
    // entities declared before it count). expat reports the declaration at its quoted literal.
    void checkDefaultReferences(const XML_Char* element, const XML_Char* attribute) {
        if (refusal_)
            return;
        const long long at = XML_GetCurrentByteIndex(parser_);
        if (at < 0 || static_cast<std::size_t>(at) >= text_.size())
            return;
        const std::string_view rest = text_.substr(static_cast<std::size_t>(at));
        const std::size_t close = rest.find(rest.front(), 1);
        if ((rest.front() != '\'' && rest.front() != '"') || close == std::string_view::npos)
            return;
        if (const auto undefined = undefinedReference(rest.substr(1, close - 1)))
            refuse("undefined entity &" + *undefined + "; in the default value of " + attribute + " in <!ATTLIST " +
                   element + ">");
    }

    // Refuses the element when one of its attribute values names an undefined entity.
    void checkAttributeReferences(const XML_Char* name) {
        std::optional<std::string> undefined;
        if (const auto tag = currentEventText()) {
            undefined = undefinedReference(*tag);
        } else {
            // A tag from an entity's replacement text: the entities that carry markup are checked
            // (once: the declarations are all known by the first tag).
            if (!markupEntitiesChecked_) {
                markupEntitiesChecked_ = true;
                for (const auto& [entity, value] : declared_)
                    if (!undefined && value && value->find('<') != std::string::npos)
                        undefined = undefinedThrough(entity);
            }
        }
        if (undefined)
            refuse("undefined entity &" + *undefined + "; in an attribute of <" + std::string(name) + ">");
    }

    void start(const XML_Char* name, const XML_Char** attributes) {
        if (refusal_)
            return;
        if (attributes[0])
            checkAttributeReferences(name);
        if (refusal_)
            return;
        if (open_.size() >= maxDepth)
            return refuse("elements nested deeper than " + std::to_string(maxDepth) + " levels");
        Element* element = &root_;
        if (!open_.empty()) {
            open_.back()->children.emplace_back();
            element = &open_.back()->children.back();
        }
        element->name = name;
        for (const XML_Char** a = attributes; *a; a += 2)
            element->attributes.push_back({a[0], a[1]});
        // Only the innermost open element gains children, so these pointers stay valid.
        open_.push_back(element);
    }

    // expat may still report the end of an empty element after a refusal.
    void end() {
        if (!refusal_)
            open_.pop_back();
    }

    void refuse(const std::string& what) {
        if (!refusal_)
            refusal_ = errorAt(text_, XML_GetCurrentByteIndex(parser_), what);
        XML_StopParser(parser_, XML_FALSE);
    }

    XML_Parser parser_;
    std::string_view text_;
    Element root_;
    std::vector<Element*> open_;
    std::optional<ParseError> refusal_;
    std::map<std::string, std::optional<std::string>> declared_; // general entities: internal ones' texts
    std::map<std::string, std::optional<std::string>> checked_;  // entity -> undefined entity reached from it
    bool markupEntitiesChecked_ = false;
};

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

} // namespace

const std::string* Element::attribute(std::string_view attributeName) const {
    for (const Attribute& a : attributes)
        if (a.name == attributeName)
            return &a.value;
    return nullptr;
}

Element parse(std::string_view text) {
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        throw std::bad_alloc();
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), maxAmplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), amplificationThreshold);
    TreeBuilder builder(parser.get(), text);

    // expat takes lengths as int: feed longer texts in pieces.
    std::string_view rest = text;
    XML_Status status = XML_STATUS_OK;
    do {
        const std::size_t piece = std::min<std::size_t>(rest.size(), INT_MAX);
        status = XML_Parse(parser.get(), rest.data(), static_cast<int>(piece), piece == rest.size());
        rest.remove_prefix(piece);
    } while (status == XML_STATUS_OK && !rest.empty());

    if (builder.refusal())
        throw *builder.refusal();
    if (status != XML_STATUS_OK) {
        const long long offset = XML_GetCurrentByteIndex(parser.get());
        throw errorAt(text, offset, describe(XML_GetErrorCode(parser.get()), text, offset));
    }
    return builder.takeRoot();
}

} // namespace wp::xml
