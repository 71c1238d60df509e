// The mode screen and the level screens as shipped: which component each scene holds, every
// button bound to an operation its target has, the mode buttons' scenes, the level buttons with
// their locks and pulses, the panels and overlays, and the progress shown on the mode cards.
#include "ambient/loadingtext.h"
#include "ambient/pulses.h"
#include "content/build_order.h"
#include "gameplay/level_manegs.h"
#include "menus/level_selection.h"
#include "menus/mission_selection.h"
#include "platform/android.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wp::content {
namespace {

// These tests run the shipped scenes in a display-free engine and press their buttons the way a
// player would. SetUp registers and starts the scenes; a test then writes the progress it needs to
// the store, opens a scene by name, lets frames pass and finds buttons by their object names. A
// click acts on the screen's component at once, while scene changes need further frames. Results
// are read from the scene objects, the audio events, the messages sent to the host and the log.
// Progress has to be stored before the scene opens, because the labels and locks are checked
// without any later refresh.
class MenuLevelScenes : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        // Cleared before the scenes are registered, so an error logged during registration still
        // counts in errors().
        log::clear();
        registerScenes(engine_);
        engine_.extension<AndroidInterop>().setHostMode(HostMode::accept);
        engine_.start();
    }
    void TearDown() override { log::setEcho(true); }

    // loadScene only requests the change; the frames carry it out. Both conditions matter: when
    // the scene asked for is already active, its name matches from the start and only loadPending
    // tells that the reload is still to come. The extra tick gives the new scene one more frame.
    void open(const std::string& name) {
        engine_.loadScene(name);
        while (engine_.loadPending() || engine_.activeSceneName() != name)
            engine_.tick(1.0f / 60);
        engine_.tick(1.0f / 60);
    }
    // Rounds to whole frames, so 8.1 seconds is 486 ticks and 0.1 is 6. Plain truncation could
    // lose a frame when the float product falls just under a whole number.
    void seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i)
            engine_.tick(1.0f / 60);
    }
    // The live button of that object name in the active scene.
    Button* button(const std::string& name) {
        Button* found = nullptr;
        engine_.forEachObject([&](GameObject& o) {
            // An object of that name without a Button leaves found null, so the search goes on. If
            // nothing matches the result is null, which also happens while the button's panel is
            // hidden.
            if (!found && o.name == name && o.activeInHierarchy())
                found = o.getComponent<Button>();
        });
        return found;
    }
    // Every button of the loaded scenes, shown or not.
    std::vector<Button*> buttons() {
        std::vector<Button*> all;
        engine_.forEachObject([&](GameObject& o) {
            if (Button* b = o.getComponent<Button>())
                all.push_back(b);
        });
        return all;
    }
    static std::vector<std::string> errors() {
        std::vector<std::string> texts;
        for (const log::Line& l : log::lines())
            if (l.level == log::Level::error)
                texts.push_back(l.text);
        return texts;
    }

    // Declared before the engine, which takes its path: the directory exists first and is removed
    // only after the engine is destroyed.
    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path(), .assetsDir = WP_BINARY_DIR "/assets"}};
};

TEST_F(MenuLevelScenes, EveryButtonReachesAnOperationOfItsTarget) {
    for (const char* scene : {"Missions", "Levelselection", "Levelselection 1", "Levelselection 2"}) {
        SCOPED_TRACE(scene);
        open(scene);
        const std::vector<Button*> all = buttons();
        EXPECT_GE(all.size(), 4u);
        for (Button* b : all) {
            SCOPED_TRACE(b->gameObject().name);
            ASSERT_FALSE(b->onClick.empty());
            for (const Button::Binding& binding : b->onClick) {
                ASSERT_TRUE(binding.target);
                const OperationInfo* op = binding.target->classInfo().operation(binding.operation);
                ASSERT_NE(op, nullptr) << binding.operation;
                // A copy, so that coercing the value to the operation's argument type leaves the
                // scene's own binding as it was.
                Value argument = binding.argument;
                EXPECT_TRUE(coerceValue(argument, op->argument)) << binding.operation;
            }
        }
    }
    // Covers all four scenes, as the log is not cleared between them. Comparing with an empty list
    // makes a failure print the messages themselves.
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// One row of the route table: the card's object name, the host message its click sends, the scene
// it leads to and the class name of the component that scene must hold.
struct ModeRoute {
    const char* button;
    const char* message;
    const char* scene;
    const char* component;
};

TEST_F(MenuLevelScenes, EveryButtonClicksBeforeItActs) {
    for (const char* scene : {"Missions", "Levelselection 2"}) {
        SCOPED_TRACE(scene);
        open(scene);
        seconds(1);
        // Hidden buttons are included. The sound must be the first binding, since a later one may
        // hide the panel or start leaving the scene.
        for (Button* b : buttons())
            ASSERT_EQ(b->onClick.front().operation, "play") << b->gameObject().name;
        // Empties the queue, so the single event counted below can only come from the click. No
        // frame runs in between, so the sound must be queued during the click itself.
        engine_.audio().take();
        button("BackButton")->click();
        const std::vector<AudioEvent> events = engine_.audio().take();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].clip.name, "click");
    }
}

TEST_F(MenuLevelScenes, EachModeCardOpensItsLevelScreenBehindTheOverlay) {
    // The numbers do not line up: the first card opens the scene ending in 1, and the second opens
    // the one without a number. The component names follow the cards' order, not the scene names.
    const ModeRoute routes[] = {{"Mission0", "ClickMission0", "Levelselection 1", "LevelSelection"},
                                {"Mission1", "ClickMission1", "Levelselection", "LevelSelection1"},
                                {"Mission2", "ClickMission2", "Levelselection 2", "LevelSelection2"}};
    for (const ModeRoute& r : routes) {
        SCOPED_TRACE(r.button);
        open("Missions");
        seconds(1); // the cards slide in
        Button* card = button(r.button);
        ASSERT_NE(card, nullptr);
        card->click();
        // The screen and its overlay are checked before any frame passes, while the mode scene is
        // still the loaded one.
        auto* screen = engine_.findFirst<MissionSelection>();
        ASSERT_TRUE(screen->loading);
        EXPECT_TRUE(screen->loading->activeInHierarchy());
        EXPECT_NE(screen->loading->getComponentInChildren<loadingtext>(), nullptr);
        EXPECT_EQ(engine_.extension<AndroidInterop>().hostMessages().back(), r.message);
        seconds(8.1f);
        EXPECT_EQ(engine_.activeSceneName(), r.scene);
        Component* holder = engine_.findFirstByClass(r.component);
        ASSERT_NE(holder, nullptr);
        // Pins the exact class, whatever the lookup by name accepts.
        EXPECT_EQ(holder->classInfo().name(), r.component);
    }
}

TEST_F(MenuLevelScenes, TheModeCardsShowTheWonLevelsOfTheirMode) {
    // The stored number is the highest open level, so the levels won are one fewer: 4 gives 3 and
    // 11 gives 10. The count stops at the mode's ten levels, so 1000 also gives 10.
    engine_.store().setInt("UnlockedLevel", 4);
    engine_.store().setInt("UnlockedL1", 11);
    engine_.store().setInt("UnlockedL2", 1000);
    open("Missions");
    auto progress = [&](const char* card) {
        return button(card)->gameObject().findChild("Progress")->getComponent<Label>()->text;
    };
    EXPECT_EQ(progress("Mission0"), "3 of 10 won");
    EXPECT_EQ(progress("Mission1"), "10 of 10 won");
    EXPECT_EQ(progress("Mission2"), "10 of 10 won");
}

TEST_F(MenuLevelScenes, TheLevelScreenShowsLocksPulseCoinsAndItsPanels) {
    engine_.store().setInt("UnlockedL1", 3);
    engine_.store().setInt("TotalEarning", 1250);
    engine_.store().setInt("LevelStars11", 2); // level 2 of the mode
    // Milliseconds: 65,349 is one minute and 5.349 seconds, shown as 1:05.3 in the record below.
    engine_.store().setInt("LevelBestTime11", 65'349);
    open("Levelselection");
    auto* screen = engine_.findFirst<LevelSelection1>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->levelsHolder.size(), 10u);
    // With 3 stored, indexes 0 to 2 are open and 3 to 9 show their lock. Only index 2, the newest
    // open level, pulses, and indexes 0 and 1 count as won. Index 0 has no stored stars or time,
    // so its record stays hidden although it is won.
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        Button* b = screen->levelsHolder[i].get();
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->onClick.size(), 2u); // the click, then the level
        EXPECT_EQ(b->onClick[0].operation, "play");
        EXPECT_EQ(b->onClick[1].operation, "LoadLevel");
        EXPECT_EQ(b->onClick[1].argument, Value(static_cast<int>(i) + 1));
        EXPECT_TRUE(b->interactable); // a locked press reaches LoadLevel, which refuses it
        // Taken by position on purpose: the number label must be child 0 and the lock child 1, so
        // a reordered button fails here.
        GameObject* lock = b->gameObject().child(1);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->name, "Lock");
        EXPECT_EQ(lock->activeSelf(), i >= 3);
        EXPECT_EQ(b->gameObject().getComponent<BubbleFast>()->enabled(), i == 2);
        EXPECT_EQ(b->gameObject().child(0)->getComponent<Label>()->text, std::to_string(i + 1));
        EXPECT_EQ(b->gameObject().findChild("Won")->activeSelf(), i < 2);
        GameObject* record = b->gameObject().findChild("Record");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->activeSelf(), i == 1);
        EXPECT_EQ(record->getComponent<Label>()->text, i == 1 ? "** 1:05.3" : "");
    }
    EXPECT_EQ(screen->totalearning->text, "￥ 1250");
    for (const Ref<GameObject>* panel : {&screen->watchvideoanel, &screen->exitpanel, &screen->loading}) {
        ASSERT_TRUE(*panel);
        EXPECT_FALSE((*panel)->activeSelf());
    }
    button("FreeCoinsButton")->click();
    EXPECT_TRUE(screen->watchvideoanel->activeSelf());
    seconds(1);
    // button() finds active objects only, so this also needs the panel to be open.
    button("CloseButton")->click();
    EXPECT_FALSE(screen->watchvideoanel->activeSelf());
    // The back press is handled by the frames that follow, unlike a click, which acts at once.
    engine_.input().pressBack();
    seconds(1);
    EXPECT_TRUE(screen->exitpanel->activeSelf());
    button("NoButton")->click();
    EXPECT_FALSE(screen->exitpanel->activeSelf());
}

TEST_F(MenuLevelScenes, TheCoinLabelShowsTheBalanceBeforeTheFirstFrameIsDrawn) {
    engine_.store().setInt("TotalEarning", 640);
    for (const char* scene : {"Levelselection", "Levelselection 1", "Levelselection 2"}) {
        SCOPED_TRACE(scene);
        engine_.loadScene(scene);
        // open() is not used here because its extra tick could hide a label that is filled one
        // frame late.
        while (engine_.loadPending() || engine_.activeSceneName() != scene)
            engine_.tick(1.0f / 60); // ends with the frame that loads and starts the scene
        Label* coins = nullptr;
        engine_.forEachObject([&](GameObject& o) {
            if (o.name == "TotalEarning" && o.activeInHierarchy())
                coins = o.getComponent<Label>();
        });
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->text, "￥ 640");
    }
}

TEST_F(MenuLevelScenes, ALevelButtonOpensItsLevelAndBackReturnsToTheModes) {
    engine_.store().setInt("UnlockedL2", 11);
    open("Levelselection 2");
    seconds(1);
    button("Level10")->click();
    // Levels are numbered from zero across the modes, ten to each: the third mode starts at 20,
    // and its tenth level is 20 + 9 = 29.
    EXPECT_EQ(LevelManegs::Levelindex, 29);
    auto* screen = engine_.findFirst<LevelSelection2>(true);
    EXPECT_FALSE(screen->levelselection->activeSelf());
    EXPECT_TRUE(screen->loading->activeSelf());
    seconds(8.1f);
    EXPECT_EQ(engine_.activeSceneName(), "Gameplay");

    open("Levelselection 1");
    seconds(1);
    button("Level2")->click(); // locked on a first visit: nothing happens
    EXPECT_EQ(LevelManegs::Levelindex, 29);
    button("BackButton")->click();
    // Six frames are enough, as going back has no long loading wait.
    seconds(0.1f);
    EXPECT_EQ(engine_.activeSceneName(), "Missions");
    const std::vector<std::string>& sent = engine_.extension<AndroidInterop>().hostMessages();
    // The last three messages in order: the level screen's load, the back click, then the load it
    // caused. The refused press on Level2 adds nothing between them.
    EXPECT_EQ(std::vector<std::string>(sent.end() - 3, sent.end()),
              (std::vector<std::string>{"LoadLevelselection 1", "ClickBackToMissionsBtn", "LoadMissions"}));
}

} // namespace
} // namespace wp::content
