// A small fixture for the first screens' tests (splash, main menus, settings): an engine whose
// first scene "Menu" is built by the test, the next scenes in build order, the emulated host recording messages, and the log,
// host messages and sounds read back as texts.
#pragma once

#include "platform/android.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/store.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wp::test {

class FirstScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        engine.registerScene("Menu", [this](Scene& s) {
            if (build)
                build(s);
        });
        for (const char* name : {"Main Menu", "Vehicle Selection", "Next"})
            engine.registerScene(name, [](Scene&) {});
        engine.extension<AndroidInterop>().setHostMode(HostMode::accept);
    }
    void TearDown() override { log::setEcho(true); }

    // Starts the run on "Menu", built by `builder`.
    void open(std::function<void(Scene&)> builder) {
        build = std::move(builder);
        engine.start();
        engine.tick(frame);
    }
    // Frames of 1/60 s until `s` seconds of real time have passed.
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i)
            engine.tick(frame);
    }
    void pressBack() {
        engine.input().pressBack();
        engine.tick(frame);
    }

    const std::vector<std::string>& sent() { return engine.extension<AndroidInterop>().hostMessages(); }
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
    Store& store() { return engine.store(); }

    test::TempDir dir;
    Engine engine{{.dataDir = dir.path()}};
    std::function<void(Scene&)> build;
};

} // namespace wp::test
