// The entry slide as one real-time move tween back to the place the object had when shown.
// Depends on platform/tween.h; the tween calls tweenComplete by name when it ends.
#include "menus/tweens.h"

#include "platform/engine.h"

namespace wp {

// Slides an object into place each time it is enabled. onEnable records the resting place, shifts
// the object away by displacement and starts a tween back; tweenComplete then shows the children
// or hides the object. startPos and slide_ tie the steps together, letting onDisable stop a slide
// midway and restore the place.
const ClassInfo tweens::info{"tweens",
                             {WP_OP(tweenComplete), WP_OP(lateDisable)},
                             {WP_FIELD(startpos_anim), WP_FIELD(delaytime), WP_FIELD(ignoretimescale),
                              WP_FIELD(complete_animtime), WP_FIELD(canDisableOnComplete), WP_FIELD(onchild_obj)}};

// The offset follows the object's own axes: with startpos_anim 300 and right() at (1, 0, 0),
// slideToLeftSide gives (-300, 0, 0), so the object starts on the left and moves right.
Vec3 tweens::displacement() const {
    const GameObject& o = gameObject();
    switch (buttonTween) {
    case Tweenbuttons::inGameEndScroller: return {};
    case Tweenbuttons::slideToLeftSide: return -startpos_anim * o.right();
    case Tweenbuttons::slideToRightSide: return startpos_anim * o.right();
    case Tweenbuttons::bringToTop: return startpos_anim * o.up();
    case Tweenbuttons::bringToDown: return -startpos_anim * o.up();
    }
    return {};
}

void tweens::onEnable() {
    GameObject& o = gameObject();
    // Must be read before the shift below, as it is both the tween's target and the place
    // onDisable restores.
    startPos = o.localPosition();
    const int direction = static_cast<int>(buttonTween);
    if (direction < 0 || direction > 4)
        return;
    // Applied before the tween's delay, so the object waits at the shifted place. The shift is in
    // world space while the target is local.
    o.setPosition(o.position() + displacement());
    slide_ = engine().extension<Tweens>().moveTo(o, startPos,
                                                 {.duration = complete_animtime,
                                                  .delay = delaytime,
                                                  .ease = easetype,
                                                  .loop = Loop::none,
                                                  .local = true,
                                                  .realTime = true,
                                                  .onCompleteTarget = Ref<Component>(*this),
                                                  .onCompleteOperation = "tweenComplete"});
}

void tweens::onDisable() {
    if (slide_ != 0)
        engine().extension<Tweens>().cancel(slide_);
    // Restoring the place matters for the next onEnable, which would otherwise record a
    // half-finished position as the resting one.
    slide_ = 0;
    gameObject().setLocalPosition(startPos);
    if (onchild_obj && !ChildObjs.empty())
        setChildrenShown(false);
}

void tweens::tweenComplete() {
    // The tween has ended, so its id is dropped and onDisable has nothing to cancel.
    slide_ = 0;
    if (onchild_obj)
        setChildrenShown(true);
    if (canDisableOnComplete) {
        gameObject().setLocalPosition(startPos);
        gameObject().setActive(false);
    }
}

void tweens::lateDisable() {
    gameObject().setLocalPosition(startPos);
    gameObject().setActive(false);
}

void tweens::setChildrenShown(bool shown) {
    for (const Ref<GameObject>& child : ChildObjs)
        if (GameObject* c = child.get())
            c->setActive(shown);
}

} // namespace wp
