// The ghost car of the best win.
#include "gameplay/replay/replay_ghost.h"

#include "gameplay/level_manegs.h"
#include "gameplay/objectives_handler.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/store.h"

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

// Drives a tinted copy of the player's car along the track of the best recorded win. The looks are
// prepared and hidden at start; the first lateUpdate picks the one matching the chosen vehicle and
// asks the library for a run, and the lookup is then polled until it is ready. Each lateUpdate
// ends by showing or hiding the car and moving the root between two track poses, chosen by the
// steps that fixedUpdate has counted.
constexpr Color tint{0.65f, 0.85f, 1, 1};

// A quaternion and its negative are the same rotation, so b is flipped when the dot product is
// negative and the blend takes the shorter way. Blending in a straight line shortens the result:
// halfway between rotations 90 degrees apart its length is about 0.92, hence the division. A zero
// length returns a.
Quat blend(Quat a, Quat b, float t) {
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0)
        b = {-b.x, -b.y, -b.z, -b.w};
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return length > 0 ? Quat{q.x / length, q.y / length, q.z / length, q.w / length} : a;
}

} // namespace

const ClassInfo ReplayGhost::info{"ReplayGhost", {WP_OP(ToggleGhost)}, {WP_FIELD(car), WP_FIELD(toggleLabel)}};

bool ReplayGhost::switchedOn(const Engine& engine) {
    return const_cast<Engine&>(engine).store().getInt(storeKey, 1) != 0;
}

void ReplayGhost::start() {
    on_ = switchedOn(engine());
    showCaption();
    for (const Ref<GameObject>& l : looks)
        if (l) {
            l->forEachInTree([](GameObject& o) {
                if (auto* r = o.getComponent<MeshRenderer>()) {
                    // A pale blue glass copy of the car.
                    const Color c = r->color;
                    // Each channel moves 60 % of the way to the tint: a red of 1 becomes 0.79.
                    // Alpha is kept, as fade carries the transparency.
                    r->color = {c.r + (tint.r - c.r) * 0.6f, c.g + (tint.g - c.g) * 0.6f, c.b + (tint.b - c.b) * 0.6f,
                                c.a};
                    r->fade = seeThrough;
                }
            });
            l->setActive(false);
        }
}

// Once every component of the scene has started (the handler has chosen the vehicle).
void ReplayGhost::findBest() {
    // Set before the early return, so the search is tried once even when it cannot be made.
    asked_ = true;
    ReplayLibrary& library = engine().extension<ReplayLibrary>();
    const ObjectivesHandler* handler = ObjectivesHandler::instance.get();
    // ReplayPlayback switches recording off, so a replay being played gets no ghost beside it.
    if (!library.recording || !handler)
        return;
    for (std::size_t i = 0; i < handler->vehicles.size() && i < looks.size(); ++i)
        if (handler->vehicles[i] && handler->vehicles[i] == handler->Player) {
            car = looks[i];
            // Element 1 is asked for as vehicle 2, because replays number vehicles from 1 as the
            // store does.
            lookup_ = library.findBest(LevelManegs::Levelindex, static_cast<int>(i) + 1, simulation);
        }
}

void ReplayGhost::ToggleGhost() {
    on_ = !on_;
    engine().store().setInt(storeKey, on_ ? 1 : 0);
    showCaption();
    place();
}

void ReplayGhost::showCaption() {
    if (Label* label = toggleLabel.get())
        label->text = on_ ? "Ghost car: on" : "Ghost car: off";
}

// Steps count even while the ghost is off or its lookup is pending, so it appears at the point of
// its run that matches the drive.
void ReplayGhost::fixedUpdate() { ++steps_; }

void ReplayGhost::lateUpdate() {
    if (!asked_)
        findBest();
    // best may be read only once ready is seen as true; the acquire load keeps that read from
    // moving ahead of the test. Dropping the lookup makes this happen once.
    if (lookup_ && lookup_->ready.load(std::memory_order_acquire)) {
        best_ = std::move(lookup_->best);
        lookup_.reset();
    }
    place();
}

void ReplayGhost::place() {
    GameObject* shown = car.get();
    if (!shown)
        return;
    const bool drives = on_ && best_ && !best_->track.empty();
    if (shown->activeSelf() != drives)
        shown->setActive(drives);
    if (!drives)
        return;
    const std::vector<replay::TrackPose>& track = best_->track;
    // The track is known not to be empty here; otherwise the subtraction would wrap around.
    const std::size_t last = track.size() - 1;
    // track[n] is where the car stood after n steps; bodies are drawn between their last two
    // steps, and so is the ghost.
    const std::size_t now = std::min<std::size_t>(steps_, last);
    // After 5 steps the ghost lies between track[4] and track[5], a quarter of the way at an alpha
    // of 0.25. Before the first step both poses are track[0].
    const replay::TrackPose& a = track[now > 0 ? now - 1 : 0];
    const replay::TrackPose& b = track[now];
    const float t = std::clamp(engine().extension<PhysicsWorld>().interpolationAlpha(), 0.0f, 1.0f);
    GameObject& root = gameObject();
    root.setPosition(a.position + (b.position - a.position) * t);
    root.setRotation(blend(a.rotation, b.rotation, t));
}

} // namespace wp
