// The progress wipe: every key goes when the scene starts with isDeleteData set, none otherwise.
#include "menus/delete_all_data.h"

#include "tests/menus/first_screens_fixture.h"

namespace wp {
namespace {

using test::FirstScreensTest;

// Both halves load the same scene over a store filled the same way, so the flag alone explains the
// different outcome.
TEST_F(FirstScreensTest, DeleteAllDataWipesEveryKeyOnEachStartOnlyWhenAsked) {
    bool wipe = false;
    // The builder holds `wipe` by reference and runs again on each load of "Menu", so the flag's
    // value at load time counts, not its value here.
    build_ = [&](Scene& s) { s.create("Wipe").addComponent<DeleteAllData>().isDeleteData = wipe; };
    engine_.start();
    auto fill = [&] {
        store().setInt("TotalEarning", 900);
        store().setInt("UnlockedL1", 4);
        store().setInt("Vehicle2", 1);
        store().setInt("Graphics", 2);
        store().setString("Note", "kept?");
    };
    fill();
    engine_.loadScene("Menu");
    engine_.tick(test::frame);
    EXPECT_EQ(store().getInt("TotalEarning"), 900);
    EXPECT_EQ(store().getString("Note"), "kept?");

    wipe = true;
    // The second round refills the store and loads again, so a wipe that worked only once would
    // leave these keys behind.
    for (int start = 0; start < 2; ++start) {
        fill();
        engine_.loadScene("Menu");
        engine_.tick(test::frame);
        for (const char* key : {"TotalEarning", "UnlockedL1", "Vehicle2", "Graphics", "Note"})
            EXPECT_FALSE(store().lookup(key)) << key;
    }
}

} // namespace
} // namespace wp
