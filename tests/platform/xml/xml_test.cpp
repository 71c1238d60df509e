// XML parsing: the element tree, attribute lookups, and the errors for documents that are not
// well-formed (with the place of the fault).
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <string>

namespace wp::xml {
namespace {

TEST(XmlParse, BuildsTheTreeOfElementsAndAttributes) {
    const Element root = parse("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<!-- settings -->\n"
                               "<Config version='2'>\n"
                               "  <ADDIDs a=\"1\" b='' c=\"x &amp; &lt;y&gt; &#x4E2D;\"/>\n"
                               "  text is dropped\n"
                               "  <Other><Inner deep=\"yes\"/></Other>\n"
                               "</Config>\n");
    EXPECT_EQ(root.name, "Config");
    ASSERT_EQ(root.children.size(), 2u);
    const Element& ids = root.children[0];
    EXPECT_EQ(ids.name, "ADDIDs");
    ASSERT_EQ(ids.attributes.size(), 3u);
    EXPECT_EQ(ids.attributes[0].name, "a");
    EXPECT_EQ(*ids.attribute("a"), "1");
    ASSERT_NE(ids.attribute("b"), nullptr);
    EXPECT_EQ(*ids.attribute("b"), "");
    EXPECT_EQ(*ids.attribute("c"), "x & <y> \xE4\xB8\xAD");
    EXPECT_EQ(ids.attribute("missing"), nullptr);
    EXPECT_EQ(root.children[1].children.at(0).name, "Inner");
    EXPECT_EQ(*root.attribute("version"), "2");
}

TEST(XmlParse, RefusesDocumentsThatAreNotWellFormed) {
    struct Case {
        const char* text;
        std::size_t line, column;
        const char* reason;
    };
    const Case cases[] = {
        {"", 1, 1, "no root element"},
        {"<!-- only a comment -->", 1, 24, "no root element"},
        {"<a>\n<b></a>", 2, 6, "Start-end tags mismatch"},
        {"<a x='1' x='2'/>", 1, 2, "element <a> has the attribute \"x\" twice"},
        {"<a/>\n<b/>", 2, 2, "a second root element <b>"},
        {"<a/>tail", 1, 5, "text outside the root element"},
        {"lead<a/>", 1, 1, "text outside the root element"},
        {"not xml at all", 1, 1, "text outside the root element"},
        {"<a x=1/>", 1, 6, "Error parsing element attribute"},
    };
    for (const Case& c : cases) {
        try {
            (void)parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ParseError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_EQ(e.column(), c.column) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.text << " -> " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("XML error at line ", 0), 0u) << e.what();
        }
    }
}

TEST(XmlParse, LimitsTheNestingDepth) {
    const auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += "<e>";
        for (std::size_t i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    EXPECT_NO_THROW((void)parse(nested(maxDepth)));
    EXPECT_THROW((void)parse(nested(maxDepth + 1)), ParseError);
    EXPECT_THROW((void)parse(nested(100000)), ParseError);
}

} // namespace
} // namespace wp::xml
