// The mixer and the player's two switches: a running sound goes quiet the moment its channel is
// switched off, and the other channel plays on.
#include "desktop/audio/sound_player.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace wp {
namespace {

// Sounds are rendered into a buffer and judged by their loudness, so no audio device is needed.
// The scene holds one looping source for each of the two channels, and the test plays one at a
// time, mutes a channel through the engine and measures again. Each measurement runs a frame,
// passes the engine's state to the player and mixes the next stretch. The low sample rate keeps
// the buffers small.
constexpr int rate = 22050;

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.registerScene("Speakers", [](Scene& s) {
            for (AudioChannel channel : {AudioChannel::sound, AudioChannel::music}) {
                AudioSource& a =
                    s.create(channel == AudioChannel::sound ? "Effect" : "Music").addComponent<AudioSource>();
                a.clip = {channel == AudioChannel::sound ? "explosion" : "menu music"};
                a.channel = channel;
                // Looped so that a sound cannot run out between two measurements and pass for a
                // muted one.
                a.loop = true;
            }
        });
        engine_.start();
    }

    AudioSource& source(const char* name) { return *engine_.find(name)->getComponent<AudioSource>(); }

    // The loudness (RMS) of the next tenth of a second after a frame.
    float loudness() {
        engine_.tick(1.0f / 60);
        // Must come after the tick and before the render: it brings play, stop and mute changes to
        // the mixer.
        player_.update(engine_);
        // A tenth of a second at 22050 is 2205 samples.
        std::vector<float> out(rate / 10);
        player_.render(out.data(), static_cast<int>(out.size()));
        double sum = 0;
        for (float v : out)
            sum += static_cast<double>(v) * v;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(out.size())));
    }

    test::TempDir dir_;
    Engine engine_{{.dataDir = dir_.path()}};
    SoundPlayer player_{rate};
};

TEST_F(SoundPlayerTest, EachSwitchSilencesItsOwnChannelAtOnce) {
    struct Case {
        const char* playing;
        AudioChannel switchedOff;
        bool audible;
    };
    const Case cases[] = {
        {"Effect", AudioChannel::sound, false},
        {"Effect", AudioChannel::music, true},
        {"Music", AudioChannel::music, false},
        {"Music", AudioChannel::sound, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.playing) + (c.switchedOff == AudioChannel::sound ? ", Sound off" : ", Music off"));
        engine_.audio().setMuted(AudioChannel::sound, false);
        engine_.audio().setMuted(AudioChannel::music, false);
        source(c.playing).play();
        EXPECT_GT(loudness(), 0.01f) << "plays with both switches on";
        engine_.audio().setMuted(c.switchedOff, true);
        const float after = loudness();
        if (c.audible)
            EXPECT_GT(after, 0.01f);
        else
            EXPECT_EQ(after, 0.0f);
        // Stopped before its channel is switched on again, so that the sound cannot come back and
        // leak into the next case.
        source(c.playing).stop();
        engine_.audio().setMuted(c.switchedOff, false);
        for (int i = 0; i < 3; ++i)
            (void)loudness(); // the stopped sound fades out
        EXPECT_EQ(loudness(), 0.0f) << "stopped";
    }
}

} // namespace
} // namespace wp
