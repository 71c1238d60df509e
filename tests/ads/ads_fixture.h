// The ad placements' test fixture: an engine on Android whose first scene carries the
// configuration singleton with known placement ids, the real ad clients on a chosen backend, and
// helpers for frames, the request log and the engine log.
#pragma once

#include "adconfig/reader_xml_controller.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/sdk_log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace wp::test {

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override { startRun(AppPlatform::android); }
    void TearDown() override { engine_.reset(); }

    // A new run: "Config" (the singleton, its chain ended at once for want of a document) with
    // the ids below, and an empty "Other" scene to change to.
    void startRun(AppPlatform platform) {
        engine_.reset();
        log::setEcho(false);
        log::clear();
        engine_ = std::make_unique<Engine>(
            EngineConfig{.dataDir = data_.path(), .assetsDir = data_.path(), .platform = platform});
        engine_->registerScene("Config", [](Scene& s) { s.create("Config").addComponent<ReaderXMLController>(); });
        engine_->registerScene("Other", [](Scene& s) { s.create("OtherRoot"); });
        for (const char* name : {"AdViewScene", "RewardedVideoAdScene", "NativeAdScene"})
            engine_->registerScene(name, [](Scene& s) { s.create("Root"); });
        engine_->start();
        ReaderXMLController& c = *ReaderXMLController::instance;
        c.FB_InterId = "inter_1";
        c.FB_2InterId = "inter_2";
        c.FB_3InterId = "inter_3";
        c.FB_BannerNativeId = "native_1";
        c.FB_2BannerNativeId = "native_2";
        c.FB_3BannerNativeId = "native_3";
        frames(2);
        log::clear();
        sdkSeen_ = sdk().size();
    }

    ReaderXMLController& config() { return *ReaderXMLController::instance; }
    void fill(std::string_view rule) { engine_->extension<AdNetworks>().setFill(AdFill::parse(rule)); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine_->tick(1.0f / 60);
            // A decode started in this frame ends before the next one, however busy the machine.
            waitForPictures(std::chrono::steady_clock::now() + std::chrono::seconds(10));
        }
    }
    [[nodiscard]] const std::vector<std::string>& sdk() { return engine_->extension<SdkLog>().lines(); }
    // Requests to the ad clients since the run started (or since the last call).
    std::vector<std::string> newRequests() {
        std::vector<std::string> fresh(sdk().begin() + static_cast<std::ptrdiff_t>(sdkSeen_), sdk().end());
        sdkSeen_ = sdk().size();
        return fresh;
    }
    // Engine log lines since the last call, as "info: TEXT" / "error: TEXT".
    std::vector<std::string> newLog() {
        std::vector<std::string> texts;
        const auto& lines = log::lines();
        for (; logSeen_ < lines.size(); ++logSeen_)
            texts.push_back((lines[logSeen_].level == log::Level::info ? "info: " : "error: ") + lines[logSeen_].text);
        return texts;
    }

    TempDir data_;
    std::unique_ptr<Engine> engine_;
    std::size_t sdkSeen_ = 0, logSeen_ = 0;
};

} // namespace wp::test
