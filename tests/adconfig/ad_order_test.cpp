// The ad-order table: splitting an order text into entries and replacing one slot's entries.
#include "adconfig/reader_xml_controller.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace wp {
namespace {

using Entry = std::tuple<int, std::string, int>;

// Exercises the table behind add_adorderHandler, where an entry holds a slot, a network name and a
// position within that slot's order text. Most tests write through the static calls and read back
// through entries(), which flattens the table to tuples, so one comparison covers slot, name,
// position and list order. The last test builds its own AdOrderHandler and appends to it directly,
// with no splitting or replacing.
class AdOrderTest : public ::testing::Test {
protected:
    Engine engine_{{}}; // owns the table: each test starts with an empty one
    static std::vector<AdOrderData>& list() { return ReaderXMLController::adorderhandler->instance.ad_list; }
    static std::vector<Entry> entries() {
        std::vector<Entry> out;
        for (const AdOrderData& d : list())
            out.emplace_back(d.AdOrder, d.AdOrderName, d.AdNumber);
        return out;
    }
};

// The number of entries is the number of commas plus one: "fb,,unity" has two commas and gives
// three entries, the middle one with an empty name. An empty text therefore still gives one entry.
TEST_F(AdOrderTest, SplitsAtEveryCommaWithoutTrimming) {
    struct Case {
        const char* order;
        std::vector<Entry> expected;
    };
    const Case cases[] = {
        {"admob,unity,fb,adcolony", {{0, "admob", 0}, {0, "unity", 1}, {0, "fb", 2}, {0, "adcolony", 3}}},
        {"fb, unity , admob", {{0, "fb", 0}, {0, " unity ", 1}, {0, " admob", 2}}},
        {"fb,,unity", {{0, "fb", 0}, {0, "", 1}, {0, "unity", 2}}},
        {"", {{0, "", 0}}},
        {",", {{0, "", 0}, {0, "", 1}}},
        {"other-network", {{0, "other-network", 0}}},
    };
    // The table is not cleared between cases. As each one writes slot 0, a match also shows that
    // the previous case's entries are gone.
    for (const Case& c : cases) {
        ReaderXMLController::add_adorderHandler(0, c.order);
        EXPECT_EQ(entries(), c.expected) << c.order;
    }
}

TEST_F(AdOrderTest, ReplacingASlotKeepsTheOthersAndAppendsItsEntries) {
    ReaderXMLController::add_adorderHandler(0, "a,b");
    ReaderXMLController::add_adorderHandler(1, "c,d");
    ReaderXMLController::add_adorderHandler(2, "e");
    ReaderXMLController::add_adorderHandler(3, "f,g");
    // Slot 1 loses c and d, and its new entries go behind slot 3's, with positions counted from 0
    // again.
    ReaderXMLController::add_adorderHandler(1, "x,y,z");
    EXPECT_EQ(
        entries(),
        (std::vector<Entry>{
            {0, "a", 0}, {0, "b", 1}, {2, "e", 0}, {3, "f", 0}, {3, "g", 1}, {1, "x", 0}, {1, "y", 1}, {1, "z", 2}}));

    // A full step in slot order puts the list back in slot order, the same each time.
    for (int pass = 0; pass < 2; ++pass)
        for (int slot = 0; slot < 4; ++slot)
            ReaderXMLController::add_adorderHandler(slot, "n" + std::to_string(slot) + ",m");
    // Each call moves its slot to the end, so calling slots 0 to 3 in turn leaves them sorted,
    // even though slot 1 stood last before the loop.
    EXPECT_EQ(entries(), (std::vector<Entry>{{0, "n0", 0},
                                             {0, "m", 1},
                                             {1, "n1", 0},
                                             {1, "m", 1},
                                             {2, "n2", 0},
                                             {2, "m", 1},
                                             {3, "n3", 0},
                                             {3, "m", 1}}));
}

TEST_F(AdOrderTest, HandlerAndListAppendAtTheEnd) {
    AdOrderHandler handler;
    handler.add_data(3, "unity", 0);
    // Both calls fill the same ad_list. Nothing is sorted or renumbered: slot 0 stays behind slot
    // 3, and the number 4 is kept although this is the second entry.
    handler.instance.add_Addata(0, "fb", 4);
    ASSERT_EQ(handler.instance.ad_list.size(), 2u);
    EXPECT_EQ(handler.instance.ad_list[1].AdOrder, 0);
    EXPECT_EQ(handler.instance.ad_list[1].AdOrderName, "fb");
    EXPECT_EQ(handler.instance.ad_list[1].AdNumber, 4);
}

} // namespace
} // namespace wp
