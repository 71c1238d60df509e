// Texts between UTF-8 and UTF-16: Chinese, emoji (surrogate pairs) and NULs both ways unchanged,
// malformed input replaced by U+FFFD and flagged. No virtual machine needed.
#include "platform/jni/jni_strings.h"

#include <gtest/gtest.h>

namespace wp::jni {
namespace {

using namespace std::string_literals;

TEST(JniStringsTest, ValidTextsGoBothWaysUnchanged) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},           {"Click", u"Click"}, {"点击开始", u"点击开始"},  {"🚗💥", u"\xD83D\xDE97\xD83D\xDCA5"},
        {"a\0b"s, u"a\0b"s}, {"\0"s, u"\0"s},     {"é€𐍈", u"é€\xD800\xDF48"}, {"\U0010FFFF", u"\xDBFF\xDFFF"},
    };
    for (const Case& c : cases) {
        const auto to = utf8ToUtf16(c.utf8);
        EXPECT_EQ(to.text, c.utf16) << c.utf8;
        EXPECT_FALSE(to.replaced) << c.utf8;
        const auto back = utf16ToUtf8(c.utf16);
        EXPECT_EQ(back.text, c.utf8);
        EXPECT_FALSE(back.replaced) << c.utf8;
    }
}

TEST(JniStringsTest, MalformedUtf8IsReplaced) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\xFFFD"
         "b"},               // a byte that never starts a sequence
        {"\xC3", u"\xFFFD"}, // cut short at the end
        {"\xE4\xB8"
         "x",
         u"\xFFFD"
         "x"},                           // cut short before another character
        {"\xC0\xAF", u"\xFFFD"},         // overlong '/': one sequence, one replacement
        {"\xE0\x80\xAF", u"\xFFFD"},     // overlong, three bytes
        {"\xED\xA0\x80", u"\xFFFD"},     // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD"}, // above U+10FFFF
        {"\x80", u"\xFFFD"},             // a lone continuation byte
    };
    for (const Case& c : cases) {
        const auto to = utf8ToUtf16(c.utf8);
        EXPECT_EQ(to.text, c.utf16) << testing::PrintToString(c.utf8);
        EXPECT_TRUE(to.replaced) << testing::PrintToString(c.utf8);
    }
}

TEST(JniStringsTest, UnpairedSurrogatesFromJavaAreReplaced) {
    const std::u16string cases[] = {u"\xD83D", u"x\xDE97", u"\xDE97\xD83D"};
    for (const std::u16string& text : cases) {
        const auto back = utf16ToUtf8(text);
        EXPECT_TRUE(back.replaced);
        EXPECT_NE(back.text.find("\xEF\xBF\xBD"), std::string::npos);
    }
}

} // namespace
} // namespace wp::jni
