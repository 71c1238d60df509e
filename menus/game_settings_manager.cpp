// Reading, applying, stepping and cancelling the four settings.
// Depends on the progress store, the engine's quality level, the vehicle kit and audio.
#include "menus/game_settings_manager.h"

#include "gameplay/scene_refs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/vehicle.h"

#include <string>

namespace wp {

// Loads the four settings from the progress store, applies them to the engine, and lets the
// panel's buttons change them. awake() must run before start(), because it reads the values that
// CheckSettings() partly relies on and that CancelSettings() later writes back. Each button
// handler applies its choice first and then stores it. The apply helpers are shared by scene start
// and buttons, so both paths give the same result.
const ClassInfo GameSettingsManager::info{"GameSettingsManager",
                                          {WP_OP(CheckSettings), WP_OP(SetGfxRight), WP_OP(SetGfxLeft),
                                           WP_OP(SetControls), WP_OP(SetSound), WP_OP(SetMusic), WP_OP(CancelSettings)},
                                          {WP_FIELD(gfxText), WP_FIELD(leftGfxButton), WP_FIELD(rightGfxButton),
                                           WP_FIELD(soundAudioSource), WP_FIELD(musicAudioSource), WP_FIELD(gfxValue),
                                           WP_FIELD(controlsValue), WP_FIELD(soundsValue), WP_FIELD(musicValue),
                                           WP_FIELD(tempValueofGraphics)}};

namespace {

// The kit's code of each panel choice (touch screen, steering wheel, joystick, gyroscope).
constexpr InputMode kitModes[4] = {InputMode::touchScreen, InputMode::steeringWheel, InputMode::joystick,
                                   InputMode::gyroscope};

Store& store() { return wp::engine().store(); }

// Clearing the whole group before one glow is lit means at most one highlight shows, whichever was
// lit before.
void hideAll(auto& glows) {
    for (const Ref<GameObject>& glow : glows)
        if (GameObject* o = glow.get())
            o->setActive(false);
}

void showGlow(const Ref<GameObject>& glow, std::string_view field) { setShown(glow, true, field); }

} // namespace

// The empty result for other levels is what showGfxName() tests in order to leave the label
// unchanged.
std::string_view GameSettingsManager::gfxName(int level) {
    switch (level) {
    case 0: return "低";
    case 1: return "中";
    case 2: return "高";
    default: return {};
    }
}

// These copies are the values CancelSettings() restores. The button handlers leave them alone, so
// they keep what was stored when the scene began.
void GameSettingsManager::awake() {
    gfxValue = store().getInt("Graphics");
    controlsValue = store().getInt("Controls");
    soundsValue = store().getInt("Sound");
    musicValue = store().getInt("Music");
    tempValueofGraphics = gfxValue;
}

void GameSettingsManager::start() {
    CheckSettings();
    log::info("Music :" + std::to_string(store().getInt("Music")));
    log::info("Sound :" + std::to_string(store().getInt("Sound")));
    tempValueofGraphics = 0;
}

// Runs every frame, so the buttons follow each step without stepGfx() having to touch them.
void GameSettingsManager::update() { SetLeftRightButtonsOfGfx(tempValueofGraphics, 0, 2); }

// At level 0 only the right button can be pressed, at 2 only the left, and at 1 both.
void GameSettingsManager::SetLeftRightButtonsOfGfx(int index, int lowest, int highest) {
    Button* left = leftGfxButton.get();
    Button* right = rightGfxButton.get();
    const bool leftOn = index != lowest;
    const bool rightOn = index != highest;
    if (left)
        left->interactable = leftOn;
    if (right)
        right->interactable = rightOn;
}

// [SECTION] Applying the stored settings

void GameSettingsManager::CheckSettings() {
    // Controls, sound and music are read from the store again here, while the graphics level below
    // comes from the copy made in awake().
    applyControls(store().getInt("Controls"));
    applyChannel(store().getInt("Sound"), soundsGlow, soundAudioSource, AudioChannel::sound, "Sound");
    applyChannel(store().getInt("Music"), musicglow, musicAudioSource, AudioChannel::music, "Music");
    showGfxName(gfxValue);
    engine().app().qualityLevel = gfxValue; // the renderer clamps a level outside 0..2
}

void GameSettingsManager::applyControls(int value) {
    hideAll(controlsGlow);
    // The value indexes both kitModes and controlsGlow, so it must be 0 to 3 before either is
    // used. A bad value leaves all the glows off, since they were cleared above.
    if (value < 0 || value > 3) {
        log::error("GameSettingsManager: Controls " + std::to_string(value) +
                   " is not a choice 0 to 3; input mode unchanged");
        return;
    }
    VehicleController::inputMode = kitModes[value];
    showGlow(controlsGlow[static_cast<std::size_t>(value)], "GameSettingsManager.controlsGlow");
}

// Sound and music alike: 0 on, 1 off. The source's object and the audio channel follow.
void GameSettingsManager::applyChannel(int value, std::array<Ref<GameObject>, 2>& glow, const Ref<AudioSource>& source,
                                       AudioChannel channel, std::string_view name) {
    hideAll(glow);
    // The value also picks the glow, whose array has two elements, so anything but 0 or 1 has to
    // stop here.
    if (value != 0 && value != 1) {
        log::error("GameSettingsManager: " + std::string(name) + " " + std::to_string(value) +
                   " is neither 0 (on) nor 1 (off); left as it was");
        return;
    }
    // The stored value is inverted: 0 means on. A value of 1 lights glow[1], switches the source's
    // object off and mutes the channel.
    const bool on = value == 0;
    showGlow(glow[static_cast<std::size_t>(value)], "GameSettingsManager.glow");
    if (AudioSource* s = source.get())
        s->gameObject().setActive(on);
    else
        log::error("GameSettingsManager: the " + std::string(name) + " source is not set");
    // Muting does not depend on the source: the channel follows the setting even when the source
    // reference is not set.
    engine().audio().setMuted(channel, !on);
}

void GameSettingsManager::showGfxName(int level) {
    const std::string_view name = gfxName(level);
    if (name.empty())
        return;
    if (Label* label = gfxText.get())
        label->text = std::string(name);
    else
        log::error("GameSettingsManager.gfxText is not set");
}

// [SECTION] The panel's buttons

void GameSettingsManager::stepGfx(int by) {
    // There is no range check here; the limits come from update(), which disables the button at
    // either end. From level 1 a step right gives 2, shows "高" and then turns the right button
    // off.
    tempValueofGraphics += by;
    showGfxName(tempValueofGraphics);
    engine().app().qualityLevel = tempValueofGraphics;
    store().setInt("Graphics", tempValueofGraphics);
}

void GameSettingsManager::SetGfxRight() { stepGfx(1); }
void GameSettingsManager::SetGfxLeft() { stepGfx(-1); }

void GameSettingsManager::SetControls(int _index) {
    applyControls(_index);
    store().setInt("Controls", _index);
}

void GameSettingsManager::SetSound(int _index) {
    applyChannel(_index, soundsGlow, soundAudioSource, AudioChannel::sound, "Sound");
    store().setInt("Sound", _index);
}

void GameSettingsManager::SetMusic(int _index) {
    applyChannel(_index, musicglow, musicAudioSource, AudioChannel::music, "Music");
    store().setInt("Music", _index);
}

void GameSettingsManager::CancelSettings() {
    // The four settings go back together or not at all.
    store().transaction([this] {
        store().setInt("Graphics", gfxValue);
        store().setInt("Controls", controlsValue);
        store().setInt("Sound", soundsValue);
        store().setInt("Music", musicValue);
    });
}

} // namespace wp
