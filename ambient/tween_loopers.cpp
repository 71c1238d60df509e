// The loopers' one tween each, through the tween facility.
// Game-clock tweens: they stand still while the clock is frozen.
#include "ambient/tween_loopers.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace wp {

// Gives the four loopers one field table and one routine that starts their tween. Each start()
// calls loop() with a kind, and loop() packs the fields into tween arguments and hands them to the
// engine's tween extension. Nothing is kept afterwards, so changing a field later does not reach
// the running tween through this code.
#define WP_LOOPER_FIELDS \
    { WP_FIELD(axis), WP_FIELD(value), WP_FIELD(time), WP_FIELD(delay) }
const ClassInfo VerticalMovement::info{"VerticalMovement", {}, WP_LOOPER_FIELDS};
const ClassInfo HorizontalMovement::info{"HorizontalMovement", {}, WP_LOOPER_FIELDS};
const ClassInfo VerticalRotation::info{"VerticalRotation", {}, WP_LOOPER_FIELDS};
const ClassInfo HorizontalRotation::info{"HorizontalRotation", {}, WP_LOOPER_FIELDS};
#undef WP_LOOPER_FIELDS

void TweenLooper::loop(Kind kind) {
    TweenArgs args{.duration = time, .delay = delay, .ease = easeType, .loop = Loop::pingPong, .local = true};
    // The axis is checked before a tween exists, so a bad name leaves the object untouched.
    if (!args.setAxis(axis, value)) {
        log::error(std::string(classInfo().name()) + " on " + gameObject().name + ": axis \"" + axis +
                   "\" is not x, y or z");
        return;
    }
    Tweens& tweens = engine().extension<Tweens>();
    if (kind == Kind::move)
        tweens.moveTo(gameObject(), std::move(args));
    else
        tweens.rotateTo(gameObject(), std::move(args));
}

} // namespace wp
