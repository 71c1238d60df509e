// Checked use of the references a scene fills in: an empty one is logged as an error naming
// the field ("GameManager.Sucesspanel is not set") and the step that needed it is skipped.
#pragma once

#include "platform/audio.h"
#include "platform/game_object.h"

#include <string_view>

namespace wp {

// Shows or hides the object; logs when the reference is empty.
void setShown(const Ref<GameObject>& object, bool shown, std::string_view field);

// The object, or null after logging that `field` is not set.
GameObject* require(const Ref<GameObject>& object, std::string_view field);

// Plays `clip` once through the AudioSource on `owner`'s object at volumeScale (usually 1);
// logs when the object has no AudioSource.
void playOneShotOn(const Component& owner, const AudioClip& clip, float volumeScale = 1);

} // namespace wp
