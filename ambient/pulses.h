// Pulses: scale their object down and up again forever, on real time (so they go on while the
// game clock is frozen). bubbleEffect runs from the object's start; bubbleEffectBig and
// BubbleFast run while enabled (enabling one starts it, disabling cancels its tweens).
#pragma once

#include "platform/component.h"
#include "platform/tween.h"

namespace wp {

// By 0.9, 0.6 s a step; never stopped.
class bubbleEffect : public Component {
    WP_COMPONENT(bubbleEffect)
public:
    void start() override;
    void bubbleEffect1(); // shrink, then bubbleEffect2
    void bubbleEffect2(); // grow, then bubbleEffect1
};

// By 0.88, 0.6 s a step.
class bubbleEffectBig : public Component {
    WP_COMPONENT(bubbleEffectBig)
public:
    void onEnable() override;
    void onDisable() override;
    void bubbleEffect1();
    void bubbleEffect2();

private:
    TweenId id1 = 0; // last shrink
    TweenId id2 = 0; // last grow
};

// By 0.98, 0.2 s a step: the quick pulse of the newest level's button.
class BubbleFast : public Component {
    WP_COMPONENT(BubbleFast)
public:
    void onEnable() override;
    void onDisable() override;
    void bubbleEffect1();
    void bubbleEffect2();

private:
    TweenId id1 = 0;
    TweenId id2 = 0;
};

} // namespace wp
