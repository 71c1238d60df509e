// The loading indicators: the bar's fill and restart, the percentage and status labels, the
// arc's per-frame opening and closing, the spinner's turn, and a frozen clock.
#include "ambient/loading.h"
#include "ambient/loadingbar.h"
#include "ambient/loadingtext.h"
#include "ambient/simple_loading.h"
#include "tests/ambient/ambient_fixture.h"

#include <cmath>

namespace wp {
namespace {

using test::AmbientTest;

// Builds the indicators in a one-scene engine, runs counted frames of 1/60 s and compares fill,
// angle and labels with values worked out by hand. The bars and the turns advance by speed times
// scaled time, so a frozen clock stops them, while the arc's fill moves by a fixed step per frame.
// The scene lambda hands out pointers that can be used once stage() returns, as the engine builds
// and starts the scene inside it.
TEST_F(AmbientTest, TheBarFillsAtItsSpeedShowsFullForOneFrameAndStartsOver) {
    loadingbar* bar = nullptr;
    loadingcolorful* colorful = nullptr;
    stage([&](Scene& s) {
        // A start value other than 0 makes the emptying at the start visible.
        bar = &filledWidget(s, "Bar", 0.7f).addComponent<loadingbar>();
        bar->speed = 2;
        colorful = &filledWidget(s, "Colorful", 0.7f).addComponent<loadingcolorful>();
        colorful->speed = 2;
    });
    FilledImage* image = bar->gameObject().getComponent<FilledImage>();
    EXPECT_EQ(image->fillAmount(), 0.0f); // emptied when it starts
    // 15 frames at speed 2 give 15 / 60 * 2 = 0.5.
    frames(15);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
    int fullFrames = 0;
    // About 15 more frames fill the bar and one more empties it, so 20 is a limit that a working
    // bar does not reach.
    for (int i = 0; i < 20 && image->fillAmount() != 0.0f; ++i) {
        frames(1);
        // The exact comparison relies on the fill stopping at precisely 1 instead of overshooting.
        fullFrames += image->fillAmount() == 1.0f ? 1 : 0;
    }
    EXPECT_EQ(fullFrames, 1);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(colorful->gameObject().getComponent<FilledImage>()->fillAmount(), 0.0f); // in step with it
    EXPECT_TRUE(errors().empty());
}

TEST_F(AmbientTest, IndicatorsStandStillWhileTheClockIsFrozen) {
    loadingbar* bar = nullptr;
    SimpleLoading* spinner = nullptr;
    stage([&](Scene& s) {
        bar = &filledWidget(s, "Bar", 0).addComponent<loadingbar>();
        spinner = &filledWidget(s, "Spinner", 1).addComponent<SimpleLoading>();
    });
    frames(10);
    const float fill = bar->gameObject().getComponent<FilledImage>()->fillAmount();
    const float angle = zAngle(spinner->gameObject());
    engine_.time().timeScale = 0;
    frames(30);
    // Exact equality holds: a frozen clock adds nothing, not even rounding.
    EXPECT_EQ(bar->gameObject().getComponent<FilledImage>()->fillAmount(), fill);
    EXPECT_EQ(zAngle(spinner->gameObject()), angle);
}

struct TextStep {
    int frames; // frames run since the previous step
    const char* status;
    // Two neighbouring values, because rounded additions may end just below the exact share: 30
    // frames at speed 0.5 give 25% or, truncated, 24%.
    int percentMin, percentMax;
};

TEST_F(AmbientTest, TheTextBarShowsThePercentAndItsStatusByThirds) {
    loadingtext* bar = nullptr;
    Label* percent = nullptr;
    Label* status = nullptr;
    stage([&](Scene& s) {
        bar = &filledWidget(s, "Bar", 0.4f).addComponent<loadingtext>();
        // 0.5 a second fills the bar in 120 frames; the first frame adds about 0.8%, still shown
        // as 0%.
        bar->speed = 0.5f;
        percent = &s.create("Percent").addComponent<Label>();
        status = &s.create("Status").addComponent<Label>();
        status->text = "Getting ready";
        bar->text = percent;
        bar->textNormal = status;
    });
    // Below 1% the status keeps the scene's text.
    frames(1);
    EXPECT_EQ(percent->text, "0%");
    EXPECT_EQ(status->text, "Getting ready");

    const TextStep steps[] = {{29, "Loading", 24, 25}, {30, "Loading...", 49, 50}, {30, "Please wait...", 74, 75}};
    for (const TextStep& step : steps) {
        frames(step.frames);
        SCOPED_TRACE(percent->text);
        EXPECT_EQ(status->text, step.status);
        // stoi stops at the percent sign, so "25%" reads as 25.
        const int p = std::stoi(percent->text);
        EXPECT_GE(p, step.percentMin);
        EXPECT_LE(p, step.percentMax);
        EXPECT_EQ(percent->text.back(), '%');
    }
    // It reaches 100% near 2 s, and the frame after shows 0% and leaves the status alone.
    FilledImage* image = bar->gameObject().getComponent<FilledImage>();
    int guard = 0;
    // 90 frames have run, so some 30 remain to full; the limit of 40 ends the loop if 1 is not
    // reached, and the next check then fails.
    while (image->fillAmount() != 1.0f && guard++ < 40)
        frames(1);
    EXPECT_EQ(percent->text, "100%");
    EXPECT_EQ(status->text, "Please wait...");
    frames(1);
    EXPECT_EQ(percent->text, "0%");
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(status->text, "Please wait...");
}

TEST_F(AmbientTest, TheTextBarWithoutLabelsStillFills) {
    loadingtext* bar = nullptr;
    stage([&](Scene& s) { bar = &filledWidget(s, "Bar", 0).addComponent<loadingtext>(); });
    frames(30);
    EXPECT_GT(bar->gameObject().getComponent<FilledImage>()->fillAmount(), 0.2f);
}

TEST_F(AmbientTest, TheArcOpensAndClosesByAFixedAmountPerFrame) {
    Loading* arc = nullptr;
    stage([&](Scene& s) {
        arc = &filledWidget(s, "Arc", 0).addComponent<Loading>();
        arc->openSpeed = 0.01f;
        arc->closeSpeed = 0.05f;
        // 1.5 degrees a frame; the 40 frames run below add up to 60 in the same sense, whether the
        // arc opens, closes or turns round.
        arc->rotateSpeed = 90;
    });
    FilledImage* image = arc->gameObject().getComponent<FilledImage>();
    frames(30);
    EXPECT_LT(image->fillAmount(), 0.3f); // thirty single-precision additions fall just short
    // The thirty-first step passes 0.3, yet the direction changes just in the frame after.
    frames(1);
    EXPECT_NEAR(image->fillAmount(), 0.31f, 1e-5f);
    frames(1); // turns round
    EXPECT_NEAR(image->fillAmount(), 0.31f, 1e-5f);
    frames(1);
    EXPECT_NEAR(image->fillAmount(), 0.26f, 1e-5f);
    // Closes to below 0.02, turns round again, opens.
    frames(5);
    // 0.26 less five steps of 0.05 leaves about 0.01.
    EXPECT_LT(image->fillAmount(), 0.02f);
    const float closed = image->fillAmount();
    frames(1);
    EXPECT_EQ(image->fillAmount(), closed);
    frames(1);
    EXPECT_NEAR(image->fillAmount(), closed + 0.01f, 1e-5f);
    // The turn follows the clock: 40 frames at 90 degrees per second, counter-clockwise.
    EXPECT_NEAR(zAngle(arc->gameObject()), 40 * 1.5f, 0.05f);
}

TEST_F(AmbientTest, TheSpinnerTurnsClockwiseAtItsSpeed) {
    SimpleLoading* spinner = nullptr;
    stage([&](Scene& s) {
        spinner = &filledWidget(s, "Spinner", 1).addComponent<SimpleLoading>();
        spinner->rotateSpeed = 90;
    });
    frames(60);
    EXPECT_NEAR(zAngle(spinner->gameObject()), -90.0f, 0.05f);
    // 180 frames in all make -270 degrees, which zAngle reports in its range as 90.
    frames(120);
    EXPECT_NEAR(std::abs(zAngle(spinner->gameObject())), 90.0f, 0.05f); // 270 clockwise
}

TEST_F(AmbientTest, AnIndicatorWithoutItsPartsLogsOnceAndDoesNothing) {
    GameObject* bare = nullptr;
    stage([&](Scene& s) {
        bare = &s.create("Bare");
        // Each of the two components misses both parts, which makes four lines; the 30 frames add
        // no repeats.
        bare->addComponent<loadingbar>();
        bare->addComponent<Loading>();
    });
    frames(30);
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "loadingbar on Bare has no RectTransform", "loadingbar on Bare has no FilledImage",
                            "Loading on Bare has no RectTransform", "Loading on Bare has no FilledImage"}));
    EXPECT_EQ(zAngle(*bare), 0.0f);
}

} // namespace
} // namespace wp
