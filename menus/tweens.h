// The entry slide of buttons and panels: whenever its object is shown it slides into place from
// a chosen side on real time (so it also runs under a frozen game clock), then optionally
// reveals child objects or hides itself.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/tween.h"

#include <vector>

namespace wp {

// Where the object enters from (how it is displaced before the slide).
enum class Tweenbuttons : int {
    inGameEndScroller = 0, // not displaced: only the timing and the completion actions
    slideToLeftSide = 1,   // -startpos_anim along its own x axis
    slideToRightSide = 2,  // +startpos_anim along its own x axis
    bringToTop = 3,        // +startpos_anim along its own y axis
    bringToDown = 4,       // -startpos_anim along its own y axis
};

class tweens : public Component {
    WP_COMPONENT(tweens)
public:
    Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller; // any other value: no slide
    float startpos_anim = 1000;                                 // displacement, world units
    Ease easetype = Ease::inOutBack;
    float delaytime = 0;               // seconds before the slide
    bool ignoretimescale = true;       // not consulted: the slide always runs on real time
    float complete_animtime = 1;       // seconds of the slide
    bool canDisableOnComplete = false; // hide the object when the slide ends
    bool onchild_obj = false;          // reveal ChildObjs when the slide ends
    std::vector<Ref<GameObject>> ChildObjs;

    // Remembers the place, displaces the object and starts the slide back to it.
    void onEnable() override;
    // Puts the object back in its place (a slide in progress is dropped); hides the children
    // when onchild_obj is set.
    void onDisable() override;

    // End of the slide: shows the children (onchild_obj), then hides the object
    // (canDisableOnComplete).
    void tweenComplete();
    // Back in place and hidden; bound to buttons and animations.
    void lateDisable();

private:
    [[nodiscard]] Vec3 displacement() const;
    void setChildrenShown(bool shown);

    Vec3 startPos;
    TweenId slide_ = 0;
};

} // namespace wp
