// Mixes short decaying sine beeps on SDL's audio thread. The game thread adds beeps under the
// device lock; the callback plays and retires them.
#include "desktop/tone_player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wp {
namespace {

// Turns audio events into sine beeps that fade to silence. play appends a Tone per accepted event,
// and SDL calls fill on its own thread to add the tones into the output and drop the finished
// ones. tones_ is the state both threads touch; each Tone carries its own position, so a beep runs
// on across several buffers. Without a device play returns at once.
constexpr float beepSeconds = 0.15f;
constexpr float peak = 0.25f; // amplitude of a full-volume beep
constexpr std::size_t maxTones = 16;
constexpr float twoPi = 6.28318530718f;

} // namespace

TonePlayer::TonePlayer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec want{};
    want.freq = sampleRate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &TonePlayer::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts the rest, so fill can count on mono
    // floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0)
        return;
    // The device opens paused, so the real rate is stored before the unpause below lets fill read
    // it.
    sampleRate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

TonePlayer::~TonePlayer() {
    // Closing the device ends the callbacks before tones_ is destroyed.
    if (device_)
        SDL_CloseAudioDevice(device_);
    if (SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

float TonePlayer::pitchOf(std::string_view name) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    constexpr int pentatonic[] = {0, 2, 4, 7, 9};
    const int step = static_cast<int>(hash % 10);
    // Steps 0 .. 4 are the lower octave and 5 .. 9 the upper: step 7 gives 4 + 12 = 16 semitones,
    // about 1109 Hz.
    const int semitones = pentatonic[step % 5] + 12 * (step / 5);
    return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

void TonePlayer::play(const std::vector<AudioEvent>& events, float listenerVolume) {
    if (!device_ || listenerVolume <= 0)
        return;
    SDL_LockAudioDevice(device_);
    // Beeps beyond maxTones are dropped, not queued.
    for (const AudioEvent& e : events)
        if (e.kind != AudioEvent::Kind::stop && e.volume > 0 && tones_.size() < maxTones)
            tones_.push_back({pitchOf(e.clip.name), peak * std::min(e.volume * listenerVolume, 1.0f), 0});
    SDL_UnlockAudioDevice(device_);
}

// SDL holds the device lock during the callback, so tones_ needs no locking here.
void TonePlayer::fill(void* self, Uint8* stream, int bytes) {
    auto& player = *static_cast<TonePlayer*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int count = bytes / static_cast<int>(sizeof(float));
    // At 44100 Hz a beep lasts 6615 samples, about 13 buffers of 512.
    const int length = static_cast<int>(beepSeconds * static_cast<float>(player.sampleRate_));
    const float rate = static_cast<float>(player.sampleRate_);
    std::fill(out, out + count, 0.0f);
    for (Tone& tone : player.tones_)
        for (int i = 0; i < count && tone.sample < length; ++i, ++tone.sample) {
            const float t = static_cast<float>(tone.sample) / rate;
            const float envelope = 1.0f - static_cast<float>(tone.sample) / static_cast<float>(length);
            out[i] += tone.amplitude * envelope * std::sin(twoPi * tone.frequency * t);
        }
    std::erase_if(player.tones_, [&](const Tone& t) { return t.sample >= length; });
    // Four full beeps can already add up to 1.0, so a louder sum is cut here.
    for (int i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace wp
