// A small fixture for the first screens' tests (splash, main menus, settings): the menu stage
// with a first scene "Menu" built by the test, the scenes it leads to, and the log read back as texts.
#pragma once

#include "platform/android.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/store.h"
#include "tests/menus/menu_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wp::test {

// The menu stage with "Menu" as the first scene of the build order, built by the test.
class FirstScreensTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine_.registerScene("Menu", [this](Scene& s) {
            if (build_)
                build_(s);
        });
        for (const char* name : {"Main Menu", "Vehicle Selection", "Next"})
            engine_.registerScene(name, [](Scene&) {});
        engine_.extension<AndroidInterop>().setHostMode(HostMode::accept);
    }

    // Starts the run on "Menu", built by `builder`.
    void open(std::function<void(Scene&)> builder) {
        build_ = std::move(builder);
        engine_.start();
        engine_.tick(frame);
    }

    std::vector<std::string> logTexts() const {
        std::vector<std::string> texts;
        for (const log::Line& l : log::lines())
            texts.push_back((l.level == log::Level::info ? "info: " : "error: ") + l.text);
        return texts;
    }
    [[nodiscard]] bool logged(const std::string& line) const {
        for (const std::string& t : logTexts())
            if (t == line)
                return true;
        return false;
    }
    Store& store() { return engine_.store(); }

    std::function<void(Scene&)> build_;
};

} // namespace wp::test
