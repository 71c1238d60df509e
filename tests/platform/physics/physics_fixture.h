// A small physics test bench: an engine with one scene built by the test, frames of 1/60 s (one
// physics step each), and a component that writes down the trigger calls it gets.
#pragma once

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wp::test {

inline constexpr float frameTime = 1.0f / 60.0f;

// Writes "LABEL enter|stay|exit OTHER" for each trigger call, OTHER being the other collider's
// object name.
class TriggerLog : public Component {
    WP_COMPONENT(TriggerLog)
public:
    std::vector<std::string>* events = nullptr;
    std::string label;
    void onTriggerEnter(Collider& other) override { write("enter", other); }
    void onTriggerStay(Collider& other) override { write("stay", other); }
    void onTriggerExit(Collider& other) override { write("exit", other); }

private:
    void write(const char* call, Collider& other) {
        events->push_back(label + " " + call + " " + other.gameObject().name);
    }
};
inline const ClassInfo TriggerLog::info{"TriggerLog", {}, {}};

// An engine with one scene that the test builds, and helpers to fill and run it.
class PhysicsBench {
public:
    PhysicsBench() {
        log::clear();
        log::setEcho(false);
    }

    // Builds the one scene with `build` and loads it.
    void start(const std::function<void(Scene&)>& build) {
        engine.registerScene("physics", build);
        engine.start();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.tick(frameTime);
    }
    PhysicsWorld& world() { return engine.extension<PhysicsWorld>(); }

    TriggerLog& logOn(GameObject& o, std::string label) {
        TriggerLog& t = o.addComponent<TriggerLog>();
        t.events = &events;
        t.label = std::move(label);
        return t;
    }
    // A box collider on a new object.
    BoxCollider& box(Scene& s, const std::string& name, Vec3 position, Vec3 size, bool trigger = false,
                     GameObject* parent = nullptr) {
        GameObject& o = s.create(name, parent);
        o.setLocalPosition(position);
        BoxCollider& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    // Events written since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    std::vector<std::string> events; // before the engine: its teardown still sends exits here
    TempDir dir;
    Engine engine{{.dataDir = dir.path()}};
};

class PhysicsTest : public ::testing::Test, public PhysicsBench {};

// n copies of one text.
inline std::vector<std::string> repeat(const std::string& text, int n) { return std::vector<std::string>(n, text); }

} // namespace wp::test
