// The game's sound through SDL audio: each clip the game plays becomes its synthesised sound,
// mixed with the player's engine note, tyre squeal and crashes. A looped source plays on while
// it is live and loops by its flag as it is now (not as it was when it started). The Sound and
// Music switches silence their channel at once. Without an audio device it logs one line and
// stays silent.
#pragma once

#include "desktop/audio/sound_bank.h"
#include "desktop/audio/vehicle_sounds.h"
#include "platform/audio.h"
#include "platform/ref.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wp {

class Engine;

class SoundPlayer {
public:
    SoundPlayer();
    // Without an audio device: the caller pulls the mix with render() (tests hear it this way).
    explicit SoundPlayer(int offlineSampleRate);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Once per frame after the engine's tick: takes the frame's audio events and follows the
    // player's vehicle.
    void update(Engine& engine);

    // The next count samples of the mix (mono, the player's sample rate), as the device's audio
    // thread takes them.
    void render(float* out, int count);

private:
    struct Voice {
        Sound sound;
        double position = 0; // in samples of its buffer
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool music = false;
        bool ending = false;   // fading out
        float fade = 1;        // 0..1
        std::uint64_t key = 0; // the source that plays it (0: a one-shot)
    };
    struct EngineNote {
        float rpm = 0, load = 0, squeal = 0;
        float gain = 0; // 0 silences the engine and the tyres (no vehicle, clock frozen)
    };
    struct Source {
        Ref<AudioSource> source;
        std::uint64_t key;
    };

    static void fill(void* self, Uint8* stream, int bytes);
    void mix(float* out, int count);
    void start(const AudioEvent& event, const Ref<AudioSource>& source);

    // The device lock, or nothing for an offline player.
    void lock();
    void unlock();

    SDL_AudioDeviceID device_ = 0;
    bool offline_ = false;
    int sampleRate_ = 44100;
    std::unique_ptr<SoundBank> bank_;
    VehicleSounds vehicle_;
    Ref<GameObject> followed_;
    std::vector<Source> sources_;   // sources with a voice, game thread only
    Ref<AudioSource> engineSource_; // the source whose clip is the engine note
    std::set<std::string> warnedClips_;
    std::uint64_t nextKey_ = 1;

    // Shared with the audio thread under the device lock.
    std::vector<Voice> voices_;
    EngineNote engineNote_;
    float soundGain_ = 1, musicGain_ = 1;
    // The audio thread's own.
    EngineNote heard_;
    double enginePhase_ = 0;
    double squealPosition_ = 0;
    float noiseState_ = 0;
    unsigned noiseSeed_ = 22222;
};

} // namespace wp
