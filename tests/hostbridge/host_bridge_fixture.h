// A small fixture for the host bridge's tests: an engine with two empty scenes, the emulated
// Android host, and the log and host messages read back as texts.
#pragma once

#include "platform/android.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp::test {

constexpr float frame = 1.0f / 60.0f;

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        engine_.registerScene("Menu", [](Scene&) {});
        engine_.registerScene("Other", [](Scene&) {});
    }
    void TearDown() override { log::setEcho(true); }

    void startWithHost(HostMode mode) {
        engine_.extension<AndroidInterop>().setHostMode(mode);
        engine_.start();
    }
    const std::vector<std::string>& sent() { return engine_.extension<AndroidInterop>().hostMessages(); }
    std::vector<std::string> logTexts() {
        std::vector<std::string> texts;
        for (const log::Line& l : log::lines())
            texts.push_back((l.level == log::Level::info ? "info: " : "error: ") + l.text);
        return texts;
    }
    void load(const std::string& scene) {
        engine_.loadScene(scene);
        engine_.tick(frame);
    }

    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
};

} // namespace wp::test
