// A walk over the raw text, member by member and item by item, down the steps of the path.
#include "content/levels/json_place.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <variant>
#include <vector>

namespace wp::content {
namespace {

using Step = std::variant<std::string_view, std::size_t>; // a member's key, or an array index

// Splits a path into steps: "levels[3].kind" becomes the key "levels", the index 3 and the key
// "kind". An empty path gives no steps, which is not a failure; an unclosed bracket or a bad index
// gives nothing. The keys are views into `path`, so its characters must outlive the result.
std::optional<std::vector<Step>> stepsOf(std::string_view path) {
    std::vector<Step> steps;
    std::size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '[') {
            const std::size_t close = path.find(']', i);
            if (close == std::string_view::npos)
                return std::nullopt;
            std::size_t index = 0;
            const auto [end, error] = std::from_chars(path.data() + i + 1, path.data() + close, index);
            // The number must fill the brackets exactly: "[]", "[-1]", "[3x]" and an index too
            // large for size_t all end here.
            if (error != std::errc() || end != path.data() + close)
                return std::nullopt;
            steps.emplace_back(index);
            i = close + 1;
        } else {
            if (path[i] == '.')
                ++i;
            const std::size_t end = std::min(path.find_first_of(".[", i), path.size());
            steps.emplace_back(path.substr(i, end - i));
            i = end;
        }
    }
    return steps;
}

// One walker serves one walk: `at_` only moves forward, and a second `follow` would start where
// the first stopped.
class Walker {
public:
    explicit Walker(std::string_view text) : text_(text) {}

    // From the value at the current place, down `steps`; the offset of the value reached.
    std::optional<std::size_t> follow(const std::vector<Step>& steps) {
        blanks();
        for (const Step& step : steps) {
            const bool found = std::holds_alternative<std::size_t>(step) ? item(std::get<std::size_t>(step))
                                                                         : member(std::get<std::string_view>(step));
            if (!found)
                return std::nullopt;
            blanks();
        }
        return at_ < text_.size() ? std::optional(at_) : std::nullopt;
    }

private:
    // A zero byte past the end matches none of the characters tested for, so callers need no
    // bounds check of their own.
    [[nodiscard]] char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void blanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // The raw text between the quotes of the string starting here; leaves the place after it.
    std::string_view string() {
        const std::size_t start = ++at_;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. In cut-off text this can carry `at_` past the end, hence the clamp below.
        while (at_ < text_.size() && text_[at_] != '"')
            at_ += text_[at_] == '\\' ? 2 : 1;
        const std::string_view raw = text_.substr(start, std::min(at_, text_.size()) - start);
        ++at_;
        return raw;
    }
    void skipValue() {
        blanks();
        if (peek() == '"') {
            (void)string();
            return;
        }
        if (peek() != '{' && peek() != '[') {
            // A number, true, false or null runs up to the next comma, closing bracket or blank,
            // which is left unread for the caller.
            while (at_ < text_.size() && std::string_view(",]} \t\r\n").find(text_[at_]) == std::string_view::npos)
                ++at_;
            return;
        }
        // Both bracket kinds share one depth. For [1,{"a":"]"}] it goes 1, 2, 1, 0; the bracket
        // inside the string is jumped over and not counted.
        int depth = 0;
        do {
            const char c = peek();
            if (c == '"') {
                (void)string();
                continue;
            }
            depth += c == '{' || c == '[' ? 1 : c == '}' || c == ']' ? -1 : 0;
            ++at_;
        } while (depth > 0 && at_ < text_.size());
    }
    bool member(std::string_view key) {
        if (peek() != '{')
            return false;
        ++at_;
        for (blanks(); peek() == '"'; blanks()) {
            const std::string_view name = string();
            blanks();
            if (peek() != ':')
                return false;
            ++at_;
            blanks();
            // The place is now on the value's first character, where the next step must begin.
            // With duplicate keys the first one wins.
            if (name == key)
                return true;
            skipValue();
            blanks();
            if (peek() == ',')
                ++at_;
        }
        return false;
    }
    bool item(std::size_t index) {
        if (peek() != '[')
            return false;
        ++at_;
        for (std::size_t n = 0;; ++n) {
            blanks();
            // Tested before the index, so item 0 of an empty array is not found.
            if (peek() == ']' || at_ >= text_.size())
                return false;
            if (n == index)
                return true;
            skipValue();
            blanks();
            if (peek() != ',')
                return false;
            ++at_;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<TextPlace> placeOfPath(std::string_view text, std::string_view path) {
    if (text.starts_with("\xEF\xBB\xBF")) // the reader skips a byte-order mark, and so do places
        text.remove_prefix(3);
    const std::optional<std::vector<Step>> steps = stepsOf(path);
    if (!steps)
        return std::nullopt;
    const std::optional<std::size_t> offset = Walker(text).follow(*steps);
    if (!offset)
        return std::nullopt;
    const std::string_view before = text.substr(0, *offset);
    const std::size_t lastBreak = before.rfind('\n');
    return TextPlace{1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')),
                     lastBreak == std::string_view::npos ? *offset + 1 : *offset - lastBreak};
}

} // namespace wp::content
