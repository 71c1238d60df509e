// The settings panel: stored values applied on start (highlights, kit input mode, sources and
// audio channels, quality level and label), the graphics stepper and its buttons, each choice
// stored at once, Cancel, and stored values out of range.
#include "menus/game_settings_manager.h"

#include "platform/vehicle.h"
#include "tests/menus/first_screens_fixture.h"

#include <map>

namespace wp {
namespace {

using test::FirstScreensTest;

// Opens scenes with a fully wired settings panel and reads back what the panel did to its
// highlights, buttons, sources and fields.
class SettingsTest : public FirstScreensTest {
protected:
    void TearDown() override {
        // `inputMode` is static and outlives the engine of one test, so it goes back to touch
        // screen here; otherwise a test that ends on the gyroscope would hand that mode to the
        // next one.
        VehicleController::inputMode = InputMode::touchScreen;
        FirstScreensTest::TearDown();
    }
    // Stores `values` (key -> value), then opens a scene with the panel's manager.
    void openWith(const std::map<std::string, int>& values) {
        // The values must be in the store before the scene opens, because the manager reads them
        // as it is created and started.
        for (const auto& [key, value] : values)
            store().setInt(key, value);
        // The builder stays in `build_`, so a later load of "Menu" builds a new panel and points
        // `settings_` at it. Pointers taken from the earlier panel must not be used after that.
        open([this](Scene& s) {
            GameObject& root = s.create("Settings");
            settings_ = &root.addComponent<GameSettingsManager>();
            // The parameter is generic because the arrays differ in size: four highlights for the
            // controls, two each for sound and music.
            auto glows = [&](auto& array, const char* name) {
                for (std::size_t i = 0; i < array.size(); ++i) {
                    GameObject& o = s.create(name + std::to_string(i), &root);
                    o.setActive(i % 2 == 0); // whatever the scene left: applying decides
                    array[i] = &o;
                }
            };
            glows(settings_->controlsGlow, "Controls");
            glows(settings_->soundsGlow, "Sound");
            glows(settings_->musicglow, "Music");
            settings_->gfxText = &s.create("Gfx", &root).addComponent<Label>();
            settings_->gfxText->text = "?";
            settings_->leftGfxButton = &s.create("Left", &root).addComponent<Button>();
            settings_->rightGfxButton = &s.create("Right", &root).addComponent<Button>();
            settings_->soundAudioSource = &s.create("SoundSource", &root).addComponent<AudioSource>();
            AudioSource& music = s.create("MusicSource", &root).addComponent<AudioSource>();
            // Without its own channel the music source would share the sound source's channel, and
            // the two mute states could not be told apart.
            music.channel = AudioChannel::music;
            settings_->musicAudioSource = &music;
        });
    }
    // Gives the active state of each highlight in array order, so a test can compare the whole row
    // at once. Each element must be set, since it is dereferenced unchecked.
    template <std::size_t N>
    static std::vector<bool> lit(const std::array<Ref<GameObject>, N>& glows) {
        std::vector<bool> out;
        out.reserve(glows.size());
        for (const Ref<GameObject>& g : glows)
            out.push_back(g->activeSelf());
        return out;
    }
    // Reads a field by name through the class's field table. The name must be one the table knows
    // and its value must be an int.
    [[nodiscard]] int field(const char* name) const {
        return std::get<int>(GameSettingsManager::info.field(name)->get(settings_));
    }
    // The left button comes first: (false, true) means that the stepper is at its lowest level and
    // can only go right.
    [[nodiscard]] std::pair<bool, bool> gfxButtons() const {
        return {settings_->leftGfxButton->interactable, settings_->rightGfxButton->interactable};
    }
    [[nodiscard]] bool soundOn() const { return settings_->soundAudioSource->gameObject().activeSelf(); }
    [[nodiscard]] bool musicOn() const { return settings_->musicAudioSource->gameObject().activeSelf(); }

    // Null until `openWith` has built a scene, then the manager of the scene built last.
    GameSettingsManager* settings_ = nullptr;
};

TEST_F(SettingsTest, AFreshStoreGivesLowGraphicsTouchButtonsAndEverythingAudible) {
    // The input mode and quality level start on values other than the expected ones, so the checks
    // below prove that the panel wrote them.
    VehicleController::inputMode = InputMode::joystick;
    engine_.app().qualityLevel = 2;
    openWith({});
    EXPECT_EQ(settings_->gfxText->text, "低");
    EXPECT_EQ(engine_.app().qualityLevel, 0);
    EXPECT_EQ(VehicleController::inputMode, InputMode::touchScreen);
    // The builder left highlights 0 and 2 active. Only 0 may remain, so this also shows that the
    // panel turns highlights off.
    EXPECT_EQ(lit(settings_->controlsGlow), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(lit(settings_->soundsGlow), (std::vector<bool>{true, false}));
    EXPECT_EQ(lit(settings_->musicglow), (std::vector<bool>{true, false}));
    EXPECT_TRUE(soundOn() && musicOn());
    EXPECT_FALSE(engine_.audio().muted(AudioChannel::sound) || engine_.audio().muted(AudioChannel::music));
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"info: Music :0", "info: Sound :0"}));
    EXPECT_EQ(gfxButtons(), std::make_pair(false, true));
}

TEST_F(SettingsTest, EachStoredControlsChoiceSetsTheKitsOwnCode) {
    const std::pair<int, InputMode> cases[] = {{0, InputMode::touchScreen},
                                               {1, InputMode::steeringWheel},
                                               {2, InputMode::joystick},
                                               {3, InputMode::gyroscope}};
    openWith({});
    // Each choice is applied in two ways: from the store through `CheckSettings`, then directly
    // through `SetControls`. Both must give the same mode and the same highlight.
    for (const auto& [stored, mode] : cases) {
        SCOPED_TRACE(stored);
        // Writing the store and calling `CheckSettings` by hand applies the value without loading
        // the scene again.
        store().setInt("Controls", stored);
        settings_->CheckSettings();
        EXPECT_EQ(VehicleController::inputMode, mode);
        std::vector<bool> expected(4, false);
        expected[static_cast<std::size_t>(stored)] = true;
        EXPECT_EQ(lit(settings_->controlsGlow), expected);

        // Going back to touch screen makes the next mode check depend on `SetControls` for choices
        // 1 to 3, not on what `CheckSettings` left.
        VehicleController::inputMode = InputMode::touchScreen;
        settings_->SetControls(stored);
        EXPECT_EQ(VehicleController::inputMode, mode);
        EXPECT_EQ(lit(settings_->controlsGlow), expected);
        EXPECT_EQ(store().getInt("Controls"), stored);
    }
}

TEST_F(SettingsTest, StoredHighGraphicsReadsHighButStepsFromLevelZero) {
    openWith({{"Graphics", 2}});
    EXPECT_EQ(settings_->gfxText->text, "高");
    EXPECT_EQ(engine_.app().qualityLevel, 2);
    // The stepper counts in a field of its own, which starts at 0 whatever is stored. With 2
    // stored the label and level show high, yet the buttons show the lowest step.
    EXPECT_EQ(field("tempValueofGraphics"), 0);
    EXPECT_EQ(gfxButtons(), std::make_pair(false, true));
    // The step goes from the counter, 0 to 1, and not from the stored 2, so pressing right here
    // lowers the quality from 2 to 1.
    settings_->SetGfxRight();
    EXPECT_EQ(settings_->gfxText->text, "中");
    EXPECT_EQ(engine_.app().qualityLevel, 1);
    EXPECT_EQ(store().getInt("Graphics"), 1);
    // The label, level and store are checked straight after the call, but the buttons are read
    // only after a frame has passed.
    engine_.tick(test::frame);
    EXPECT_EQ(gfxButtons(), std::make_pair(true, true));
    settings_->SetGfxRight();
    engine_.tick(test::frame);
    EXPECT_EQ(settings_->gfxText->text, "高");
    EXPECT_EQ(gfxButtons(), std::make_pair(true, false));
    settings_->SetGfxLeft();
    // Two steps take the counter from 2 through 1 to 0, where the left button is disabled again.
    settings_->SetGfxLeft();
    engine_.tick(test::frame);
    EXPECT_EQ(settings_->gfxText->text, "低");
    EXPECT_EQ(store().getInt("Graphics"), 0);
    EXPECT_EQ(gfxButtons(), std::make_pair(false, true));
}

TEST_F(SettingsTest, SoundAndMusicSwitchTheirSourcesAndChannels) {
    // In both keys 1 means off and 0 means on, so a missing key leaves the sound on.
    openWith({{"Sound", 1}, {"Music", 1}});
    EXPECT_FALSE(soundOn() || musicOn());
    EXPECT_TRUE(engine_.audio().muted(AudioChannel::sound) && engine_.audio().muted(AudioChannel::music));
    EXPECT_EQ(lit(settings_->soundsGlow), (std::vector<bool>{false, true}));
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"info: Music :1", "info: Sound :1"}));

    // A muted channel is recorded silent, the other one is heard.
    settings_->SetMusic(0);
    EXPECT_TRUE(musicOn());
    EXPECT_FALSE(engine_.audio().muted(AudioChannel::music));
    EXPECT_EQ(lit(settings_->musicglow), (std::vector<bool>{true, false}));
    EXPECT_EQ(store().getInt("Music"), 0);
    settings_->soundAudioSource->playOneShot(AudioClip{"click"});
    AudioSource& tune = *settings_->musicAudioSource;
    tune.clip = AudioClip{"tune"};
    tune.play();
    // Both plays are recorded, muted or not. The click came first and is the last but one event,
    // with volume 0; the tune is the last, with volume 1.
    const std::vector<AudioEvent>& events = engine_.audio().events();
    // The size is unsigned, so with fewer than two events the index below would wrap round; the
    // assertion ends the test before that.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].volume, 0);
    EXPECT_EQ(events.back().volume, 1);

    settings_->SetSound(0);
    EXPECT_TRUE(soundOn());
    EXPECT_FALSE(engine_.audio().muted(AudioChannel::sound));
    EXPECT_EQ(store().getInt("Sound"), 0);
}

TEST_F(SettingsTest, CancelStoresBackTheValuesOfCreationAndAppliesNothing) {
    // Cancel must bring back these two values, and 0 for Sound and Music, which are missing from
    // the store when the panel is created.
    openWith({{"Graphics", 1}, {"Controls", 2}});
    settings_->SetSound(1);
    settings_->SetControls(3);
    // The counter starts at 0 although 1 is stored, so this step gives 1 and the quality level is
    // 1 both before and after it.
    settings_->SetGfxRight();
    settings_->CancelSettings();
    EXPECT_EQ(store().getInt("Sound"), 0);
    EXPECT_EQ(store().getInt("Controls"), 2);
    EXPECT_EQ(store().getInt("Graphics"), 1);
    EXPECT_EQ(store().getInt("Music"), 0);
    EXPECT_FALSE(soundOn()); // stays as last chosen until the panel starts again
    EXPECT_TRUE(engine_.audio().muted(AudioChannel::sound));
    // The store says 2 again, but the mode is still that of choice 3: Cancel writes the keys and
    // does not apply them.
    EXPECT_EQ(VehicleController::inputMode, InputMode::gyroscope);
    EXPECT_EQ(engine_.app().qualityLevel, 1);
}

TEST_F(SettingsTest, StoredValuesOutOfRangeChangeNothingAndAreLogged) {
    // Joystick differs from the mode that an empty store would give, so falling back to choice 0
    // would be noticed.
    VehicleController::inputMode = InputMode::joystick;
    openWith({{"Controls", 7}, {"Sound", 5}, {"Music", -2}, {"Graphics", 9}});
    EXPECT_EQ(VehicleController::inputMode, InputMode::joystick);
    // The builder left the even highlights active, so an invalid value still turns off the whole
    // row; only the mode, sources and channels stay as they were.
    EXPECT_EQ(lit(settings_->controlsGlow), std::vector<bool>(4, false));
    EXPECT_EQ(lit(settings_->soundsGlow), std::vector<bool>(2, false));
    EXPECT_EQ(lit(settings_->musicglow), std::vector<bool>(2, false));
    EXPECT_TRUE(soundOn() && musicOn());
    EXPECT_FALSE(engine_.audio().muted(AudioChannel::sound));
    EXPECT_EQ(settings_->gfxText->text, "?"); // left as it was
    EXPECT_EQ(engine_.app().qualityLevel, 9); // passed on; the renderer clamps it
    // The order is part of the check: the errors come as controls, sound and music are applied,
    // and the two info lines follow with the raw values.
    EXPECT_EQ(logTexts(), (std::vector<std::string>{
                              "error: GameSettingsManager: Controls 7 is not a choice 0 to 3; input mode unchanged",
                              "error: GameSettingsManager: Sound 5 is neither 0 (on) nor 1 (off); left as it was",
                              "error: GameSettingsManager: Music -2 is neither 0 (on) nor 1 (off); left as it was",
                              "info: Music :-2", "info: Sound :5"}));
    // The store keeps what it held; a choice stores whatever it is given.
    EXPECT_EQ(store().getInt("Controls"), 7);
    // The store takes 4 as given, while the source stays on because 4 is neither on nor off.
    settings_->SetSound(4);
    EXPECT_EQ(store().getInt("Sound"), 4);
    EXPECT_TRUE(soundOn());

    // The lower end needs a new start. The load builds a fresh panel whose label is "?" again, so
    // an unchanged label proves that -1 matched no text.
    engine_.store().setInt("Graphics", -1);
    engine_.loadScene("Menu");
    engine_.tick(test::frame);
    EXPECT_EQ(engine_.app().qualityLevel, -1);
    EXPECT_EQ(settings_->gfxText->text, "?");
}

TEST_F(SettingsTest, TheLogLinesComeOncePerStartMusicFirst) {
    openWith({{"Music", 1}});
    // The second load starts a second panel, which adds one more pair of lines to the same log.
    engine_.loadScene("Menu");
    engine_.tick(test::frame);
    EXPECT_EQ(logTexts(),
              (std::vector<std::string>{"info: Music :1", "info: Sound :0", "info: Music :1", "info: Sound :0"}));
}

} // namespace
} // namespace wp
