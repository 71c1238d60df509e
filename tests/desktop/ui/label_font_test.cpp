// The label font cut at build time: every character a label of any scene shows has a glyph in it,
// and the cut stays small.
#include "content/build_order.h"
#include "desktop/ui/font_atlas.h"
#include "platform/build_settings.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "tests/support/temp_dir.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace wp {
namespace {

std::set<unsigned int> codepointsOf(const std::string& text) {
    std::set<unsigned int> found;
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        unsigned int c = 0;
        const int length = ImTextCharFromUtf8(&c, at, end);
        if (length <= 0)
            break;
        at += length;
        if (c >= 0x20)
            found.insert(c);
    }
    return found;
}

TEST(LabelFont, HasAGlyphForEveryCharacterOfEveryLabel) {
    const std::vector<ImWchar> characters = labelFontCharacters(WP_LABEL_FONT_FILE);
    ASSERT_FALSE(characters.empty()) << WP_LABEL_FONT_FILE << " holds no characters";
    const auto inFont = [&](unsigned int c) { return std::binary_search(characters.begin(), characters.end(), c); };
    for (const char* settingsLevel : {"低", "中", "高"})
        EXPECT_TRUE(inFont(*codepointsOf(settingsLevel).begin())) << settingsLevel;

    log::setEcho(false);
    test::TempDir data;
    Engine engine{{.dataDir = data.path(),
                   .assetsDir = build::defaultAssetsDir,
                   .platform = AppPlatform::android,
                   .reachability = Reachability::none}};
    content::registerScenes(engine);
    engine.start();
    int labels = 0;
    for (int scene = 0; scene < engine.sceneCount(); ++scene) {
        engine.loadScene(scene);
        for (int frame = 0; frame < 30; ++frame) // texts the screens fill in as they start
            engine.tick(1.0f / 60);
        engine.forEachObject([&](GameObject& object) {
            const auto* label = object.getComponent<Label>();
            if (!label)
                return;
            ++labels;
            for (unsigned int c : codepointsOf(label->text))
                EXPECT_TRUE(inFont(c)) << "U+" << std::hex << c << " of \"" << label->text << "\" on " << object.name
                                       << " in " << engine.sceneNameAt(scene);
        });
    }
    log::setEcho(true);
    EXPECT_GT(labels, 100) << "the scenes' labels were read";
}

TEST(LabelFont, IsCutToTheGameTextsCharacters) {
    // The whole CJK face maps some 65 000 characters in about 16 MB; the game's texts need a few hundred.
    EXPECT_LT(labelFontCharacters(WP_LABEL_FONT_FILE).size(), 2000u);
    EXPECT_LT(std::filesystem::file_size(WP_LABEL_FONT_FILE), 1'000'000u);
}

} // namespace
} // namespace wp
