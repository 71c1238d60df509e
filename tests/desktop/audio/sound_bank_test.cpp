// The synthesised sounds: every buffer holds sound within range, the loops join without a jump,
// and the game's clip names find their sounds.
#include "desktop/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wp {
namespace {

TEST(SoundBank, EverySoundIsMadeAndTheLoopsJoinSmoothly) {
    const SoundBank bank(44100);
    for (Sound s : {Sound::click, Sound::chime, Sound::won, Sound::lost, Sound::crash, Sound::explosion, Sound::squeal,
                    Sound::music}) {
        SCOPED_TRACE(static_cast<int>(s));
        const SoundBuffer& b = bank.buffer(s);
        ASSERT_FALSE(b.samples.empty());
        float peak = 0, biggestStep = 0;
        for (std::size_t i = 0; i < b.samples.size(); ++i) {
            peak = std::max(peak, std::abs(b.samples[i]));
            if (i > 0)
                biggestStep = std::max(biggestStep, std::abs(b.samples[i] - b.samples[i - 1]));
        }
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 1);
        if (b.loops) {
            EXPECT_LE(std::abs(b.samples.front() - b.samples.back()), biggestStep + 1e-6f) << "a seam would click";
        }
    }
    EXPECT_TRUE(bank.buffer(Sound::music).loops);
    EXPECT_GT(bank.buffer(Sound::music).samples.size(), 44100u * 4) << "a tune, not a blip";
    EXPECT_TRUE(bank.buffer(Sound::engine).samples.empty()) << "the engine note is made live";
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
        EXPECT_EQ(soundForClip(c.clip), c.sound);
        EXPECT_EQ(knowsClip(c.clip), c.known);
    }
}

} // namespace
} // namespace wp
