// Tween loopers: when the object starts, one endless back-and-forth tween of one local
// coordinate (named in `axis`) to `value` and back, on the game clock.
#pragma once

#include "platform/component.h"
#include "platform/tween.h"

#include <string>

namespace wp {

// The settings shared by the four loopers; each member picks the tween.
class TweenLooper : public Component {
public:
    std::string axis = "y"; // the coordinate: "x", "y" or "z"
    float value = 0;        // its target: a local position, or a local angle in degrees
    float time = 1;         // seconds of one pass
    float delay = 0;        // seconds before the first pass
    Ease easeType = Ease::linear;

protected:
    enum class Kind { move, rotate };
    // Starts the ping-pong tween; a bad axis name is logged and nothing moves.
    void loop(Kind kind);
};

class VerticalMovement : public TweenLooper {
    WP_COMPONENT(VerticalMovement)
public:
    void start() override { loop(Kind::move); }
};

class HorizontalMovement : public TweenLooper {
    WP_COMPONENT(HorizontalMovement)
public:
    void start() override { loop(Kind::move); }
};

// Moves, like VerticalMovement: it does not rotate.
class VerticalRotation : public TweenLooper {
    WP_COMPONENT(VerticalRotation)
public:
    void start() override { loop(Kind::move); }
};

// Swings the named local angle between its start and `value` degrees.
class HorizontalRotation : public TweenLooper {
    WP_COMPONENT(HorizontalRotation)
public:
    void start() override { loop(Kind::rotate); }
};

} // namespace wp
