// Synthesis of the game's sounds: sines with envelopes, filtered noise, and a short tune in
// A minor for the music loop. Everything is made from a fixed seed, so every run sounds alike.
//
// [SECTION] Building blocks
// [SECTION] Effects
// [SECTION] Music
// [SECTION] Clip names
#include "desktop/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace wp {
namespace {

// [SECTION] Building blocks

constexpr float twoPi = 2 * std::numbers::pi_v<float>;

float noteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// A small deterministic noise source (xorshift), -1..1.
class Noise {
public:
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_ = 2463534242u;
};

// One-pole low-pass: `cutoff` in hertz.
class LowPass {
public:
    float run(float in, float cutoff, float rate) {
        const float a = 1 - std::exp(-twoPi * cutoff / rate);
        out_ += a * (in - out_);
        return out_;
    }

private:
    float out_ = 0;
};

// A sound as synthesised: floating-point samples, -1..1.
struct Wave {
    std::vector<float> samples;
    bool loops = false;
};

struct Writer {
    std::vector<float>& out;
    float rate;

    [[nodiscard]] std::size_t samples(float seconds) const { return static_cast<std::size_t>(seconds * rate); }
    void grow(std::size_t size) {
        if (out.size() < size)
            out.resize(size, 0.0f);
    }
    // A bell-like tone: a few inharmonic partials with their own decays.
    void bell(float start, float hz, float seconds, float gain) {
        const std::size_t from = samples(start), n = samples(seconds);
        grow(from + n);
        constexpr float partials[][3] = {{1, 1, 1}, {2.76f, 0.4f, 1.8f}, {5.4f, 0.18f, 3}, {0.5f, 0.25f, 0.7f}};
        for (std::size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / rate;
            float v = 0;
            for (const auto& p : partials)
                v += p[1] * std::sin(twoPi * hz * p[0] * t) * std::exp(-t * p[2] * 4 / seconds);
            const float attack = std::min(1.0f, t * 400);
            out[from + i] += gain * attack * v;
        }
    }
    // A plucked, slightly square tone that fades over `seconds`.
    void pluck(float start, float hz, float seconds, float gain, float squareness = 0.3f) {
        const std::size_t from = samples(start), n = samples(seconds);
        grow(from + n);
        for (std::size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / rate;
            const float s = std::sin(twoPi * hz * t);
            const float shaped = (1 - squareness) * s + squareness * std::tanh(4 * s);
            const float envelope = std::min(1.0f, t * 300) * std::exp(-t * 5 / seconds);
            out[from + i] += gain * envelope * shaped;
        }
    }
};

void normalize(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s)
        top = std::max(top, std::abs(v));
    if (top > 0)
        for (float& v : s)
            v *= peak / top;
}

// [SECTION] Effects

Wave click(float rate) {
    Wave b;
    Writer w{b.samples, rate};
    w.grow(w.samples(0.05f));
    Noise noise;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        b.samples[i] = std::exp(-t * 160) * (0.7f * std::sin(twoPi * 1700 * t) + 0.3f * noise.next());
    }
    normalize(b.samples, 0.5f);
    return b;
}

Wave chime(float rate) {
    Wave b;
    Writer w{b.samples, rate};
    w.bell(0, noteHz(19), 0.9f, 0.6f);     // E6
    w.bell(0.14f, noteHz(26), 1.1f, 0.5f); // B6
    normalize(b.samples, 0.55f);
    return b;
}

Wave won(float rate) {
    Wave b;
    Writer w{b.samples, rate};
    const int notes[] = {3, 7, 10, 15}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        w.bell(0.13f * static_cast<float>(i), noteHz(notes[i]), i == 3 ? 1.3f : 0.5f, 0.5f);
    w.pluck(0.39f, noteHz(-9), 1.0f, 0.35f); // C4 under the last note
    normalize(b.samples, 0.6f);
    return b;
}

Wave lost(float rate) {
    Wave b;
    Writer w{b.samples, rate};
    const int notes[] = {-2, -5, -9, -14}; // G4 E4 C4 G3
    for (int i = 0; i < 4; ++i)
        w.pluck(0.2f * static_cast<float>(i), noteHz(notes[i]), i == 3 ? 1.0f : 0.35f, 0.5f, 0.7f);
    normalize(b.samples, 0.55f);
    return b;
}

// Noise through a falling low-pass over a thump: `seconds` long, `body` hertz of thump.
Wave burst(float rate, float seconds, float body, float brightness, float thump) {
    Wave b;
    Writer w{b.samples, rate};
    w.grow(w.samples(seconds));
    Noise noise;
    LowPass low, lower;
    for (std::size_t i = 0; i < b.samples.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float decay = std::exp(-t * 6 / seconds);
        const float n = low.run(noise.next(), 200 + brightness * decay * decay, rate);
        const float rumble = lower.run(noise.next(), 120, rate) * 3;
        const float boom = std::sin(twoPi * body * t * (1.4f - 0.4f * std::min(t * 4, 1.0f))) * std::exp(-t * 9);
        b.samples[i] = decay * (n + rumble * 0.5f) + thump * boom;
    }
    normalize(b.samples, 0.85f);
    return b;
}

// Tyres: noise narrowed round two squeal pitches that waver, cross-faded at the seam.
Wave squeal(float rate) {
    Wave b;
    Writer w{b.samples, rate};
    const float seconds = 1.2f;
    const std::size_t n = w.samples(seconds);
    const std::size_t fade = w.samples(0.1f);
    std::vector<float> raw(n + fade);
    Noise noise;
    float phaseA = 0, phaseB = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        phaseA += twoPi * (1900 + 90 * std::sin(twoPi * 3.1f * t)) / rate;
        phaseB += twoPi * (2650 + 140 * std::sin(twoPi * 4.7f * t + 1)) / rate;
        raw[i] = (0.55f + 0.45f * noise.next()) * (std::sin(phaseA) + 0.6f * std::sin(phaseB));
    }
    b.samples.assign(raw.data(), raw.data() + n);
    for (std::size_t i = 0; i < fade; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(fade);
        b.samples[i] = x * b.samples[i] + (1 - x) * raw[n + i];
    }
    normalize(b.samples, 0.5f);
    b.loops = true;
    return b;
}

// [SECTION] Music

// Four bars at 112 beats a minute (Am F C G): bass on the beats, an arpeggio in eighths, a soft
// kick and hats. Notes near the end ring over the loop's seam into its start.
Wave music(float rate) {
    Wave b;
    Writer w{b.samples, rate};
    const float beat = 60.0f / 112;
    const std::size_t loopLength = w.samples(16 * beat);
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}}; // A C E, F A C, C E G, G B D
    const int roots[4] = {-24, -28, -21, -26};                                // A2 F2 C3 G2
    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = static_cast<float>(bar) * 4 * beat;
        for (int q = 0; q < 4; ++q)
            w.pluck(barStart + static_cast<float>(q) * beat, noteHz(roots[bar] + (q == 2 ? 7 : 0)), beat * 1.6f, 0.5f,
                    0.5f);
        for (int e = 0; e < 8; ++e) {
            const int step[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            const int octave = e >= 4 ? 12 : 0;
            w.pluck(barStart + static_cast<float>(e) * beat / 2, noteHz(chords[bar][step[e]] + octave), beat * 1.2f,
                    0.22f, 0.1f);
        }
    }
    Noise noise;
    LowPass hatFilter;
    for (int q = 0; q < 16; ++q) {
        const std::size_t kick = w.samples(static_cast<float>(q) * beat);
        for (std::size_t i = 0; i < w.samples(0.18f); ++i) {
            const float t = static_cast<float>(i) / rate;
            w.grow(kick + i + 1);
            b.samples[kick + i] += 0.55f * std::sin(twoPi * (55 + 90 * std::exp(-t * 30)) * t) * std::exp(-t * 18);
        }
        const std::size_t hat = w.samples((static_cast<float>(q) + 0.5f) * beat);
        for (std::size_t i = 0; i < w.samples(0.05f); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float n = noise.next();
            w.grow(hat + i + 1);
            b.samples[hat + i] += 0.12f * (n - hatFilter.run(n, 6000, rate)) * std::exp(-t * 70);
        }
    }
    // Fold what rings past the end back over the start.
    for (std::size_t i = loopLength; i < b.samples.size(); ++i)
        b.samples[i - loopLength] += b.samples[i];
    b.samples.resize(loopLength);
    normalize(b.samples, 0.45f);
    b.loops = true;
    return b;
}

// [SECTION] Clip names

struct Named {
    std::string_view clip;
    Sound sound;
};
constexpr Named clipSounds[] = {
    {"button_click", Sound::click}, {"click", Sound::click},
    {"car_parked", Sound::chime},   {"level_won", Sound::won},
    {"level_lost", Sound::lost},    {"explosion", Sound::explosion},
    {"crash", Sound::crash},        {"engine_ambience", Sound::engine},
    {"menu music", Sound::music},
};

Wave synthesisedWave(Sound sound, float rate) {
    switch (sound) {
    case Sound::click: return click(rate);
    case Sound::chime: return chime(rate);
    case Sound::won: return won(rate);
    case Sound::lost: return lost(rate);
    case Sound::crash: return burst(rate, 0.45f, 90, 5000, 0.6f);
    case Sound::explosion: return burst(rate, 1.8f, 48, 2500, 1.2f);
    case Sound::squeal: return squeal(rate);
    case Sound::music: return music(rate);
    case Sound::engine: break;
    }
    return {};
}

} // namespace

std::vector<float> synthesise(Sound sound, int sampleRate) {
    return synthesisedWave(sound, static_cast<float>(sampleRate)).samples;
}

SoundBank::SoundBank(int sampleRate) : sampleRate_(sampleRate), buffers_(static_cast<std::size_t>(Sound::engine) + 1) {
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        const Wave wave = synthesisedWave(static_cast<Sound>(i), static_cast<float>(sampleRate));
        SoundBuffer& b = buffers_[i];
        b.loops = wave.loops;
        b.pcm.reserve(wave.samples.size());
        for (float v : wave.samples)
            b.pcm.push_back(
                static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * SoundBuffer::fullScale)));
    }
}

Sound soundForClip(std::string_view name) {
    for (const Named& n : clipSounds)
        if (n.clip == name)
            return n.sound;
    return Sound::click;
}

bool knowsClip(std::string_view name) {
    return std::any_of(std::begin(clipSounds), std::end(clipSounds), [&](const Named& n) { return n.clip == name; });
}

} // namespace wp
