// JSON documents: the value tree in document order, and the errors (with their places) for
// broken documents, repeated keys and deep nesting.
#include "platform/json.h"

#include <gtest/gtest.h>

#include <string>

namespace wp::json {
namespace {

// Parses literal texts and checks the Value tree they give, then the errors raised for bad ones. A
// lookup with find gives a null pointer for a missing key or a value that is not an object, so the
// chained lookups here depend on the keys being present. Refused texts arrive as a ParseError,
// whose line, column and message are compared.
TEST(JsonTest, ReadsEveryKindInDocumentOrder) {
    const Value v =
        parse("\xEF\xBB\xBF{\"b\": [1, -2.5, 3e2], \"a\": {\"t\": \"x\\u00e9\", \"n\": null}, \"f\": false}");
    ASSERT_EQ(v.kind, Kind::object);
    ASSERT_EQ(v.members.size(), 3u);
    EXPECT_EQ(v.members[0].key, "b"); // not sorted
    EXPECT_EQ(v.members[1].key, "a");
    const Value* b = v.find("b");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->items.size(), 3u);
    EXPECT_EQ(b->items[0].number, 1);
    EXPECT_EQ(b->items[1].number, -2.5);
    EXPECT_EQ(b->items[2].number, 300);
    EXPECT_EQ(v.find("a")->find("t")->text, "x\xC3\xA9");
    EXPECT_EQ(v.find("a")->find("n")->kind, Kind::null);
    EXPECT_EQ(v.find("f")->kind, Kind::boolean);
    EXPECT_FALSE(v.find("f")->boolean);
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(b->find("b"), nullptr); // not an object
}

TEST(JsonTest, BrokenDocumentsNameTheirPlace) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length of a literal with NUL bytes inside; converted from a
    // plain pointer, such a text would end at the first NUL.
    struct Case {
        std::string_view text;
        std::size_t line, column; // where the parser noticed it (0: no place in the text)
        const char* says;
    };
    // Columns count from 1 and mark where reading stopped: in the first case "tru" fills columns 8
    // to 10, so the error is at 11. Repeated keys have no place and are identified by their path
    // instead, such as list[1].
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", 3, 11, "invalid literal"},
        {"[1, 2", 1, 6, "unexpected end of input"},
        {"", 1, 1, "unexpected end of input"},
        {"{\"a\": 1} x", 1, 10, "expected end of input"},
        {"{\"a\": 1, // note\n \"b\": 2}", 1, 10, ""},
        {"{\"a\": {\"k\": 1, \"k\": 2}}", 0, 0, "the key \"k\" appears twice in a"},
        {"{\"list\": [{}, {\"k\": 1, \"k\": 2}]}", 0, 0, "appears twice in list[1]"},
        // A NUL byte is no end of the text.
        {"{\"a\": 1}\0garbage"sv, 1, 9, "a NUL byte"},
        {"{\"a\":\n \"x\0y\"}"sv, 2, 4, "a NUL byte"},
        {"\0"sv, 1, 1, "a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const ParseError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // rfind with start position 0 can match only at the beginning, so this demands the
            // prefix.
            EXPECT_EQ(std::string(e.what()).rfind("JSON error", 0), 0u) << e.what();
        }
    }
}

TEST(JsonTest, RefusesNestingDeeperThanTheLimit) {
    // Nesting of exactly maxDepth is still accepted; the far deeper text must end in a ParseError
    // and not exhaust the stack.
    const std::string ok = std::string(maxDepth, '[') + std::string(maxDepth, ']');
    EXPECT_EQ(parse(ok).kind, Kind::array);
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW((void)parse(deep), ParseError);
}

} // namespace
} // namespace wp::json
