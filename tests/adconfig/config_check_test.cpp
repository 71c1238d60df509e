// The config checker: a clean document has no problems; each kind of mistake is named once.
#include "adconfig/config_check.h"

#include "tests/adconfig/config_fixture.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

using Kind = ReaderXMLController::XMLType;

// Hands parsed documents to checkConfigDocument together with a kind and compares the complete
// list of messages, so a missing, extra or reordered message fails. The kind matters as much as
// the text: an attribute accepted in one kind of document is reported in another. No reader or
// engine is set up here, since the checker works from the element tree alone.
TEST(ConfigCheck, ACleanDocumentHasNoProblems) {
    // Both switches must be "false" here, because a local document that tries to turn either on is
    // reported. The empty PakgeB is accepted as a link that is not set, whereas an empty order
    // text would be a problem.
    const std::string xml = test::document({{{"CheckAdmb", "false"},
                                             {"FbInter_ID", "1"},
                                             {"AO_UR", "http://a"},
                                             {"Inster_StartAdOrder", "admob,fb"},
                                             {"PakgeA", "http://h/com.a.png"},
                                             {"PakgeB", ""},
                                             {"CheckAdIcon", "false"}}});
    EXPECT_EQ(checkConfigDocument(xml::parse(xml), Kind::local), std::vector<std::string>{});
    // The order is accepted only because CheckAdmb is on in the same element; without it a global
    // document would ignore the order.
    const std::string global =
        test::document({{{"CheckAdmb", "true"}, {"Video_AdOrder", "unity"}, {"CheckAdIcon", "true"}}});
    EXPECT_EQ(checkConfigDocument(xml::parse(global), Kind::Global), std::vector<std::string>{});
}

TEST(ConfigCheck, NamesEveryMistake) {
    struct Case {
        Kind kind;
        std::string xml;
        // Messages in the order the checker returns them: by element, then by attribute, then by
        // token within an order.
        std::vector<std::string> problems;
    };
    // An order is split as the reader splits it: "unity, fb,,admob " gives "unity", " fb", "" and
    // "admob ", so three of the four tokens are reported, and an empty order counts as one empty
    // token. In the global order case, element 1 is reported because CheckAdmb starts off, while
    // element 2 turns it on with "t" and passes. Attribute names are matched by exact case, so
    // FbInter_Id is unknown. Each bad link gets a single message.
    const Case cases[] = {
        {Kind::local, "<Config/>", {"the root element <Config> has no ADDIDs element; the document sets nothing"}},
        {Kind::local,
         "<Config><ADDID FbInter_ID='1'/><ADDIDs/></Config>",
         {"element <ADDID> under <Config> is ignored; only ADDIDs elements are read"}},
        {Kind::local,
         "<C><ADDIDs FbInter_Id='1'/><ADDIDs FbInter_ID='1' flurry_ID='2'/></C>",
         {"ADDIDs element 1: unknown attribute \"FbInter_Id\" is ignored",
          "ADDIDs element 2: unknown attribute \"flurry_ID\" is ignored"}},
        {Kind::Acount,
         "<C><ADDIDs FbInter_ID='1' CheckNative='true' GO_UR='x' CheckAdmb='true' PakgeA=''/></C>",
         {"ADDIDs element 1: FbInter_ID is not read from an account document",
          "ADDIDs element 1: CheckNative is not read from an account document",
          "ADDIDs element 1: GO_UR is not read from an account document",
          "ADDIDs element 1: CheckAdmb is not read from an account document"}},
        {Kind::local,
         "<C><ADDIDs CheckAdmb='true' CheckAdIcon='True'/></C>",
         {"ADDIDs element 1: CheckAdmb is \"true\", but a local document always switches it off",
          "ADDIDs element 1: CheckAdIcon is \"True\", but a local document always switches it off"}},
        {Kind::Global,
         "<C><ADDIDs Inster_GPAdOrder='fb'/><ADDIDs CheckAdmb='t' Inster_GPAdOrder='fb'/></C>",
         {"ADDIDs element 1: Inster_GPAdOrder is ignored: a global document reads ad orders only while CheckAdmb is "
          "on"}},
        {Kind::Acount,
         "<C><ADDIDs Video_AdOrder='unity, fb,,admob ' Inster_GPAdOrder=''/></C>",
         {"ADDIDs element 1: Video_AdOrder: network token \" fb\" has blanks around it",
          "ADDIDs element 1: Video_AdOrder has an empty network token",
          "ADDIDs element 1: Video_AdOrder: network token \"admob \" has blanks around it",
          "ADDIDs element 1: Inster_GPAdOrder has an empty network token"}},
        {Kind::Global,
         "<C><ADDIDs PakgeA='com.a.png' FULAdB='http://h/noextension' PakgeC='http://h/a..b.png' "
         "FULAdD='file:///etc/com.e.png'/></C>",
         {"ADDIDs element 1: PakgeA \"com.a.png\" has no package name (PACKAGE.EXT as its last path segment); the link "
          "is skipped",
          "ADDIDs element 1: FULAdB \"http://h/noextension\" has no package name (PACKAGE.EXT as its last path "
          "segment); the link is skipped",
          "ADDIDs element 1: PakgeC \"http://h/a..b.png\": its package name \"a..b\" cannot name a cached picture; the "
          "link is skipped",
          "ADDIDs element 1: FULAdD \"file:///etc/com.e.png\" is not an http:// or https:// link; the link is "
          "skipped"}},
    };
    // A mismatch does not stop the loop, and the document is printed to tell which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(checkConfigDocument(xml::parse(c.xml), c.kind), c.problems) << c.xml;
}

} // namespace
} // namespace wp
