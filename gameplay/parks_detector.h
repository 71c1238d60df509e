// A parking bay: while the player's vehicle ("parkcollider") stays in the bay's trigger, a bar
// fills by 0.002 per physics step; when full, a sound plays, the objective is done and the bay
// disappears. Leaving early empties the bar.
#pragma once

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace wp {

// On the bay's trigger object. From empty the bar is full on the 501st physics step inside.
class ParksDetector : public Component {
    WP_COMPONENT(ParksDetector)
public:
    Ref<GameObject> Background;   // frame of the fill bar
    Ref<FilledImage> Foreground;  // the fill: parking progress 0..1
    Ref<AudioSource> audioSource; // plays the parked sound
    AudioClip carParkedAudio;

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void showBar(bool shown);
    void parked();

    bool loopcheck = false; // set when the bay starts; progress is reported only then
};

} // namespace wp
