// Audio components: an audio event leads to its source, so that a front end follows the source
// as it is now (a loop flag set after it started, its end).
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

TEST(AudioEvents, APlayLeadsToItsSourceWhichLoopsAsItDoesNow) {
    test::TempDir dir;
    Engine engine{{.dataDir = dir.path()}};
    AudioSource* source = nullptr;
    engine.registerScene("Level", [&](Scene& s) {
        source = &s.create("Ambience").addComponent<AudioSource>();
        source->clip = AudioClip{"engine_ambience"};
        source->playOnAwake = true;
    });
    engine.start();
    std::vector<AudioEvent> events = engine.audio().take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].loop) << "the flag as it was when the source started";
    ASSERT_EQ(events[0].from.get(), source);
    source->loop = true; // set by a component that starts later
    EXPECT_TRUE(events[0].from->loop);
    EXPECT_TRUE(source->isPlaying());
    engine.destroy(source->gameObject());
    engine.tick(1.0f / 60);
    EXPECT_FALSE(events[0].from) << "a destroyed source reads as gone";
}

} // namespace
} // namespace wp
