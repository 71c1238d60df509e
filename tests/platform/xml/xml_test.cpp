// XML parsing: the element tree, attribute lookups, and the errors for documents that are not
// well-formed (with the place of the fault).
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace wp::xml {
namespace {

// The document opens with a UTF-8 byte order mark, which must not count as content before the XML
// declaration. The comment and the loose text leave no trace in the tree, so the root has just two
// children.
TEST(XmlParse, BuildsTheTreeOfElementsAndAttributes) {
    const Element root = parse("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<!-- settings -->\n"
                               "<Config version='2'>\n"
                               "  <ADDIDs a=\"1\" b='' c=\"x &amp; &lt;y&gt; &#x4E2D;\"/>\n"
                               "  text is dropped\n"
                               "  <Other><Inner deep=\"yes\"/></Other>\n"
                               "</Config>\n");
    EXPECT_EQ(root.name, "Config");
    // Fatal, as are the other ASSERT checks here, because the lines after it index or dereference
    // what it has checked.
    ASSERT_EQ(root.children.size(), 2u);
    const Element& ids = root.children[0];
    EXPECT_EQ(ids.name, "ADDIDs");
    ASSERT_EQ(ids.attributes.size(), 3u);
    // Attributes keep their document order.
    EXPECT_EQ(ids.attributes[0].name, "a");
    EXPECT_EQ(*ids.attribute("a"), "1");
    // An empty attribute yields a pointer to an empty string and an absent one yields null, so
    // callers can tell the two apart.
    ASSERT_NE(ids.attribute("b"), nullptr);
    EXPECT_EQ(*ids.attribute("b"), "");
    // The character reference &#x4E2D; arrives as its three UTF-8 bytes, E4 B8 AD.
    EXPECT_EQ(*ids.attribute("c"), "x & <y> \xE4\xB8\xAD");
    EXPECT_EQ(ids.attribute("missing"), nullptr);
    EXPECT_EQ(root.children[1].children.at(0).name, "Inner");
    EXPECT_EQ(*root.attribute("version"), "2");
}

TEST(XmlParse, RefusesDocumentsThatAreNotWellFormed) {
    struct Case {
        const char* text;
        // Both count from 1. In the mismatched tag row the second line is "<b></a>": "<b>" takes
        // columns 1 to 3 and "</" 4 and 5, so the fault is reported at the name in column 6.
        std::size_t line, column;
        const char* reason;
    };
    // An undefined entity in text is placed at its ampersand, but one in an attribute at the start
    // of the tag, hence column 1. Forbidden character references are placed at the ampersand in
    // both. The four refused ones are zero, a surrogate, a value just above U+10FFFF and a control
    // character that XML 1.0 excludes.
    const Case cases[] = {
        // the document as a whole
        {"", 1, 1, "no root element"},
        {"<!-- only a comment -->", 1, 24, "no root element"},
        {"<a/>\n<b/>", 2, 1, "a second root element <b>"},
        {"<a/>tail", 1, 5, "text outside the root element"},
        {"lead<a/>", 1, 5, "not well-formed"},
        {"not xml at all", 1, 1, "syntax error"},
        {" <?xml version='1.0'?><a/>", 1, 2, "XML declaration that is not at the start"},
        {"<?xml version='1.0'?>\n<?xml version='1.0'?><a/>", 2, 1, "XML declaration that is not at the start"},
        {"<a><?xml version='1.0'?></a>", 1, 4, "XML declaration that is not at the start"},
        // markup
        {"<a>\n<b></a>", 2, 6, "mismatched tag"},
        {"<a x=1/>", 1, 6, "not well-formed"},
        {"<a x='1' x='2'/>", 1, 10, "the attribute \"x\" appears twice"},
        {"<a x='<'/>", 1, 7, "not well-formed"},
        {"<a><!-- one -- two --></a>", 1, 15, "not well-formed"},
        {"<a>\x01</a>", 1, 4, "not well-formed"},
        {"<a x='\x1F'/>", 1, 7, "not well-formed"},
        {"<a>\xFF</a>", 1, 4, "not well-formed"},
        // entities and character references
        {"<a>a&bogus;b</a>", 1, 5, "undefined entity &bogus;"},
        {"<a x='&bogus;'/>", 1, 1, "undefined entity in an attribute of <a>"},
        {"<a>x & y</a>", 1, 7, "not well-formed"},
        {"<a>&#xZZ;</a>", 1, 7, "not well-formed"},
        {"<a>x&#0;y</a>", 1, 5, "not allow: &#0;"},
        {"<a x='&#xD800;'/>", 1, 7, "not allow: &#xD800;"},
        {"<a>&#x110000;</a>", 1, 4, "not allow: &#x110000;"},
        {"<a>&#1;</a>", 1, 4, "not allow: &#1;"},
    };
    for (const Case& c : cases) {
        try {
            (void)parse(c.text);
            // Reached only if the parser accepted the document. The failure is not fatal, so the
            // remaining cases still run; an exception of another type is not caught here and ends
            // the test.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ParseError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text << " -> " << e.what();
            EXPECT_EQ(e.column(), c.column) << c.text << " -> " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.text << " -> " << e.what();
            // Every message must begin with this prefix, whatever the reason after it.
            EXPECT_EQ(std::string(e.what()).rfind("XML error at line ", 0), 0u) << e.what();
        }
    }
}

TEST(XmlParse, ReadsEntitiesOfTheInternalSubsetAndNeverExternalOnes) {
    // The reference to who is replaced by "the &amp; park", whose own reference is resolved in
    // turn, giving "the & park". The element has no kind attribute, so its value comes from the
    // ATTLIST default.
    const Element root = parse("<!DOCTYPE a [<!ENTITY who 'the &amp; park'><!ATTLIST a kind CDATA 'wreck'>]>"
                               "<a x='&who;'/>");
    EXPECT_EQ(*root.attribute("x"), "the & park");
    EXPECT_EQ(*root.attribute("kind"), "wreck");

    // An external subset or parameter entity is skipped unread; a document that then needs one of
    // its entities is refused.
    EXPECT_EQ(parse("<!DOCTYPE a SYSTEM 'file:///etc/hostname'><a/>").name, "a");
    // The parameter entity is declared and then used, which is where a parser that loads external
    // entities would open the file.
    EXPECT_EQ(parse("<!DOCTYPE a [<!ENTITY % p SYSTEM 'file:///etc/hostname'> %p;]><a/>").name, "a");
    // Entities of the internal subset must still work beside an unread external one. Using tag in
    // the text creates a real child element: &#65; had become "A" when the entity was declared,
    // and &who; is resolved when the markup is parsed, so y ends as "the & parkA".
    const Element declared =
        parse("<!DOCTYPE a SYSTEM 'x'[<!ENTITY who 'the &amp; park'><!ENTITY tag \"<b y='&who;&#65;'/>\">]>"
              "<a x='&who;&lt;'>&tag;</a>");
    EXPECT_EQ(*declared.attribute("x"), "the & park<");
    EXPECT_EQ(*declared.children.at(0).attribute("y"), "the & parkA");
    // References inside a default value are resolved as well: "the ", then "park" for who, then
    // "&".
    const Element defaulted =
        parse("<!DOCTYPE a SYSTEM 'x'[<!ENTITY who 'park'><!ATTLIST a kind CDATA 'the &who;&amp;'>]><a/>");
    EXPECT_EQ(*defaulted.attribute("kind"), "the park&");
    // Each pair is a document and a part of the message it must produce. The rows with an external
    // part guard against a missing entity being dropped silently, since a parser that skipped
    // declarations cannot be sure the entity is undefined. The last row has no external part and
    // is matched only by the general wording.
    const std::pair<const char*, const char*> refused[] = {
        {"<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/hostname'>]><a>&e;</a>", "external entities are not read"},
        {"<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/hostname'>]><a x='&e;'/>", "external entity in attribute"},
        {"<!DOCTYPE a SYSTEM 'file:///etc/hostname'><a>&e;</a>", "entity &e; is declared only in an external"},
        {"<!DOCTYPE a [<!ENTITY % p SYSTEM 'file:///etc/hostname'> %p;]><a>&e;</a>",
         "entity &e; is declared only in an external"},
        // In attribute values as in text, with or without an unread external subset, directly or
        // through an entity of the internal subset, in the document or in an entity's markup.
        {"<!DOCTYPE a SYSTEM 'file:///etc/hostname'><a FbInter_ID='abc&undefinedhere;def'/>",
         "undefined entity &undefinedhere; in an attribute of <a>"},
        {"<!DOCTYPE a [<!ENTITY % p SYSTEM 'file:///etc/hostname'> %p;]><a><b x='&amp;&undefined;'/></a>",
         "undefined entity &undefined; in an attribute of <b>"},
        {"<!DOCTYPE a SYSTEM 'x'[<!ENTITY who 'the &nobody; park'>]><a x='&who;'/>",
         "undefined entity &nobody; in an attribute of <a>"},
        {"<!DOCTYPE a SYSTEM 'x'[<!ENTITY tag \"<b y='&nobody;'/>\">]><a>&tag;</a>",
         "undefined entity &nobody; in an attribute of <b>"},
        // In an attribute's default value: directly, through an entity, or naming an entity
        // declared only after it; whether or not an element takes the default.
        {"<!DOCTYPE a SYSTEM 'x'[<!ATTLIST a kind CDATA 'ab&nobody;c'>]><a/>",
         "undefined entity &nobody; in the default value of kind in <!ATTLIST a>"},
        {"<!DOCTYPE a SYSTEM 'x'[<!ENTITY who 'the &nobody; park'><!ATTLIST a kind CDATA \"&who;\">]><a kind='k'/>",
         "undefined entity &nobody; in the default value of kind in <!ATTLIST a>"},
        {"<!DOCTYPE a SYSTEM 'x'[<!ATTLIST b kind CDATA '&late;'><!ENTITY late 'x'>]><a><b/></a>",
         "undefined entity &late; in the default value of kind in <!ATTLIST b>"},
        {"<!DOCTYPE a [<!ATTLIST a kind CDATA 'ab&nobody;c'>]><a/>", "undefined entity"},
    };
    // Only the reason is checked here; positions are covered by the table of malformed documents.
    for (const auto& [text, reason] : refused) {
        try {
            (void)parse(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ParseError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << text << " -> " << e.what();
        }
    }
}

// Each entity refers ten times to the one before, so e9 stands for 10^9 copies of e0. At 29
// characters each that is 29 billion characters from a document of well under a kilobyte.
TEST(XmlParse, BoundsEntityAmplification) {
    std::string text = "<!DOCTYPE a [<!ENTITY e0 'laugh laugh laugh laugh laugh'>";
    for (int i = 1; i < 10; ++i) {
        text += "<!ENTITY e" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k)
            text += "&e" + std::to_string(i - 1) + ";";
        text += "'>";
    }
    // One reference in an attribute is enough to set off the whole expansion.
    text += "]><a x='&e9;'/>";
    try {
        (void)parse(text);
        ADD_FAILURE() << "a document of 10^9 laughs was expanded";
    } catch (const ParseError& e) {
        // The message must name the amplification, so that a refusal for some other reason does
        // not pass as this protection.
        EXPECT_NE(std::string(e.what()).find("amplification"), std::string::npos) << e.what();
    }
}

TEST(XmlParse, LimitsTheNestingDepth) {
    // Builds a chain of elements inside each other; depth 2 gives "<e><e></e></e>". The text is
    // well-formed at any depth, so a refusal can only come from the limit.
    const auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += "<e>";
        for (std::size_t i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    // The limit is inclusive and the root counts as the first level: exactly maxDepth passes and
    // one more is refused.
    EXPECT_NO_THROW((void)parse(nested(maxDepth)));
    EXPECT_THROW((void)parse(nested(maxDepth + 1)), ParseError);
    // Far beyond the limit the result must still be a ParseError and not an exhausted stack.
    EXPECT_THROW((void)parse(nested(100000)), ParseError);
}

} // namespace
} // namespace wp::xml
