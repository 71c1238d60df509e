// The level run's recorder.
#include "gameplay/replay/replay_recorder.h"

#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/objectives_handler.h"
#include "gameplay/replay/end_state.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

#include <limits>

namespace wp {
namespace {

// The garage's number of the vehicle the handler chose (1 when it cannot tell).
int chosenVehicle() {
    const ObjectivesHandler* handler = ObjectivesHandler::instance.get();
    if (!handler)
        return 1;
    // An empty slot is tested first, so a null entry never matches a null Player. The garage
    // counts from 1: a match at index 2 gives 3. A Player found in no slot falls through to 1.
    for (std::size_t i = 0; i < handler->vehicles.size(); ++i)
        if (handler->vehicles[i] && handler->vehicles[i] == handler->Player)
            return static_cast<int>(i) + 1;
    return 1;
}

} // namespace

const ClassInfo ReplayRecorder::info{"ReplayRecorder", {}, {}};

void ReplayRecorder::driveStarted() {
    // A second call would reseed the random numbers in the middle of a drive, so only the first
    // one counts.
    if (started_)
        return;
    started_ = true;
    Engine& e = engine();
    ReplayLibrary& library = e.extension<ReplayLibrary>();
    // The fresh seed is drawn from the generator before that generator is reseeded with it; the
    // header keeps the same value so that a playback can start from it.
    const std::uint32_t seed = library.playbackSeed
                                   ? *library.playbackSeed
                                   : static_cast<std::uint32_t>(e.random().range(0, std::numeric_limits<int>::max()));
    e.random().seed(seed);
    e.restartFixedSteps();
    recording_ = library.recording;
    replay::Header& h = replay_.header;
    h.simulation = simulation;
    h.level = LevelManegs::Levelindex;
    h.vehicle = chosenVehicle();
    h.seed = seed;
    h.inputMode = static_cast<int>(VehicleController::inputMode);
}

void ReplayRecorder::fixedUpdate() {
    if (!started_ || finished_)
        return;
    // Counted before the recording check, because lateUpdate() stores frames whether or not inputs
    // are being kept.
    ++stepsThisFrame_;
    if (!recording_)
        return;
    const Input& in = engine().input();
    replay_.inputs.push_back({in.throttle, in.steering, in.brake, in.handbrake});
    const ObjectivesHandler* handler = ObjectivesHandler::instance.get();
    const GameObject* car = handler ? handler->Player.get() : nullptr;
    // Without a car a default pose is still pushed, which keeps inputs and track the same length,
    // one entry of each per physics step.
    replay_.track.push_back(car ? replay::TrackPose{car->position(), car->rotation()} : replay::TrackPose{});
}

void ReplayRecorder::lateUpdate() {
    if (!started_ || finished_)
        return;
    const float dt = engine().time().deltaTime;
    // A frame in which no game time passes gets no entry. Its step count is not reset, so those
    // steps are credited to the next frame with time.
    if (dt > 0) {
        replay_.frames.push_back({dt, stepsThisFrame_});
        stepsThisFrame_ = 0;
        if (recording_)
            lastState_.take(engine(), replay_.steps());
    }
    const GameManager* manager = GameManager::instance.get();
    const replay::Outcome outcome = manager ? levelOutcome(*manager) : replay::Outcome::left;
    if (outcome != replay::Outcome::left)
        finish(outcome);
}

void ReplayRecorder::onDestroy() {
    if (started_ && !finished_ && !replay_.frames.empty())
        finish(replay::Outcome::left);
}

void ReplayRecorder::finish(replay::Outcome outcome) {
    // Set even when nothing is recorded, since it also stops fixedUpdate() and lateUpdate() and
    // keeps onDestroy() from finishing twice.
    finished_ = true;
    if (!recording_)
        return;
    replay_.header.outcome = outcome;
    replay_.header.endHash = lastState_.hash();
    replay::Replay run = std::move(replay_);
    // The moved-from replay is reset to a known state, then given its header back so that header()
    // still answers. The header must be copied before save() takes the run.
    replay_ = {};
    replay_.header = run.header;
    engine().extension<ReplayLibrary>().save(std::move(run));
}

} // namespace wp
