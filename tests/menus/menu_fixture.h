// A small stage for the menu screens: the scene names the screens load, each an empty scene
// unless a test builds it, the emulated host accepting messages, and the log, host messages and
// loaded scene read back.
#pragma once

#include "gameplay/level_modes.h"
#include "platform/android.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "tests/support/shipped_modes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wp::test {

constexpr float frame = 1.0f / 60.0f;

// A hidden panel at the top of a scene.
inline GameObject& hidden(Scene& s, const std::string& name) {
    GameObject& o = s.create(name);
    o.setActive(false);
    return o;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        setLevelModes(shippedModes()); // as the content layer sets them from the data
    }
    void TearDown() override { log::setEcho(true); }

    // Builders for the scenes a test fills; the others stay empty.
    std::map<std::string, std::function<void(Scene&)>> builders_;

    // Registers the menu scenes and opens `first`.
    void run(const std::string& first) {
        for (const char* name :
             {"Start", "Main Menu", "Missions", "Levelselection", "Levelselection 1", "Levelselection 2", "Gameplay"}) {
            engine_.registerScene(name, [this, name = std::string(name)](Scene& s) {
                if (auto it = builders_.find(name); it != builders_.end())
                    it->second(s);
            });
        }
        engine_.extension<AndroidInterop>().setHostMode(HostMode::accept);
        engine_.start();
        engine_.loadScene(first);
        engine_.tick(frame);
    }
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / frame)); i < n; ++i)
            engine_.tick(frame);
    }
    void pressBack() {
        engine_.input().pressBack();
        engine_.tick(frame);
    }
    [[nodiscard]] std::string scene() const { return engine_.activeSceneName(); }
    [[nodiscard]] const std::vector<std::string>& sent() { return engine_.extension<AndroidInterop>().hostMessages(); }
    [[nodiscard]] static std::vector<std::string> errors() {
        std::vector<std::string> texts;
        for (const log::Line& l : log::lines())
            if (l.level == log::Level::error)
                texts.push_back(l.text);
        return texts;
    }
    TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
};

} // namespace wp::test
