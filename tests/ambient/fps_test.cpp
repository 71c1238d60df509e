// The frame counter: one per process across scene loads, the rate over real time once a second,
// and no refresh while the clock is frozen.
#include "ambient/fps.h"
#include "tests/ambient/ambient_fixture.h"

namespace wp {
namespace {

using test::AmbientTest;

Fps& counter(Scene& s, Label*& label) {
    GameObject& o = s.create("FpsCounter");
    label = &s.create("FpsText", &o).addComponent<Label>();
    Fps& fps = o.addComponent<Fps>();
    fps.text = &label->gameObject();
    return fps;
}

TEST_F(AmbientTest, TheCounterShowsTheFramesOfTheLastSecond) {
    Label* label = nullptr;
    stage([&](Scene& s) { counter(s, label); });
    frames(59);
    EXPECT_EQ(label->text, "");
    frames(1);
    EXPECT_EQ(label->text, "FPS = 60");
    // Thirty-frame seconds (two real frames each) read 30.
    for (int i = 0; i < 30; ++i)
        engine_.tick(2 * test::frame);
    EXPECT_EQ(label->text, "FPS = 30");
}

TEST_F(AmbientTest, AFrozenClockHoldsTheRefreshAndTheNextOneAveragesOverIt) {
    Label* label = nullptr;
    stage([&](Scene& s) { counter(s, label); });
    frames(60);
    EXPECT_EQ(label->text, "FPS = 60");
    engine_.time().timeScale = 0;
    for (int i = 0; i < 60; ++i)
        engine_.tick(0.5f); // two frames a second, for 30 s
    EXPECT_EQ(label->text, "FPS = 60");
    engine_.time().timeScale = 1;
    frames(60);
    // 120 frames over 31 s
    EXPECT_EQ(label->text, "FPS = 4");
}

TEST_F(AmbientTest, ASecondCounterInALaterSceneIsDestroyedAndTheFirstKeepsCounting) {
    Label* first = nullptr;
    Label* second = nullptr;
    Fps* firstCounter = nullptr;
    engine_.registerScene("Stage", [&](Scene& s) { firstCounter = &counter(s, first); });
    engine_.registerScene("Next", [&](Scene& s) { counter(s, second); });
    engine_.start();
    frames(30);
    engine_.loadScene("Next");
    frames(1);
    EXPECT_EQ(Fps::instance.get(), firstCounter);
    frames(1);
    int counters = 0;
    engine_.forEachObject([&](GameObject& o) { counters += o.getComponent<Fps>() ? 1 : 0; });
    EXPECT_EQ(counters, 1);
    frames(40);
    EXPECT_EQ(first->text, "FPS = 60");
}

TEST_F(AmbientTest, ACounterWithoutALabelLogsAndStaysQuiet) {
    stage([&](Scene& s) { s.create("FpsCounter").addComponent<Fps>(); });
    frames(120);
    EXPECT_EQ(errors(), std::vector<std::string>{"Fps.text is not set to a label"});
}

} // namespace
} // namespace wp
