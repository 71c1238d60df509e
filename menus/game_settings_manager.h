// The settings panel: graphics level (rendering quality 0..2, "低" "中" "高"), the vehicle kit's
// input mode, sound and music, each stored at once in the progress store. Depends on the
// progress store, app services (quality level), the vehicle kit and the audio channels.
#pragma once

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

#include <array>
#include <string_view>

namespace wp {

// On an object that is always active, so the stored settings apply whenever its scene starts;
// its references point into the panel. Stored values: Graphics 0..2, Controls 0 touch screen,
// 1 steering wheel, 2 joystick, 3 gyroscope; Sound and Music 0 on, 1 off.
class GameSettingsManager : public Component {
    WP_COMPONENT(GameSettingsManager)
public:
    std::array<Ref<GameObject>, 4> controlsGlow; // highlight per Controls value
    std::array<Ref<GameObject>, 2> soundsGlow;   // sound on, sound off
    std::array<Ref<GameObject>, 2> musicglow;    // music on, music off
    Ref<Label> gfxText;
    Ref<Button> leftGfxButton;
    Ref<Button> rightGfxButton;
    Ref<AudioSource> soundAudioSource; // its object is active while sound is on
    Ref<AudioSource> musicAudioSource; // its object is active while music is on

    void awake() override; // reads the four stored values (kept for Cancel)
    void start() override; // CheckSettings, the two log lines, stepping index 0
    void update();         // the graphics buttons' interactable state

    void CheckSettings();
    void SetGfxRight();
    void SetGfxLeft();
    void SetControls(int _index);
    void SetSound(int _index);
    void SetMusic(int _index);
    void CancelSettings();

    // "低", "中", "高" for 0, 1, 2; empty for any other level.
    [[nodiscard]] static std::string_view gfxName(int level);

private:
    void SetLeftRightButtonsOfGfx(int index, int lowest, int highest);
    void stepGfx(int by);
    void applyControls(int value);
    void applyChannel(int value, std::array<Ref<GameObject>, 2>& glow, const Ref<AudioSource>& source,
                      AudioChannel channel, std::string_view name);
    void showGfxName(int level);

    int gfxValue = 0;
    int controlsValue = 0;
    int soundsValue = 0;
    int musicValue = 0;
    int tempValueofGraphics = 0; // the level the graphics buttons step from
};

} // namespace wp
