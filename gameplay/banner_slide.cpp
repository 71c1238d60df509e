// The banner slide as two move tweens of the tween facility.
// Depends on platform/tween.h; the tweens run on the game clock.
#include "gameplay/banner_slide.h"

#include "gameplay/scene_refs.h"
#include "platform/tween.h"

namespace wp {

void slideBanner(const Ref<GameObject>& banner, std::string_view field) {
    GameObject* object = require(banner, field);
    if (!object)
        return;
    Tweens& tweens = object->engine().extension<Tweens>();
    tweens.moveTo(*object, {.x = 0.0f, .ease = Ease::inOutBounce, .loop = Loop::none, .local = true});
    tweens.moveTo(*object, {.x = -1000.0f, .delay = 3, .ease = Ease::linear, .loop = Loop::none, .local = true});
}

} // namespace wp
