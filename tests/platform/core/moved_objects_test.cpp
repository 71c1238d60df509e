// The engine's list of moved objects: every writer of a watched object's transform (or of an
// ancestor's) reports the written object once, and nothing else is reported.
#include "platform/game_object.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wp {
namespace {

// Each test runs on a started engine that holds a small tree: leaf under middle under root,
// sibling also under root, and elsewhere standing alone. A test watches leaf, writes transforms or
// changes parents, and then drains the engine's list as names, so that an expectation covers both
// content and order. Draining changes the engine: what one check takes is gone for the next, so
// the sequence of writes and checks inside a test matters.
class MovedObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::clear();
        log::setEcho(false);
        engine_.registerScene("tree", [&](Scene& s) {
            GameObject& root = s.create("root");
            GameObject& middle = s.create("middle", &root);
            s.create("leaf", &middle);
            s.create("sibling", &root);
            s.create("elsewhere");
        });
        engine_.start();
    }

    // Dereferences the lookup result unchecked, so the name must belong to an object created in
    // SetUp that still exists.
    GameObject& named(const std::string& name) { return *engine_.find(name); }

    std::vector<std::string> taken() {
        // The names come from whatever moved_ holds after this call, so the engine has to replace
        // its old contents; if it appended, a second take would repeat the first one's names.
        engine_.takeMovedObjects(moved_);
        std::vector<std::string> names;
        for (const GameObject* o : moved_)
            names.push_back(o->name);
        return names;
    }

    // Declared before engine_, whose initializer reads its path; members are destroyed in reverse,
    // so the directory also outlives the engine.
    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    std::vector<GameObject*> moved_;
};

using Names = std::vector<std::string>;

TEST_F(MovedObjectsTest, EveryWriterOfAWatchedTreeReportsTheObjectItWrote) {
    engine_.watchTransform(named("leaf"));
    // Starting to watch an object is not a move, so the list has to be empty before the first
    // write.
    ASSERT_EQ(taken(), Names{});
    const struct {
        const char* writer;
        std::function<void(GameObject&)> write;
    } writers[] = {
        {"setLocalPosition",
         [](GameObject& o) {
             o.setLocalPosition({1, 2, 3});
         }},
        {"setLocalRotation",
         [](GameObject& o) {
             o.setLocalRotation(Quat::euler({0, 30, 0}));
         }},
        {"setLocalScale",
         [](GameObject& o) {
             o.setLocalScale({2, 2, 2});
         }},
        {"setLocalEulerAngles",
         [](GameObject& o) {
             o.setLocalEulerAngles({10, 0, 0});
         }},
        {"setPosition",
         [](GameObject& o) {
             o.setPosition({4, 5, 6});
         }},
        {"setRotation",
         [](GameObject& o) {
             o.setRotation(Quat::euler({0, 0, 45}));
         }},
        {"setEulerAngles",
         [](GameObject& o) {
             o.setEulerAngles({0, 60, 0});
         }},
    };
    // Seven writers on three objects make 21 separate checks. Writing root reports root alone,
    // although leaf moves along with it in the world.
    for (const auto& w : writers)
        for (const char* object : {"leaf", "middle", "root"}) {
            w.write(named(object));
            EXPECT_EQ(taken(), Names{object}) << w.writer << " on " << object;
        }
    for (const auto& w : writers) {
        w.write(named("sibling"));
        w.write(named("elsewhere"));
    }
    EXPECT_EQ(taken(), Names{}) << "objects with nothing watched below them are not reported";
}

TEST_F(MovedObjectsTest, EachObjectIsReportedOnceInTheOrderOfItsFirstWrite) {
    engine_.watchTransform(named("leaf"));
    // Four writes give two entries: the later writes to middle and leaf neither add a duplicate
    // nor change the order.
    named("middle").setLocalPosition({1, 0, 0});
    named("leaf").setLocalPosition({1, 0, 0});
    named("middle").setLocalScale({2, 2, 2});
    named("leaf").setLocalRotation(Quat::euler({0, 90, 0}));
    EXPECT_EQ(taken(), (Names{"middle", "leaf"}));
    EXPECT_EQ(taken(), Names{}) << "taking the list empties it";
    named("leaf").setLocalPosition({2, 0, 0});
    EXPECT_EQ(taken(), Names{"leaf"}) << "reported again after the list was taken";
}

TEST_F(MovedObjectsTest, ReparentingReportsTheObjectAndWatchesItsNewAncestors) {
    engine_.watchTransform(named("leaf"));
    named("leaf").setParent(&named("elsewhere"));
    EXPECT_EQ(taken(), Names{"leaf"});
    named("elsewhere").setLocalPosition({0, 1, 0});
    EXPECT_EQ(taken(), Names{"elsewhere"}) << "the new parent carries a watched object";
    named("sibling").setParent(&named("elsewhere"));
    EXPECT_EQ(taken(), Names{}) << "an object put under a watched one is not watched itself";
    named("leaf").setParent(&named("sibling"), false); // keeps its local pose: moved all the same
    EXPECT_EQ(taken(), Names{"leaf"});
    // sibling went unreported when it was itself reparented above; now that leaf hangs below it,
    // its own write counts.
    named("sibling").setLocalPosition({3, 0, 0});
    EXPECT_EQ(taken(), Names{"sibling"});
}

TEST_F(MovedObjectsTest, ADestroyedObjectLeavesTheList) {
    engine_.watchTransform(named("leaf"));
    named("leaf").setLocalPosition({1, 0, 0});
    named("elsewhere").setLocalPosition({1, 0, 0});
    named("root").setLocalPosition({1, 0, 0});
    // leaf goes with its parent middle, so its earlier entry must vanish. taken() reads names
    // through the listed pointers, which is why no entry may outlast its object. root stays, and
    // elsewhere was not listed because nothing below it is watched.
    engine_.destroy(named("middle"));
    engine_.tick(1.0f / 60);
    EXPECT_EQ(taken(), Names{"root"});
}

} // namespace
} // namespace wp
