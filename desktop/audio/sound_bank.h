// The game's sounds, synthesised once at start into sample buffers (no sound files): button
// click, parked chime, won and lost jingles, crash, explosion, tyre squeal and a short music
// loop. The engine note is not a buffer: the mixer makes it live from revs and load.
// Display-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace wp {

enum class Sound { click, chime, won, lost, crash, explosion, squeal, music, engine };

// A synthesised sound kept in 16 bits: half the memory of floats, at the precision of a CD.
struct SoundBuffer {
    static constexpr float fullScale = 32767;

    std::vector<std::int16_t> pcm; // mono
    bool loops = false;            // made to repeat without a seam

    [[nodiscard]] std::size_t size() const { return pcm.size(); }
    [[nodiscard]] bool empty() const { return pcm.empty(); }
    // Sample i, -1..1.
    [[nodiscard]] float operator[](std::size_t i) const { return static_cast<float>(pcm[i]) / fullScale; }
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

// A sound as synthesised, in floating point, before the bank keeps it in 16 bits (empty for the
// engine, whose note is made live).
[[nodiscard]] std::vector<float> synthesise(Sound sound, int sampleRate);

// The sound a clip of the game stands for, by the clip's name ("button_click", "car_parked",
// "level_won", "level_lost", "explosion", "engine_ambience", "menu_music"...). Names it does not
// know sound as a click.
[[nodiscard]] Sound soundForClip(std::string_view clipName);
[[nodiscard]] bool knowsClip(std::string_view clipName);

} // namespace wp
