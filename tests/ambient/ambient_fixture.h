// A one-scene engine for the ambient components: a test builds its objects into the scene
// "Stage", runs frames of 1/60 s and reads the log back.
#pragma once

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace wp::test {

constexpr float frame = 1.0f / 60.0f;

class AmbientTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
    }
    void TearDown() override { log::setEcho(true); }

    // Registers "Stage" (and "Next", empty) and opens "Stage" built by `build`.
    void stage(std::function<void(Scene&)> build) {
        engine_.registerScene("Stage", std::move(build));
        engine_.registerScene("Next", [](Scene&) {});
        engine_.start();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine_.tick(frame);
    }
    // A widget with a screen rectangle and a filled image set to `fill`.
    static GameObject& filledWidget(Scene& s, const std::string& name, float fill) {
        GameObject& o = s.create(name);
        o.addComponent<RectTransform>();
        o.addComponent<FilledImage>().setFillAmount(fill);
        return o;
    }
    static std::vector<std::string> errors() {
        std::vector<std::string> texts;
        for (const log::Line& l : log::lines())
            if (l.level == log::Level::error)
                texts.push_back(l.text);
        return texts;
    }
    // Turn about z in degrees, in (-180, 180]: where the local x axis points.
    static float zAngle(const GameObject& o) {
        const Vec3 x = o.localRotation() * Vec3{1, 0, 0};
        return std::atan2(x.y, x.x) * radToDeg;
    }

    TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
};

} // namespace wp::test
