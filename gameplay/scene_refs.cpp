// Checked use of scene references and the owner's sound source.
// Every miss is one error line in the engine log.
#include "gameplay/scene_refs.h"

#include "platform/log.h"

#include <string>

namespace wp {

GameObject* require(const Ref<GameObject>& object, std::string_view field) {
    GameObject* o = object.get();
    if (!o)
        log::error(std::string(field) + " is not set");
    return o;
}

void setShown(const Ref<GameObject>& object, bool shown, std::string_view field) {
    if (GameObject* o = require(object, field))
        o->setActive(shown);
}

void playOneShotOn(const Component& owner, const AudioClip& clip, float volumeScale) {
    AudioSource* source = owner.gameObject().getComponent<AudioSource>();
    if (!source) {
        log::error(std::string(owner.classInfo().name()) + ": no AudioSource on " + owner.gameObject().name);
        return;
    }
    source->playOneShot(clip, volumeScale);
}

} // namespace wp
