// The tween extension: starts, advances and completes tweens of object positions, rotations and
// scales once a frame, on the game clock or on real time.
#include "platform/tween.h"

#include "platform/game_object.h"

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

// Frame times are summed in double; a pass ends when it is within this much of its length, so
// 12 frames of 1/60 s complete a 0.2 s tween whatever the rounding.
constexpr double timeSlack = 1e-6;

// The angle in [-180, 180) that turns `from` onto `to` the shorter way.
float shorterTurn(float from, float to) {
    float turn = std::fmod(to - from + 180.0f, 360.0f);
    if (turn < 0)
        turn += 360.0f;
    return turn - 180.0f;
}

} // namespace

bool TweenArgs::setAxis(std::string_view axis, float value) {
    if (axis == "x")
        x = value;
    else if (axis == "y")
        y = value;
    else if (axis == "z")
        z = value;
    else
        return false;
    return true;
}

// [SECTION] Starting and stopping

TweenId Tweens::moveTo(GameObject& object, TweenArgs args) { return start(Kind::move, object, std::move(args)); }

TweenId Tweens::moveTo(GameObject& object, Vec3 destination, TweenArgs args) {
    args.x = destination.x;
    args.y = destination.y;
    args.z = destination.z;
    return start(Kind::move, object, std::move(args));
}

TweenId Tweens::rotateTo(GameObject& object, TweenArgs args) { return start(Kind::rotate, object, std::move(args)); }

TweenId Tweens::scaleTo(GameObject& object, TweenArgs args) { return start(Kind::scale, object, std::move(args)); }

TweenId Tweens::scaleTo(GameObject& object, Vec3 scale, TweenArgs args) {
    args.x = scale.x;
    args.y = scale.y;
    args.z = scale.z;
    return start(Kind::scale, object, std::move(args));
}

TweenId Tweens::start(Kind kind, GameObject& object, TweenArgs args) {
    args.duration = std::max(args.duration, 0.0f);
    args.delay = std::max(args.delay, 0.0f);
    Tween tween{.id = nextId_++,
                .kind = kind,
                .object = &object,
                .args = std::move(args),
                .bornFrame = engine_.time().frameCount};
    const std::optional<float>* targets[] = {&tween.args.x, &tween.args.y, &tween.args.z};
    for (int axis = 0; axis < 3; ++axis) {
        tween.animated[axis] = targets[axis]->has_value();
        tween.to[axis] = targets[axis]->value_or(0.0f);
    }
    tweens_.push_back(std::move(tween));
    return tweens_.back().id;
}

bool Tweens::cancel(TweenId id) {
    for (Tween& t : tweens_)
        if (t.id == id && !t.done) {
            t.done = true;
            return true;
        }
    return false;
}

bool Tweens::running(TweenId id) const {
    return std::ranges::any_of(tweens_, [id](const Tween& t) { return t.id == id && !t.done && t.object; });
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(std::ranges::count_if(tweens_, [](const Tween& t) { return !t.done && t.object; }));
}

// [SECTION] Frame

void Tweens::frame(float gameDt, float realDt) {
    const std::uint64_t frameNumber = engine_.time().frameCount;
    // Completion calls may start or cancel tweens: walk by index over the tweens of frame start,
    // and never hold a reference across a call.
    const std::size_t existing = tweens_.size();
    for (std::size_t i = 0; i < existing; ++i) {
        Tween& tween = tweens_[i];
        if (tween.done || tween.bornFrame == frameNumber)
            continue;
        GameObject* object = tween.object.get();
        if (!object) {
            tween.done = true; // its object was destroyed
            continue;
        }
        if (!object->activeInHierarchy())
            continue;
        if (!advance(tween, *object, tween.args.realTime ? realDt : gameDt))
            continue;
        tween.done = true;
        std::function<void()> onComplete = std::move(tween.args.onComplete);
        Ref<Component> target = tween.args.onCompleteTarget;
        std::string operation = std::move(tween.args.onCompleteOperation);
        if (onComplete)
            onComplete();
        if (Component* component = target.get(); component && !operation.empty())
            invokeByName(*component, operation);
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

bool Tweens::advance(Tween& tween, GameObject& object, double dt) {
    if (dt <= 0)
        return false;
    tween.elapsed += dt;
    const double active = tween.elapsed - tween.args.delay;
    if (active < -timeSlack)
        return false;
    if (!tween.begun) {
        begin(tween, object);
        tween.begun = true;
    }
    const double duration = tween.args.duration;
    double progress = 1;
    bool completed = false;
    if (tween.args.loop == Loop::pingPong) {
        if (duration > 0) {
            const double phase = std::fmod(std::max(active, 0.0), 2 * duration);
            progress = phase <= duration ? phase / duration : 2 - phase / duration;
        }
    } else if (active >= duration - timeSlack) {
        completed = true;
    } else {
        progress = active / duration;
    }
    apply(tween, object, ease(tween.args.ease, static_cast<float>(progress)));
    return completed;
}

// [SECTION] Reading and writing the object

Vec3 Tweens::read(const Tween& tween, const GameObject& object) {
    const bool local = tween.args.local;
    switch (tween.kind) {
    case Kind::move: return local ? object.localPosition() : object.position();
    case Kind::rotate: return local ? object.localEulerAngles() : object.eulerAngles();
    case Kind::scale: return object.localScale();
    }
    return {};
}

void Tweens::write(const Tween& tween, GameObject& object, Vec3 value) {
    const bool local = tween.args.local;
    switch (tween.kind) {
    case Kind::move:
        if (local)
            object.setLocalPosition(value);
        else
            object.setPosition(value);
        break;
    case Kind::rotate:
        if (local)
            object.setLocalEulerAngles(value);
        else
            object.setEulerAngles(value);
        break;
    case Kind::scale: object.setLocalScale(value); break;
    }
}

void Tweens::begin(Tween& tween, const GameObject& object) {
    const Vec3 now = read(tween, object);
    tween.from = {now.x, now.y, now.z};
    for (int axis = 0; axis < 3; ++axis)
        if (tween.animated[axis])
            tween.span[axis] = tween.kind == Kind::rotate ? shorterTurn(tween.from[axis], tween.to[axis])
                                                          : tween.to[axis] - tween.from[axis];
}

void Tweens::apply(const Tween& tween, GameObject& object, float eased) {
    // Only the animated coordinates are written; the others keep what the object has now.
    const Vec3 now = read(tween, object);
    std::array<float, 3> value{now.x, now.y, now.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (!tween.animated[axis])
            continue;
        // Positions and scales land exactly on the target, whatever the rounding of from + span.
        value[axis] =
            eased == 1.0f && tween.kind != Kind::rotate ? tween.to[axis] : tween.from[axis] + tween.span[axis] * eased;
    }
    write(tween, object, {value[0], value[1], value[2]});
}

} // namespace wp
