// The ad configuration's test fixture: a data folder and a packaged assets folder, a loopback
// HTTP server for the account and global documents and the pictures, and runs of an engine whose
// first scene carries the configuration singleton (as the game's "Splash" does).
#pragma once

#include "adconfig/full_screen_inters_controller.h"
#include "adconfig/reader_xml_controller.h"
#include "adconfig/string_cipher.h"
#include "platform/android.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdk_log.h"
#include "platform/ui.h"
#include "platform/web.h"
#include "tests/support/http_server.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace wp::test {

constexpr float frame = 1.0f / 60.0f;

using Attributes = std::vector<std::pair<std::string, std::string>>;

// A 2x1 PNG picture.
inline const std::string& pngBytes() { return twoPixelPngText(); }

inline std::string escapeXml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// <Config> with one ADDIDs element per attribute list.
inline std::string document(const std::vector<Attributes>& elements) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config>\n";
    for (const Attributes& attributes : elements) {
        xml += "  <ADDIDs";
        for (const auto& [name, value] : attributes)
            xml += " " + name + "=\"" + escapeXml(value) + "\"";
        xml += "/>\n";
    }
    return xml + "</Config>\n";
}

inline std::string encrypted(const std::string& plain) { return StringCipher::Encrypt(plain, build::configPassphrase); }

struct RunOptions {
    AppPlatform platform = AppPlatform::desktop;
    Reachability reachability = Reachability::lan;
    std::vector<std::string> installed;
};

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        log::clear();
        std::filesystem::create_directories(assets_);
    }
    void TearDown() override {
        engine_.reset();
        log::setEcho(true);
    }

    // The packaged document, encrypted as the build does.
    void packageLocal(const Attributes& attributes) {
        writeFile(assets_ / "Data.xml", encrypted(document({attributes})));
    }
    static void writeFile(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Serves an encrypted document at `path`.
    void serve(const std::string& path, const Attributes& attributes) {
        server_.route(path, encrypted(document({attributes})));
    }

    // A new run (the previous one ends first): scenes "Splash" (the singleton and the AdsCaller
    // template), "Menu" and "FullScrenInstertitial"; the first scene opens and runs its first
    // frame, in which the singleton starts.
    void startRun(const RunOptions& options = {}) {
        engine_.reset();
        engine_ = std::make_unique<Engine>(EngineConfig{.dataDir = data_.path(),
                                                        .assetsDir = assets_,
                                                        .platform = options.platform,
                                                        .reachability = options.reachability});
        engine_->extension<AndroidInterop>().setInstalledPackages(options.installed);
        engine_->registerScene("Splash", [](Scene& scene) {
            ReaderXMLController& reader = scene.create("Config").addComponent<ReaderXMLController>();
            reader.AdsCaller = &scene.engine().prefab("AdsCaller", [](GameObject& o) { o.tag = "Ads"; });
        });
        engine_->registerScene("Menu", [](Scene& scene) { scene.create("MenuRoot"); });
        engine_->registerScene("FullScrenInstertitial", [](Scene& scene) {
            GameObject& picture = scene.create("FullScreenPicture");
            picture.addComponent<RawImage>();
            FullScreen_IntersController& controller = picture.addComponent<FullScreen_IntersController>();
            scene.create("CloseButton").addComponent<Button>().bind(controller, "on_CloseButton");
            scene.create("AdButton").addComponent<Button>().bind(controller, "on_ClickAdButton");
        });
        engine_->start();
        engine_->tick(frame);
    }

    ReaderXMLController& config() {
        ReaderXMLController* c = ReaderXMLController::instance.get();
        EXPECT_NE(c, nullptr);
        return *c;
    }

    // Runs frames (1/60 s each) until `done` or `maxFrames`; real time passes too, so that the
    // loopback server can answer. Returns done().
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine_->tick(frame);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            engine_->tick(frame);
    }
    // The chain has stopped: no fetch in flight and nothing logged for a while.
    void settle() {
        runUntil([&] { return engine_->runningRoutines() == 0 && engine_->web().inFlight() == 0; });
        runFrames(10);
    }

    [[nodiscard]] int adsCallerCount() const {
        int count = 0;
        engine_->forEachObject([&](GameObject& o) { count += o.name == "AdsCaller" && o.tag == "Ads"; });
        return count;
    }
    [[nodiscard]] static std::vector<std::string> logTexts() {
        std::vector<std::string> texts;
        for (const log::Line& l : log::lines())
            texts.push_back((l.level == log::Level::info ? "info: " : "error: ") + l.text);
        return texts;
    }
    [[nodiscard]] const std::vector<std::string>& sdkLines() { return engine_->extension<SdkLog>().lines(); }
    [[nodiscard]] std::vector<std::string> cachedFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data_.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find("#icon") != std::string::npos || name.find("%fulladd") != std::string::npos)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir data_;
    TempDir packaged_;
    std::filesystem::path assets_ = packaged_ / "assets";
    HttpServer server_;
    std::unique_ptr<Engine> engine_;
};

} // namespace wp::test
