// Sound for the audio the game plays: each clip becomes a short synthesised beep whose pitch
// follows its name, through SDL audio. Without an audio device it stays silent.
#pragma once

#include "platform/audio.h"

#include <SDL2/SDL.h>

#include <string_view>
#include <vector>

namespace wp {

class TonePlayer {
public:
    TonePlayer();
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    // Starts a beep for each played clip (stops are ignored: beeps are short), at the event's
    // volume times listenerVolume.
    void play(const std::vector<AudioEvent>& events, float listenerVolume);

    // The beep's pitch for a clip name, in hertz: one of two octaves of a pentatonic scale.
    [[nodiscard]] static float pitchOf(std::string_view clipName);

private:
    struct Tone {
        float frequency;
        float amplitude;
        int sample; // samples played so far
    };
    static void fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 44100;
    std::vector<Tone> tones_; // shared with the audio thread under the device lock
};

} // namespace wp
