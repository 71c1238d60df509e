// The synthesised sounds: every buffer holds sound within range, the loops join without a jump,
// and the game's clip names find their sounds.
#include "desktop/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wp {
namespace {

// The tests make a bank at a given sample rate and look at the samples themselves, so nothing is
// played. They check loudness and range, compare each stored buffer with a fresh synthesis of the
// same sound, and look up clip names. The engine sound is left out of the sample loops because its
// buffer is empty.
TEST(SoundBank, EverySoundIsMadeAndTheLoopsJoinSmoothly) {
    const SoundBank bank(44100);
    for (Sound s : {Sound::click, Sound::chime, Sound::won, Sound::lost, Sound::crash, Sound::explosion, Sound::squeal,
                    Sound::music}) {
        SCOPED_TRACE(static_cast<int>(s));
        const SoundBuffer& b = bank.buffer(s);
        ASSERT_FALSE(b.empty());
        float peak = 0, biggestStep = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            peak = std::max(peak, std::abs(b[i]));
            // The largest jump between neighbouring samples, used below as the measure for the
            // loop's seam.
            if (i > 0)
                biggestStep = std::max(biggestStep, std::abs(b[i] - b[i - 1]));
        }
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 1);
        if (b.loops) {
            // A loop goes from its last sample straight back to its first, so that step may be no
            // larger than the steps already inside the sound.
            EXPECT_LE(std::abs(b[0] - b[b.size() - 1]), biggestStep + 1e-6f) << "a seam would click";
        }
    }
    EXPECT_TRUE(bank.buffer(Sound::music).loops);
    // 44100 samples a second for four seconds is 176,400.
    EXPECT_GT(bank.buffer(Sound::music).size(), 44100u * 4) << "a tune, not a blip";
    EXPECT_TRUE(bank.buffer(Sound::engine).empty()) << "the engine note is made live";
}

TEST(SoundBank, KeepsEachSoundAsSynthesisedToWithinHalfA16BitStep) {
    for (int rate : {44100, 48000}) {
        const SoundBank bank(rate);
        for (Sound s : {Sound::click, Sound::chime, Sound::won, Sound::lost, Sound::crash, Sound::explosion,
                        Sound::squeal, Sound::music}) {
            SCOPED_TRACE(static_cast<int>(s));
            const std::vector<float> wave = synthesise(s, rate);
            const SoundBuffer& kept = bank.buffer(s);
            ASSERT_EQ(kept.size(), wave.size());
            float worst = 0;
            for (std::size_t i = 0; i < wave.size(); ++i)
                worst = std::max(worst, std::abs(kept[i] - wave[i]));
            // Rounding to the nearest of the stored steps is off by half a step at most; the small
            // extra allows for float error.
            EXPECT_LE(worst, 0.5f / SoundBuffer::fullScale + 1e-6f);
        }
    }
}

TEST(SoundBank, TheGamesClipsFindTheirSounds) {
    const struct Case {
        const char* clip;
        Sound sound;
        bool known;
    } cases[] = {
        {"button_click", Sound::click, true},     {"click", Sound::click, true},
        {"car_parked", Sound::chime, true},       {"level_won", Sound::won, true},
        {"level_lost", Sound::lost, true},        {"explosion", Sound::explosion, true},
        {"engine_ambience", Sound::engine, true}, {"menu music", Sound::music, true},
        {"something new", Sound::click, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // An unknown name still gets a sound, the click. Only knowsClip tells that fallback from a
        // clip that really is the click.
        EXPECT_EQ(soundForClip(c.clip), c.sound);
        EXPECT_EQ(knowsClip(c.clip), c.known);
    }
}

} // namespace
} // namespace wp
