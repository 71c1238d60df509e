// Reading a configuration document into the singleton: the attribute table against the binding
// table, the value rules (text, switch, "CheckAdmb", "CheckAdIcon") and what each kind reads.
#include "adconfig/ad_values.h"

#include "platform/xml.h"
#include "tests/adconfig/config_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace wp {
namespace {

using Kind = ReaderXMLController::XMLType;
using test::Attributes;
using test::document;

// Reads small documents into one ReaderXMLController and checks which fields each kind of document
// changes. read() turns attribute lists into XML, readText() parses it into the reader, and
// readAdValues() sets the fields and reports each property through a callback. Ad orders also land
// in the static table that orders() lists. The reader and that table keep their state between
// reads in a test, so the sequence of reads matters: depending on its group and the document kind,
// an absent attribute keeps its field, empties it or brings in a default.
class AdValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log's state lives outside the fixture, so it is set up again for each test. TearDown
        // turns echo back on even when a fatal assertion ends the test body early.
        log::setEcho(false);
        log::clear();
    }
    void TearDown() override { log::setEcho(true); }

    // Reads one document of `kind` (one ADDIDs element per attribute list); returns the
    // properties reported, in order.
    std::vector<std::string> read(Kind kind, const std::vector<Attributes>& elements) {
        return readText(kind, document(elements));
    }
    std::vector<std::string> readText(Kind kind, const std::string& xml) {
        // The kind must be set before readAdValues() runs, because it decides which groups are
        // read. Nothing else in the reader is reset here.
        reader_.type_xml = kind;
        reader_.xmlObj = xml::parse(xml);
        std::vector<std::string> reported;
        // Each name is copied into a string, so the list does not depend on the views passed to
        // the callback.
        reader_.readAdValues([&](std::string_view property, const Value&) { reported.emplace_back(property); });
        return reported;
    }
    std::vector<std::string> orders() const {
        std::vector<std::string> out;
        for (const AdOrderData& d : ReaderXMLController::adorderhandler->instance.ad_list)
            out.push_back(std::to_string(d.AdOrder) + " " + d.AdOrderName);
        return out;
    }

    // Must stay declared before engine_, whose initializer uses its path. Members are destroyed in
    // reverse order, so the engine also goes before the directory does.
    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}}; // for the installed-app query of the promotion lists
    ReaderXMLController reader_;
};

TEST_F(AdValuesTest, EveryAttributeSetsTheBoundFieldOfItsProperty) {
    // The document is built from the key table itself, so a new key is covered without editing
    // this loop. Text values carry their attribute's name, which makes two swapped bindings show
    // up as a wrong value.
    Attributes all;
    for (const AdValueKey& key : adValueKeys())
        all.emplace_back(key.attribute, key.group == AdValueGroup::switches || key.group == AdValueGroup::admobSwitch ||
                                                key.group == AdValueGroup::adIconSwitch
                                            ? "true"
                                            : "v-" + std::string(key.attribute));
    // A global document fits here because, with CheckAdmb "true", it reads all the groups. A local
    // one would leave checkAdmob and checkAdIcon off and fail the comparison below.
    read(Kind::Global, {all});

    std::set<std::string_view> attributes;
    for (const AdValueKey& key : adValueKeys()) {
        EXPECT_TRUE(attributes.insert(key.attribute).second) << "listed twice: " << key.attribute;
        const FieldInfo* field = ReaderXMLController::info.field(key.property);
        // Fatal, unlike the other checks, because field is dereferenced on the next line.
        ASSERT_NE(field, nullptr) << key.property << " is not in the binding table";
        const Value value = field->get(&reader_);
        // The value's own type picks the expectation. The order keys share one field that each
        // order overwrites, so all of them expect the text of Video_AdOrder.
        if (std::holds_alternative<bool>(value))
            EXPECT_EQ(value, Value(true)) << key.attribute;
        else if (key.group == AdValueGroup::adOrders)
            EXPECT_EQ(value, Value(std::string("v-Video_AdOrder"))) << key.attribute; // the last order read
        else
            EXPECT_EQ(value, Value("v-" + std::string(key.attribute))) << key.attribute << " -> " << key.property;
    }
    // The sum is 74 keys. Adding or removing a key in the table means changing this count too.
    EXPECT_EQ(adValueKeys().size(), 12u + 39u + 3u + 4u + 16u);
}

TEST_F(AdValuesTest, NamesThatDoNotFollowAPattern) {
    // Member pointers check the C++ fields directly, without the binding table. The pairs are
    // spelled out because the field cannot be derived from the attribute name: FbInterN_ID sets
    // FB_2InterId, for instance.
    const std::pair<const char*, std::string ReaderXMLController::*> texts[] = {
        {"FbInterN_ID", &ReaderXMLController::FB_2InterId},
        {"FbNativeN2_ID_Comp", &ReaderXMLController::FB_3NativeId_Success},
        {"Fb_Banr_NativeN_ID", &ReaderXMLController::FB_2BannerNativeId},
        {"IrnS_ID", &ReaderXMLController::IronSKey},
        {"AdmbBan_ID", &ReaderXMLController::Admobbanner},
        {"GO_UR", &ReaderXMLController::Game_UR},
        {"AO_N", &ReaderXMLController::Account_Name},
        {"FULAdC", &ReaderXMLController::Fullscreen_AdC},
        {"PakgeH", &ReaderXMLController::ICON_AdH},
    };
    for (const auto& [attribute, member] : texts) {
        read(Kind::local, {{{attribute, "x"}}});
        EXPECT_EQ(reader_.*member, "x") << attribute;
    }
    const std::pair<const char*, bool ReaderXMLController::*> switches[] = {
        {"CheckNative_Load", &ReaderXMLController::checkNative_Loading},
        {"CheckNative_Comp", &ReaderXMLController::checkNative_Success},
        {"CheckNative_fail", &ReaderXMLController::checkNative_Fail},
        {"CheckFull_SFail", &ReaderXMLController::checkFull_SuccessFail},
    };
    for (const auto& [attribute, member] : switches) {
        read(Kind::local, {{{attribute, "true"}}});
        EXPECT_TRUE(reader_.*member) << attribute;
    }
}

TEST_F(AdValuesTest, SwitchRuleLooksForTheLetterT) {
    const std::pair<const char*, bool> cases[] = {
        {"true", true},   {"True", true}, {"TRUE", true}, {"not", true}, {"t", true},
        {"false", false}, {"0", false},   {"no", false},  {"", false},   {"yes", false},
    };
    for (const auto& [text, expected] : cases) {
        // Starting from the opposite value proves that the read wrote the field; otherwise the
        // cases expecting false could pass on a value left from before. A "t" in either case
        // anywhere in the text switches on, so "not" does and "yes" does not. An empty text counts
        // as present and switches off.
        reader_.checkNative = !expected;
        read(Kind::local, {{{"CheckNative", text}}});
        EXPECT_EQ(reader_.checkNative, expected) << text;
    }
    // Absent: the previous value stays, in every kind that reads switches.
    for (const Kind kind : {Kind::local, Kind::Global}) {
        reader_.checkNative = true;
        read(kind, {{{"FbInter_ID", "x"}}});
        EXPECT_TRUE(reader_.checkNative);
    }
}

TEST_F(AdValuesTest, CheckAdmbIsOnlyEverSwitchedOnByTheGlobalDocument) {
    read(Kind::local, {{{"CheckAdmb", "true"}, {"Inster_StartAdOrder", "local,order"}}});
    // A local document forces the switch off even when it says "true", yet its orders are still
    // read.
    EXPECT_FALSE(reader_.checkAdmob);
    EXPECT_EQ(orders().front(), "0 local");

    // Without it on, a global document's orders are ignored.
    read(Kind::Global, {{{"Inster_StartAdOrder", "global,order"}}});
    EXPECT_EQ(orders().front(), "0 local");

    read(Kind::Global, {{{"CheckAdmb", "True"}, {"Inster_StartAdOrder", "global,order"}}});
    EXPECT_TRUE(reader_.checkAdmob);
    // Only slot 0 is given in the document; slots 1 to 3 are filled from their default orders.
    EXPECT_EQ(orders(),
              (std::vector<std::string>{"0 global", "0 order", "1 fb", "1 unity", "1 admob", "1 adcolony", "2 unity",
                                        "2 fb", "2 adcolony", "3 unity", "3 admob", "3 adcolony", "3 applovin"}));
    // The field holds the order handled last, here the default of slot 3, not the one the document
    // gave.
    EXPECT_EQ(reader_.Inster_AdOrder, "unity,admob,adcolony,applovin");

    // An earlier element's switch carries over to the next one.
    read(Kind::Global, {{{"CheckAdmb", "true"}}, {{"Inster_StartAdOrder", "second"}}});
    EXPECT_EQ(orders().front(), "0 second");
    // The switch is read before the orders of the same element, so "false" already blocks the
    // order beside it and slot 0 keeps "second".
    read(Kind::Global, {{{"CheckAdmb", "false"}, {"Inster_StartAdOrder", "ignored"}}});
    EXPECT_FALSE(reader_.checkAdmob);
    EXPECT_EQ(orders().front(), "0 second");
}

TEST_F(AdValuesTest, OrdersTakeTheDefaultOnlyWhenAbsent) {
    read(Kind::Acount, {{{"Inster_GPAdOrder", ""}, {"Video_AdOrder", "fb"}}});
    // An order that is present but empty is not replaced by the default: slot 1 gets a single
    // entry with an empty name, shown as "1 ". Slots 0 and 2 are absent and take their defaults.
    // An account document needs no CheckAdmb for this.
    EXPECT_EQ(orders(), (std::vector<std::string>{"0 admob", "0 unity", "0 fb", "0 adcolony", "1 ", "2 unity", "2 fb",
                                                  "2 adcolony", "3 fb"}));
}

TEST_F(AdValuesTest, EachKindReadsItsOwnGroups) {
    read(Kind::local, {{{"FbInter_ID", "local-id"}, {"CheckNative", "true"}, {"GO_UR", "http://g"}, {"PakgeA", "a"}}});

    // The account document reads only ad orders and promotion links.
    read(Kind::Acount,
         {{{"CheckNative", "false"}, {"GO_UR", "http://other"}, {"PakgeB", "b"}, {"Inster_ExitAdOrder", "account"}}});
    // These three values come from the local document. The account document also carried
    // CheckNative and GO_UR, and neither changed anything.
    EXPECT_EQ(reader_.FB_InterId, "local-id");
    EXPECT_TRUE(reader_.checkNative);
    EXPECT_EQ(reader_.Game_UR, "http://g");
    EXPECT_EQ(reader_.ICON_AdA, ""); // a promotion link it lacks becomes empty
    EXPECT_EQ(reader_.ICON_AdB, "b");
    // Video_AdOrder is absent, so slot 3 takes its default, which ends in applovin.
    EXPECT_EQ(orders().back(), "3 applovin");
    EXPECT_NE(std::find(orders().begin(), orders().end(), "2 account"), orders().end());

    // The global document reads identifiers: an absent one becomes empty.
    read(Kind::Global, {{{"CheckNative", "false"}}});
    EXPECT_EQ(reader_.FB_InterId, "");
    EXPECT_EQ(reader_.Game_UR, "");
    EXPECT_FALSE(reader_.checkNative);
}

TEST_F(AdValuesTest, CheckAdIconFollowsTheRuleOfEachKind) {
    const Attributes links = {
        {"PakgeA", "http://h/com.a.png"}, {"PakgeB", "http://h/com.b.png"}, {"FULAdA", "http://h/com.f.png"}};
    Attributes on = links;
    on.emplace_back("CheckAdIcon", "true");
    Attributes no = links;
    no.emplace_back("CheckAdIcon", "no");
    Attributes other = links;
    other.emplace_back("CheckAdIcon", "maybe");

    read(Kind::local, {on});
    // As with CheckAdmb, a local document switches this off whatever its text says, and the icon
    // list ends up empty.
    EXPECT_FALSE(reader_.checkAdIcon);
    EXPECT_TRUE(reader_.Iconlist.empty());

    read(Kind::Acount, {on});
    EXPECT_TRUE(reader_.checkAdIcon);
    // Pakge links feed Iconlist and FULAd links feed FullInst_list, in document order. Links the
    // document lacks add no entry.
    EXPECT_EQ(reader_.Iconlist, (std::vector<std::string>{"http://h/com.a.png", "http://h/com.b.png"}));
    EXPECT_EQ(reader_.FullInst_list, (std::vector<std::string>{"http://h/com.f.png"}));

    read(Kind::Acount, {no}); // an account document never switches it off
    EXPECT_TRUE(reader_.checkAdIcon);
    // The same links were read a second time, and the list still has two entries, not four.
    EXPECT_EQ(reader_.Iconlist.size(), 2u);

    read(Kind::Global, {other}); // neither t nor n: nothing changes
    EXPECT_TRUE(reader_.checkAdIcon);
    EXPECT_EQ(reader_.Iconlist.size(), 2u);

    // The "n" in "no" switches off, which a global document may do and an account document may
    // not.
    read(Kind::Global, {no});
    EXPECT_FALSE(reader_.checkAdIcon);
    EXPECT_TRUE(reader_.Iconlist.empty());
    EXPECT_EQ(reader_.FullInst_list.size(), 1u); // the full-screen list stays

    read(Kind::local, {{{"CheckAdIcon", "false"}}});
    // Set by hand because a local document cannot switch it on. Without this the field would
    // already be false, and the check after the next read would prove nothing.
    reader_.checkAdIcon = true;
    read(Kind::local, {{{"CheckAdIcon", ""}}});
    EXPECT_FALSE(reader_.checkAdIcon);
}

TEST_F(AdValuesTest, LaterElementsOverwriteAndOnlyADDIDsChildrenCount) {
    read(Kind::Global,
         {{{"FbInter_ID", "first"}, {"FbInterN_ID", "first-2"}, {"CheckNative", "true"}}, {{"FbInter_ID", "second"}}});
    EXPECT_EQ(reader_.FB_InterId, "second");
    // The first element had set this to "first-2". Elements are applied one after the other, and
    // the second one empties the identifiers it lacks.
    EXPECT_EQ(reader_.FB_2InterId, ""); // read by this kind, absent from the second element
    EXPECT_TRUE(reader_.checkNative);   // a switch it lacks keeps its value

    // None of the three candidates counts: one has another name, one is not a direct child of the
    // root, and one differs in case. Had an element been read without FbInter_ID, the field would
    // now be empty instead of "second".
    readText(Kind::Global, "<Anything><Other FbInter_ID='x'/><Group><ADDIDs FbInter_ID='nested'/></Group>"
                           "<addids FbInter_ID='case'/></Anything>");
    EXPECT_EQ(reader_.FB_InterId, "second");
    EXPECT_TRUE(readText(Kind::Global, "<Config/>").empty());
}

TEST_F(AdValuesTest, ReadsTheGroupsInTheirOrder) {
    // Gives the index of the first report. That matters for Inster_AdOrder, which is reported once
    // for each order slot.
    const auto position = [](const std::vector<std::string>& reported, const char* property) {
        return std::find(reported.begin(), reported.end(), property) - reported.begin();
    };
    const Attributes attributes = {{"CheckAdmb", "true"}, {"CheckAdIcon", "true"}};
    for (const Kind kind : {Kind::local, Kind::Global}) {
        // Makes each pass depend on its own document. The global pass must read CheckAdmb first,
        // or its orders would be skipped and not reported.
        reader_.checkAdmob = false;
        const std::vector<std::string> r = read(kind, {attributes});
        EXPECT_EQ(r.front(), "checkAdmob");
        EXPECT_EQ(r.back(), "checkAdIcon");
        EXPECT_LT(position(r, "Flurry_Id"), position(r, "Game_UR"));
        EXPECT_LT(position(r, "Account_Name"), position(r, "Fullscreen_AdA"));
        if (kind == Kind::Global) // the global orders come between identifiers and follow-ups
            EXPECT_LT(position(r, "Inster_AdOrder"), position(r, "Game_UR"));
        else
            EXPECT_GT(position(r, "Inster_AdOrder"), position(r, "Account_Name"));
        EXPECT_LT(position(r, "Inster_AdOrder"), position(r, "Fullscreen_AdA"));
    }
    const std::vector<std::string> account = read(Kind::Acount, {attributes});
    EXPECT_EQ(account.front(), "Inster_AdOrder");
    // Four orders, sixteen promotion links and the icon switch make 21 reports. The document has
    // no order and no link, so absent ones are reported as well, while CheckAdmb is not read by
    // this kind.
    EXPECT_EQ(account.size(), 4u + 16u + 1u);
}

} // namespace
} // namespace wp
