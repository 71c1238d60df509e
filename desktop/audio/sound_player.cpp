// Mixes the game's sounds on SDL's audio thread. The game thread adds and ends voices and sets
// the engine note under the device lock; the callback mixes, fades and retires them.
#include "desktop/audio/sound_player.h"

#include "desktop/audio/audio_library_log.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <string>

namespace wp {
namespace {

// Turns the engine's audio events into voices, and the player's vehicle into targets for the
// engine note, then sums both into mono float samples. update() runs on the game thread and leaves
// its results in voices_, engineNote_ and the two channel gains; mix() reads them, reached through
// fill() on a device or through render() by hand. A key ties a played source to its voice, so the
// source can steer the voice until either of them ends. mix() alone removes voices, so stopping
// one only marks it.
constexpr std::size_t maxVoices = 24;
constexpr float fadeSeconds = 0.08f; // a stopped sound fades this fast instead of clicking
constexpr float master = 0.8f;
constexpr float engineGain = 0.16f;
constexpr float squealGain = 0.35f;
constexpr float crashGain = 0.9f;
constexpr double twoPi = 2 * std::numbers::pi;

} // namespace

SoundPlayer::SoundPlayer() {
    std::string why;
    captureAudioLibraryLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        SDL_AudioSpec want{};
        want.freq = sampleRate_;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &SoundPlayer::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Only the rate may differ from what was asked, so mix() can rely on mono floats while
        // sampleRate_ takes the device's own rate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device_ == 0)
            why = SDL_GetError();
        else
            sampleRate_ = have.freq;
    }
    flushAudioLibraryLog();
    if (!device_) {
        log::info("sound: no audio device (" + (why.empty() ? std::string("none found") : why) +
                  "); the game plays silent");
        return;
    }
    // Built after the device has settled the rate, and before the unpause below, because the
    // callback reads bank_ without a null check.
    bank_ = std::make_unique<SoundBank>(sampleRate_);
    SDL_PauseAudioDevice(device_, 0);
}

SoundPlayer::SoundPlayer(int offlineSampleRate)
    : offline_(true), sampleRate_(offlineSampleRate), bank_(std::make_unique<SoundBank>(offlineSampleRate)) {}

void SoundPlayer::lock() {
    if (device_)
        SDL_LockAudioDevice(device_);
}

void SoundPlayer::unlock() {
    if (device_)
        SDL_UnlockAudioDevice(device_);
}

void SoundPlayer::render(float* out, int count) {
    // No bank means that the device failed to open, and the caller still gets a full block of
    // zeros.
    if (!bank_) {
        std::fill(out, out + count, 0.0f);
        return;
    }
    // With a device open, this keeps the callback out of mix(), which moves the same voice
    // positions and phases.
    lock();
    mix(out, count);
    unlock();
}

SoundPlayer::~SoundPlayer() {
    // Closing comes first, as it ends the callback that still uses this object's members.
    if (device_)
        SDL_CloseAudioDevice(device_);
    if (SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::start(const AudioEvent& e, const Ref<AudioSource>& source) {
    Voice v;
    v.sound = soundForClip(e.clip.name);
    // Decided before the engine test, so an engine clip on the music channel plays the tune and
    // never becomes engineSource_.
    v.music = e.channel == AudioChannel::music || v.sound == Sound::music;
    if (v.music)
        v.sound = Sound::music; // whatever its clip, the music channel plays the tune
    v.gain = std::min(e.volume, 1.0f);
    v.loop = e.loop;
    if (v.sound == Sound::engine) {
        engineSource_ = source; // the engine note runs while its source plays
        return;
    }
    // Each play gets a fresh key, so a source played twice has two voices, and a stop ends both.
    if (e.kind == AudioEvent::Kind::play && source) {
        v.key = nextKey_++;
        sources_.push_back({source, v.key});
    }
    // At the limit the new sound is dropped; a pairing just added for it finds no voice and is
    // erased later in the same update().
    if (voices_.size() < maxVoices)
        voices_.push_back(v);
}

void SoundPlayer::update(wp::Engine& engine) {
    flushAudioLibraryLog(); // what the device poller said since the last frame
    std::vector<AudioEvent> events = engine.audio().take();
    if (!device_ && !offline_)
        return;
    // The insert stands last in the condition, so only unknown clips enter the set and each is
    // logged once.
    for (const AudioEvent& e : events)
        if (e.kind != AudioEvent::Kind::stop && e.channel != AudioChannel::music && !knowsClip(e.clip.name) &&
            warnedClips_.insert(e.clip.name).second)
            log::info("sound: no sound made for the clip \"" + e.clip.name + "\"; it clicks");

    // The player's vehicle while the game clock runs.
    VehicleNoise noise;
    const VehicleController* player = VehicleController::player();
    const bool running = engine.time().timeScale > 0 && player && engineSource_ && engineSource_->isActiveAndEnabled();
    // Without forget(), the difference between the two vehicles' velocities could pass for a
    // crash.
    if (player && Ref<GameObject>(player->gameObject()) != followed_) {
        vehicle_.forget();
        followed_ = player->gameObject();
    }
    if (running) {
        const RigidBody* body = player->body();
        const GameObject& o = player->gameObject();
        const Input& input = engine.input();
        noise = vehicle_.update({.velocity = body ? body->velocity() : Vec3{},
                                 .forward = o.forward(),
                                 .right = o.right(),
                                 .topSpeed = player->topSpeed,
                                 .throttle = input.throttle,
                                 .brake = input.brake,
                                 .handbrake = input.handbrake,
                                 .wheelsOnGround = player->wheelsOnGround(),
                                 .engineRunning = player->engineRunning()},
                                engine.time().deltaTime);
    }

    lock();
    const AudioLog& audio = engine.audio();
    soundGain_ = audio.muted(AudioChannel::sound) ? 0.0f : audio.listenerVolume;
    musicGain_ = audio.muted(AudioChannel::music) ? 0.0f : audio.listenerVolume;
    for (const AudioEvent& e : events) {
        if (e.kind != AudioEvent::Kind::stop) {
            start(e, e.from);
            continue;
        }
        // Marks the voices instead of erasing them, so that mix() can fade them out first.
        for (const Source& s : sources_)
            if (s.source == e.from)
                for (Voice& v : voices_)
                    if (v.key == s.key)
                        v.ending = true;
        if (engineSource_ == e.from)
            engineSource_ = nullptr;
    }
    // Looped voices follow their source as it is now: its loop flag, volume and life.
    std::erase_if(sources_, [&](const Source& s) {
        const AudioSource* source = s.source.get();
        const auto voice = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.key == s.key; });
        // The voice has played out or was never added, so nothing is left to steer.
        if (voice == voices_.end())
            return true;
        // A source that is gone or disabled lets its voice fade at the last gain it had, and the
        // pairing ends here.
        if (!source || !source->isActiveAndEnabled()) {
            voice->ending = true;
            return true;
        }
        voice->loop = source->loop;
        voice->gain = source->mute ? 0.0f : std::min(source->volume, 1.0f);
        return false;
    });
    // When not running, noise still holds its zeros, so revs, load and squeal glide down together
    // with the gain.
    engineNote_ = {noise.rpm, noise.load, noise.squeal, running ? 1.0f : 0.0f};
    // A harder crash is louder and deeper: strength 0.15 gives pitch 1.19 and gain 0.135, strength
    // 1 gives pitch 0.85 and gain 0.9.
    if (noise.crash > 0 && voices_.size() < maxVoices) {
        Voice crash{.sound = Sound::crash, .gain = crashGain * noise.crash, .pitch = 1.25f - 0.4f * noise.crash};
        voices_.push_back(crash);
    }
    unlock();
}

void SoundPlayer::fill(void* self, Uint8* stream, int bytes) {
    static_cast<SoundPlayer*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void SoundPlayer::mix(float* out, int count) {
    std::fill(out, out + count, 0.0f);
    const float rate = static_cast<float>(sampleRate_);
    // At 44100 Hz a full fade takes 0.08 * 44100 = 3528 samples, and it may span several calls.
    const float fadeStep = 1 / (fadeSeconds * rate);

    for (Voice& v : voices_) {
        const SoundBuffer& samples = bank_->buffer(v.sound);
        const auto length = static_cast<double>(samples.size());
        const float channel = v.music ? musicGain_ : soundGain_;
        for (int i = 0; i < count && v.fade > 0; ++i) {
            if (v.position >= length) {
                // The test for zero length keeps a looping voice with an empty buffer from reading
                // samples[0].
                if (!v.loop || length == 0) {
                    v.fade = 0;
                    break;
                }
                // Subtracting keeps the fraction of a sample, where a reset to 0 would shift the
                // loop slightly.
                v.position -= length;
            }
            const auto at = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            // Pitch makes positions fractional, so neighbours are blended; the last sample leans
            // towards the first in a loop, or towards silence otherwise.
            const float next = at + 1 < samples.size() ? samples[at + 1] : (v.loop ? samples[0] : 0.0f);
            out[i] += channel * v.gain * v.fade * (samples[at] + frac * (next - samples[at]));
            v.position += v.pitch;
            if (v.ending)
                v.fade = std::max(0.0f, v.fade - fadeStep);
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.fade <= 0; });

    // The engine note: a firing pulse of a four-cylinder at the revs, brighter under load, with
    // the tyres' squeal over it. Parameters glide so that steps between frames do not click.
    const SoundBuffer& squeal = bank_->buffer(Sound::squeal);
    // Each sample closes a fixed share of the gap, about 63% of it in 30 ms whatever the rate.
    const float glide = 1 - std::exp(-1 / (0.03f * rate));
    for (int i = 0; i < count; ++i) {
        heard_.rpm += (engineNote_.rpm - heard_.rpm) * glide;
        heard_.load += (engineNote_.load - heard_.load) * glide;
        heard_.squeal += (engineNote_.squeal - heard_.squeal) * glide;
        heard_.gain += (engineNote_.gain - heard_.gain) * glide;
        // Skips the synthesis once the note has faded out; the glides above still run, so the
        // values keep following their targets.
        if (heard_.gain < 1e-4f && engineNote_.gain == 0)
            continue;
        // 3000 rpm gives 100 Hz. Accumulating the phase, rather than computing it from time, lets
        // the revs change without a jump in the wave.
        const double hz = std::max(heard_.rpm, 1.0f) / 30.0; // two firings a revolution
        enginePhase_ = std::fmod(enginePhase_ + hz / rate, 1.0);
        const double p = twoPi * enginePhase_;
        const float bright = 0.25f + 0.75f * heard_.load;
        noiseSeed_ = noiseSeed_ * 1664525u + 1013904223u;
        // The top 24 bits of the seed, scaled to run from -1 to just under 1; the next line
        // smooths them into a duller hiss.
        const float n = static_cast<float>(noiseSeed_ >> 8) / 8388608.0f - 1;
        noiseState_ += 0.2f * (n - noiseState_);
        const float note =
            static_cast<float>(std::sin(p) + 0.5 * bright * std::sin(2 * p + 0.3) +
                               0.33 * bright * std::sin(3 * p + 0.7) + 0.2 * bright * bright * std::sin(5 * p)) +
            0.25f * bright * noiseState_;
        // From about 0.053 at idle without load to 0.16 at the redline under full load.
        const float loudness =
            engineGain * (0.45f + 0.55f * heard_.load) * (0.7f + 0.3f * heard_.rpm / VehicleSounds::redlineRpm);
        float tyres = 0;
        if (!squeal.empty() && heard_.squeal > 1e-3f) {
            // Moves only while the squeal is audible, so the next slide resumes where the last one
            // stopped.
            squealPosition_ = std::fmod(squealPosition_ + 1, static_cast<double>(squeal.size()));
            tyres = squealGain * heard_.squeal * squeal[static_cast<std::size_t>(squealPosition_)];
        }
        out[i] += soundGain_ * heard_.gain * (loudness * note + tyres);
    }
    for (int i = 0; i < count; ++i)
        out[i] = std::tanh(master * out[i]); // a soft limit instead of hard clipping
}

} // namespace wp
