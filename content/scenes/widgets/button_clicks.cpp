// The click source and its bindings.
// A sound switched off in the settings mutes the source like every other sound effect.
#include "content/scenes/widgets/button_clicks.h"

#include "platform/ui.h"

namespace wp::content {

AudioSource& addButtonClicks(Scene& scene, GameObject& holder, GameObject& root) {
    AudioSource& click = scene.create("ButtonSound", &holder).addComponent<AudioSource>();
    click.clip = AudioClip{"click"};
    root.forEachInTree([&](GameObject& o) {
        if (Button* b = o.getComponent<Button>())
            b->onClick.insert(b->onClick.begin(), {Ref<Component>(click), "play", {}});
    });
    return click;
}

} // namespace wp::content
