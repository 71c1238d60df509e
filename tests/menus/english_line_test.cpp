// The English line follows its Chinese label from the first frame on.
#include "menus/english_line.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

TEST(EnglishLine, FollowsTheChineseLabel) {
    // Echo is a process-wide log setting, so the last line of the test turns it on again for the
    // tests that follow.
    log::setEcho(false);
    test::TempDir data;
    Engine engine(EngineConfig{.dataDir = data.path()});
    engine.start();
    GameObject& zh = engine.createObject("GfxText");
    Label& chinese = zh.addComponent<Label>();
    chinese.text = "中";
    GameObject& en = engine.createObject("GfxTextEnglish");
    Label& english = en.addComponent<Label>();
    EnglishLine& line = en.addComponent<EnglishLine>();
    // The line gets both labels before the first tick, so that tick already has a text to
    // translate.
    line.chinese = &chinese;
    line.english = &english;
    engine.tick(1.0f / 60);
    EXPECT_EQ(english.text, "Medium");
    // The loop's `line` hides the component of the same name. "unknown" comes last on purpose: the
    // label still holds a sentence then, so an empty result shows that it was cleared.
    for (const auto& [text, line] : std::vector<std::pair<std::string, std::string>>{
             {"高", "High"},
             {"低", "Low"},
             {"前进并摧毁敌人.", "Drive forward and wreck the enemy cars."},
             {"驱动并摧毁敌人.", "Drive on and wreck the enemy cars."},
             {"unknown", ""}}) {
        chinese.text = text;
        engine.tick(1.0f / 60);
        EXPECT_EQ(english.text, line) << text;
    }
    log::setEcho(true);
}

} // namespace
} // namespace wp
