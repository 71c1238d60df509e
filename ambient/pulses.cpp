// Each pulse step is one real-time scale tween (in-out sine) from the scale the object has when
// the step starts; its completion calls the other step by name.
#include "ambient/pulses.h"

#include "platform/engine.h"
#include "platform/game_object.h"

namespace wp {
namespace {

// Runs each pulse as a chain of tweens in which two steps take turns. bubbleEffect1 shrinks the
// object and bubbleEffect2 grows it by the inverse factor, both through step(), which aims at a
// multiple of the current scale and gives the tween the name of the step to call next. The chain
// feeds itself, so cancelling the running tween ends it. The two components bound to enabling keep
// their tween ids for that purpose.
TweenId step(Component& owner, float factor, float seconds, const char* next) {
    GameObject& o = owner.gameObject();
    return o.engine().extension<Tweens>().scaleTo(o, factor * o.localScale(),
                                                  {.duration = seconds,
                                                   .ease = Ease::inOutSine,
                                                   .realTime = true,
                                                   .onCompleteTarget = Ref<Component>(owner),
                                                   .onCompleteOperation = next});
}

// Cancels both ids because either half may be the one running, then zeroes them so that neither
// names an old tween.
void cancel(Component& owner, TweenId& shrink, TweenId& grow) {
    Tweens& tweens = owner.engine().extension<Tweens>();
    tweens.cancel(shrink);
    tweens.cancel(grow);
    shrink = grow = 0;
}

} // namespace

// The step names passed as strings below must match these operations, since a finished tween calls
// its successor by name.
const ClassInfo bubbleEffect::info{"bubbleEffect", {WP_OP(bubbleEffect1), WP_OP(bubbleEffect2)}, {}};
const ClassInfo bubbleEffectBig::info{
    "bubbleEffectBig", {WP_OP(bubbleEffect1), WP_OP(bubbleEffect2)}, {WP_FIELD(id1), WP_FIELD(id2)}};
const ClassInfo BubbleFast::info{
    "BubbleFast", {WP_OP(bubbleEffect1), WP_OP(bubbleEffect2)}, {WP_FIELD(id1), WP_FIELD(id2)}};

void bubbleEffect::start() { bubbleEffect1(); }
void bubbleEffect::bubbleEffect1() { step(*this, 0.9f, 0.6f, "bubbleEffect2"); }
// The inverse factor undoes the shrink: 1 goes to 0.9, then 0.9 * (1 / 0.9) gives 1 again.
void bubbleEffect::bubbleEffect2() { step(*this, 1 / 0.9f, 0.6f, "bubbleEffect1"); }

void bubbleEffectBig::onEnable() { bubbleEffect1(); }
void bubbleEffectBig::onDisable() { cancel(*this, id1, id2); }
void bubbleEffectBig::bubbleEffect1() { id1 = step(*this, 0.88f, 0.6f, "bubbleEffect2"); }
void bubbleEffectBig::bubbleEffect2() { id2 = step(*this, 1 / 0.88f, 0.6f, "bubbleEffect1"); }

void BubbleFast::onEnable() { bubbleEffect1(); }
void BubbleFast::onDisable() { cancel(*this, id1, id2); }
void BubbleFast::bubbleEffect1() { id1 = step(*this, 0.98f, 0.2f, "bubbleEffect2"); }
void BubbleFast::bubbleEffect2() { id2 = step(*this, 1 / 0.98f, 0.2f, "bubbleEffect1"); }

} // namespace wp
