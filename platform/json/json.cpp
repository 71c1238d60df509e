// JSON documents through nlohmann-json's event parser, built straight into our value tree (one
// pass, no second tree), with repeated keys and deep nesting refused.
#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace wp::json {
namespace {

// Line and column (from 1) of the byte at `offset`.
std::pair<std::size_t, std::size_t> placeOf(std::string_view text, std::size_t offset) {
    // An offset past the end counts as the end.
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
    return {line, column};
}

// The library's message without its own prefix ("[json.exception...] parse error at ...: ").
std::string plainMessage(const std::string& what) {
    const std::size_t column = what.find("column ");
    const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Grows the value tree from the parser's events. `frames_` is the stack of open containers: a
// start event places an empty container in the tree and pushes its address, the values that follow
// go into the top frame, and an end event pops it. A handler that returns false stops the parse,
// with the reason left in `failure` or `syntax`.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    Value root;
    std::string failure;      // a refusal of ours (repeated key, too deep)
    std::string syntax;       // the library's message
    std::size_t syntaxAt = 0; // byte offset of the library's error

    bool null() override { return place(Value{}) != nullptr; }
    bool boolean(bool b) override { return place(Value{.kind = Kind::boolean, .boolean = b}) != nullptr; }
    bool number_integer(number_integer_t n) override { return number(static_cast<double>(n)); }
    bool number_unsigned(number_unsigned_t n) override { return number(static_cast<double>(n)); }
    bool number_float(number_float_t n, const string_t&) override { return number(n); }
    bool string(string_t& s) override { return place(Value{.kind = Kind::text, .text = std::move(s)}) != nullptr; }
    bool binary(binary_t&) override { return refuse("binary values are not JSON"); }

    bool start_object(std::size_t) override { return open(Kind::object); }
    bool key(string_t& k) override {
        Frame& top = frames_.back();
        // The set takes a copy, which leaves `k` whole for the message and for the move below.
        if (!top.keys.insert(k).second)
            return refuse("the key \"" + k + "\" appears twice in " + path());
        top.key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Kind::array); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        syntax = plainMessage(ex.what());
        // Turns a position counted from 1 into an offset from 0, so 5 gives 4; the test keeps 0
        // from wrapping round.
        syntaxAt = position > 0 ? position - 1 : 0;
        return false;
    }

private:
    // `container` points into the tree. It stays valid because values are added only to the top
    // frame's container: the vector that holds an open container cannot grow, and so cannot move
    // it, until that container is closed.
    struct Frame {
        Value* container;
        std::string key;            // objects: the member being read
        std::set<std::string> keys; // objects: keys seen so far
    };

    bool number(double n) { return place(Value{.kind = Kind::number, .number = n}) != nullptr; }

    // Adds a finished value or a newly opened container to the innermost open one, or makes it the
    // root when none is open, and returns its address in the tree.
    Value* place(Value v) {
        if (frames_.empty()) {
            root = std::move(v);
            return &root;
        }
        Frame& top = frames_.back();
        if (top.container->kind == Kind::array) {
            top.container->items.push_back(std::move(v));
            return &top.container->items.back();
        }
        // The key is copied, not moved, because path() still reads it from this frame while the
        // member's value is open.
        top.container->members.push_back({top.key, std::move(v)});
        return &top.container->members.back().value;
    }

    bool open(Kind kind) {
        // With 128 containers open, the next one is refused before it is added to the tree.
        if (frames_.size() >= maxDepth)
            return refuse("values are nested deeper than " + std::to_string(maxDepth) + " levels");
        Value* made = place(Value{.kind = kind});
        // Pushed only after place(), which needs the parent to be the top frame still.
        frames_.push_back({made, {}, {}});
        return true;
    }

    bool close() {
        frames_.pop_back();
        return true;
    }

    bool refuse(std::string message) {
        failure = std::move(message);
        return false;
    }

    // Where the innermost open value sits, as a reader would write it ("levels[2].enemies").
    std::string path() const {
        std::string p;
        // Starts at 1 because the root has no name; each step names a frame by its place in its
        // parent. An open element is already in `items`, so with three items its index is 2.
        for (std::size_t i = 1; i < frames_.size(); ++i) {
            const Frame& parent = frames_[i - 1];
            if (parent.container->kind == Kind::array)
                p += "[" + std::to_string(parent.container->items.size() - 1) + "]";
            else
                p += (p.empty() ? "" : ".") + parent.key;
        }
        return p.empty() ? "the top-level object" : p;
    }

    std::vector<Frame> frames_;
};

} // namespace

const Value* Value::find(std::string_view key) const {
    // A linear search. The result points into this value, so it must not be used once `members`
    // changes or the value is gone.
    for (const Member& m : members)
        if (m.key == key)
            return &m.value;
    return nullptr;
}

std::string_view describe(Kind kind) {
    switch (kind) {
    case Kind::null: return "null";
    case Kind::boolean: return "true or false";
    case Kind::number: return "a number";
    case Kind::text: return "a text";
    case Kind::array: return "an array";
    case Kind::object: return "an object";
    }
    // Reached only by a number cast to Kind that matches no enumerator.
    return "a value";
}

Value parse(std::string_view text) {
    // Drops a UTF-8 byte order mark. Error places are counted from after it, so it does not shift
    // the columns of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // The library would take a NUL byte for the end of the text and ignore what follows.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const auto [line, column] = placeOf(text, nul);
        throw ParseError("a NUL byte", line, column);
    }
    TreeBuilder builder;
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &builder))
        return std::move(builder.root);
    // The handlers that refuse are given no byte offset, so such an error carries 0 for line and
    // column.
    if (!builder.failure.empty())
        throw ParseError(builder.failure, 0, 0);
    const auto [line, column] = placeOf(text, builder.syntaxAt);
    throw ParseError(builder.syntax.empty() ? "not a JSON document" : builder.syntax, line, column);
}

} // namespace wp::json
