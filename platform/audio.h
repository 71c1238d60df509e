// Audio: clips are named sounds; sources play them on the sound-effect or the music channel.
// Every play is recorded as an event that a front end turns into sound and tests read.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

#include <string>
#include <vector>

namespace wp {

struct AudioClip {
    std::string name; // empty: no clip
    [[nodiscard]] bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

class AudioSource;

// The player switches sound effects and music off separately (the settings panel).
enum class AudioChannel { sound, music };

struct AudioEvent {
    enum class Kind { play, oneShot, atPoint, stop } kind;
    AudioClip clip;
    float volume; // 0 while the source or its channel is muted
    bool loop;
    std::string source;    // name of the object that played it
    Ref<AudioSource> from; // the source itself while it lives (empty for a clip played at a point)
    AudioChannel channel = AudioChannel::sound;
};

class AudioSource : public Component {
    WP_COMPONENT(AudioSource)
public:
    AudioClip clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false; // plays whenever it is enabled (a looped source starts again)
    bool mute = false;
    AudioChannel channel = AudioChannel::sound;

    void onEnable() override;
    void onDisable() override; // stops it
    void play();
    void stop();
    void playOneShot(const AudioClip& clip, float volumeScale = 1);
    [[nodiscard]] bool isPlaying() const { return playing_ && loop; }

    // A clip played once at a world position, from a temporary source.
    static void playClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1);

private:
    bool playing_ = false;
};

// What was played since the last take (front ends drain it every frame; tests read it), and the
// player's two channel switches: an event played on a muted channel is recorded at volume 0, and
// a front end silences the channel's sounds that are still running.
class AudioLog {
public:
    void record(AudioEvent event) {
        if (muted(event.channel))
            event.volume = 0;
        events_.push_back(std::move(event));
    }
    [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
    std::vector<AudioEvent> take() { return std::exchange(events_, {}); }
    float listenerVolume = 1; // 0 mutes everything

    [[nodiscard]] bool muted(AudioChannel channel) const { return muted_[static_cast<int>(channel)]; }
    void setMuted(AudioChannel channel, bool muted) { muted_[static_cast<int>(channel)] = muted; }

private:
    std::vector<AudioEvent> events_;
    bool muted_[2] = {false, false}; // by AudioChannel
};

// An animation controller: scene code sets named triggers; the renderer plays the clips.
class Animator : public Component {
    WP_COMPONENT(Animator)
public:
    void setTrigger(std::string name) { triggers.push_back(std::move(name)); }
    std::vector<std::string> triggers; // every trigger set, in order
};

} // namespace wp
