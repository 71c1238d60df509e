// Binding tables of the widget, audio and animation components, and their behaviour.
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace wp {

// Lists the fields and operations of the widget, audio and animation components, and gives
// buttons, the back key and audio sources their behaviour. A back key press goes through the
// button's click, which invokes its bound operations by name. Audio sources produce no sound here:
// they record events with the engine's audio.
const ClassInfo RectTransform::info{"RectTransform", {}, {}};
const ClassInfo Canvas::info{"Canvas", {}, {}};
const ClassInfo Label::info{"Label", {}, {WP_FIELD(text)}};
const ClassInfo FilledImage::info{"FilledImage", {}, {WP_FIELD(sprite)}};
const ClassInfo RawImage::info{"RawImage", {}, {}};
const ClassInfo Button::info{"Button", {WP_OP(click)}, {WP_FIELD(interactable)}};
const ClassInfo BackKeyClick::info{"BackKeyClick", {}, {}};
const ClassInfo AudioSource::info{"AudioSource", {WP_OP(play), WP_OP(stop)}, {WP_FIELD(volume), WP_FIELD(loop)}};
const ClassInfo Animator::info{"Animator", {WP_OP(setTrigger)}, {}};

void Button::click() {
    if (!interactable || !isActiveAndEnabled())
        return;
    std::vector<Binding> bindings = onClick; // a call may change the scene
    // Targets are looked up one by one, so one that an earlier call made unavailable is skipped.
    for (Binding& b : bindings)
        if (Component* target = b.target.get())
            invokeByName(*target, b.operation, b.argument);
}

void BackKeyClick::onEnable() { liveSinceFrame_ = engine().time().frameCount; }

void BackKeyClick::update() {
    // The frame of enabling is ignored, so the press that brought this object up does not also
    // click its button.
    if (!engine().input().backDown() || engine().time().frameCount == liveSinceFrame_)
        return;
    if (Button* button = gameObject().getComponent<Button>())
        button->click();
}

void AudioSource::onEnable() {
    if (playOnAwake)
        play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::play() {
    // Set even without a clip, although no event is recorded then.
    playing_ = true;
    if (!clip.empty())
        engine().audio().record(
            {AudioEvent::Kind::play, clip, mute ? 0 : volume, loop, gameObject().name, this, channel});
}

void AudioSource::stop() {
    // Only a playing source records a stop, so disabling after stop() adds no second event.
    if (playing_ && !clip.empty())
        engine().audio().record({AudioEvent::Kind::stop, clip, 0, loop, gameObject().name, this, channel});
    playing_ = false;
}

// Leaves playing_ alone. Volume 0.5 with scale 0.5 records 0.25; a muted source still records, at
// 0.
void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot.empty())
        engine().audio().record({AudioEvent::Kind::oneShot, oneShot, mute ? 0 : volume * volumeScale, false,
                                 gameObject().name, this, channel});
}

void AudioSource::playClipAtPoint(const AudioClip& clip, Vec3, float volume) {
    if (!clip.empty())
        Engine::current().audio().record({AudioEvent::Kind::atPoint, clip, volume, false, "One shot audio"});
}

} // namespace wp
