// Class-wide fields held per engine: every engine starts from the initial values, the binding
// table reads and writes the current engine's value, and an engine's values go with it.
#include "platform/per_engine.h"

#include "platform/game_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace wp {
namespace {

// Checks class-wide fields whose values belong to an engine, through a component made for these
// tests. Each test constructs its Engine before it touches a field, because reads and writes go to
// the newest engine still alive. The tests share the same static fields, yet stay independent
// since every new engine starts again from the initial values.
class Registry : public Component {
    WP_COMPONENT(Registry)
public:
    static PerEngine<int> level;
    static PerEngine<std::string> mark;
    static PerEngine<Ref<Registry>> instance;
    static PerEngine<std::shared_ptr<int>> handle;
};
// "handle" is not listed here, so the table cannot reach it; the release test uses the field
// directly.
const ClassInfo Registry::info{"Registry", {}, {WP_STATIC(level), WP_STATIC(mark), WP_STATIC(instance)}};

PerEngine<int> Registry::level{7};
PerEngine<std::string> Registry::mark{"start"};
PerEngine<Ref<Registry>> Registry::instance;
PerEngine<std::shared_ptr<int>> Registry::handle;

TEST(PerEngine, EachEngineStartsFromTheInitialValues) {
    for (int run = 0; run < 2; ++run) {
        // Built inside the loop, so the second run would see 12 and "changed" if the first
        // engine's values outlived it.
        Engine engine{{}};
        EXPECT_EQ(Registry::level, 7) << "run " << run;
        EXPECT_EQ(Registry::mark.value(), "start");
        EXPECT_FALSE(Registry::instance);
        Registry::level = Registry::level + 5;
        Registry::mark = "changed";
        Registry::instance = engine.createObject("R").addComponent<Registry>();
        EXPECT_EQ(Registry::level, 12);
        EXPECT_EQ(Registry::instance.get(), engine.findFirst<Registry>(true));
    }
}

TEST(PerEngine, TheNewestEngineHasItsOwnValuesAndTheOlderKeepsItsOwn) {
    Engine older{{}};
    Registry::level = 1;
    {
        Engine newer{{}};
        EXPECT_EQ(Registry::level, 7);
        Registry::level = 2;
    }
    // With the newer engine gone the older is current again: its own 1, neither the 2 written
    // meanwhile nor the initial 7.
    EXPECT_EQ(Registry::level, 1);
}

TEST(PerEngine, TheBindingTableReadsAndWritesTheCurrentEnginesValue) {
    Engine engine{{}};
    const FieldInfo* level = Registry::info.field("level");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isStatic);
    EXPECT_EQ(formatValue(level->get(nullptr)), "7");
    // No object is passed, since a static field needs none.
    level->set(nullptr, Value{40});
    EXPECT_EQ(Registry::level, 40);
    Registry& r = engine.createObject("R").addComponent<Registry>();
    Registry::instance = r;
    EXPECT_EQ(Registry::info.field("instance")->getRef(nullptr), &r);
}

TEST(PerEngine, AnEnginesValuesAreReleasedWithIt) {
    std::weak_ptr<int> held;
    {
        Engine engine{{}};
        Registry::handle = std::make_shared<int>(3);
        // A weak pointer adds no owner, so the engine's value alone keeps the int alive until the
        // block ends.
        held = Registry::handle.value();
        EXPECT_FALSE(held.expired());
    }
    EXPECT_TRUE(held.expired());
}

} // namespace
} // namespace wp
