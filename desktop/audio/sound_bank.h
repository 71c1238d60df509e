// The game's sounds, synthesised once at start into sample buffers (no sound files): button
// click, parked chime, won and lost jingles, crash, explosion, tyre squeal and a short music
// loop. The engine note is not a buffer: the mixer makes it live from revs and load.
// Display-free.
#pragma once

#include <string_view>
#include <vector>

namespace wp {

enum class Sound { click, chime, won, lost, crash, explosion, squeal, music, engine };

struct SoundBuffer {
    std::vector<float> samples; // mono, -1..1
    bool loops = false;         // made to repeat without a seam
};

class SoundBank {
public:
    explicit SoundBank(int sampleRate);

    [[nodiscard]] const SoundBuffer& buffer(Sound sound) const { return buffers_[static_cast<int>(sound)]; }
    [[nodiscard]] int sampleRate() const { return sampleRate_; }

private:
    int sampleRate_;
    std::vector<SoundBuffer> buffers_; // by Sound; the engine's is empty
};

// The sound a clip of the game stands for, by the clip's name ("button_click", "car_parked",
// "level_won", "level_lost", "explosion", "engine_ambience", "menu_music"...). Names it does not
// know sound as a click.
[[nodiscard]] Sound soundForClip(std::string_view clipName);
[[nodiscard]] bool knowsClip(std::string_view clipName);

} // namespace wp
