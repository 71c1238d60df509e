// Audio: clips are named sounds; sources play them. Every play is recorded as an event that a
// front end turns into sound and tests read.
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

struct AudioEvent {
    enum class Kind { play, oneShot, atPoint, stop } kind;
    AudioClip clip;
    float volume;
    bool loop;
    std::string source; // name of the object that played it
    Ref<AudioSource> from; // the source itself while it lives (empty for a clip played at a point)
};

class AudioSource : public Component {
    WP_COMPONENT(AudioSource)
public:
    AudioClip clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void awake() override;
    void play();
    void stop();
    void playOneShot(const AudioClip& clip, float volumeScale = 1);
    [[nodiscard]] bool isPlaying() const { return playing_ && loop; }

    // A clip played once at a world position, from a temporary source.
    static void playClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1);

private:
    bool playing_ = false;
};

// What was played since the last take (front ends drain it every frame; tests read it).
class AudioLog {
public:
    void record(AudioEvent event) { events_.push_back(std::move(event)); }
    [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
    std::vector<AudioEvent> take() { return std::exchange(events_, {}); }
    float listenerVolume = 1; // 0 mutes everything

private:
    std::vector<AudioEvent> events_;
};

// An animation controller: scene code sets named triggers; the renderer plays the clips.
class Animator : public Component {
    WP_COMPONENT(Animator)
public:
    void setTrigger(std::string name) { triggers.push_back(std::move(name)); }
    std::vector<std::string> triggers; // every trigger set, in order
};

} // namespace wp
