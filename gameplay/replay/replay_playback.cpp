// Playing a replay again.
#include "gameplay/replay/replay_playback.h"

#include "gameplay/game_manager.h"
#include "gameplay/level_manegs.h"
#include "gameplay/objectives_handler.h"
#include "gameplay/replay/end_state.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "platform/vehicle.h"

namespace wp {
namespace {

// Drives a recorded run again on the live engine and checks that it ends as recorded. The level is
// opened from the replay's header first; then each call of next feeds one recorded frame to the
// caller's tick and compares the physics steps that ran. The result compares outcome and end hash
// with the header. Frames and steps are counted separately, because a frame may run no physics
// step or several.
constexpr int longestLoadFrames = 600;

} // namespace

ReplayPlayback::ReplayPlayback(Engine& engine, replay::Replay replay, std::string name)
    : engine_(engine), replay_(std::move(replay)), name_(std::move(name)) {}

void ReplayPlayback::open(const std::function<void()>& frame) {
    const replay::Header& h = replay_.header;
    ReplayLibrary& library = engine_.extension<ReplayLibrary>();
    // These settings have to be in place before the scene loads, because the level reads them
    // while it sets itself up: selectplayer takes the vehicle from the store and mission_starter
    // takes the level index.
    library.recording = false;
    library.playbackSeed = h.seed;
    engine_.store().setInt("Vehicle", h.vehicle);
    LevelManegs::Levelindex = h.level;
    VehicleController::inputMode = static_cast<InputMode>(h.inputMode);
    engine_.loadScene("Gameplay");
    // The wait is bounded: a scene that has not opened after longestLoadFrames frames is refused
    // below instead of hanging the playback.
    for (int i = 0; i < longestLoadFrames && (engine_.loadPending() || engine_.activeSceneName() != "Gameplay"); ++i)
        frame();
    GameManager* manager = GameManager::instance.get();
    const ObjectivesHandler* handler = ObjectivesHandler::instance.get();
    if (engine_.activeSceneName() != "Gameplay" || !manager || !handler)
        throw replay::Refused(name_ + ": the level scene did not open");
    if (h.level >= static_cast<int>(handler->AllMissions.size()))
        throw replay::Refused(name_ + ": level " + std::to_string(h.level) + " is not in this game's levels");
    // A vehicle number of 0 wraps to a huge index, so the one size test rejects it too. Comparing
    // with Player catches the case where selectplayer fell back to the first vehicle.
    const std::size_t vehicle = static_cast<std::size_t>(h.vehicle - 1);
    if (vehicle >= handler->vehicles.size() || handler->vehicles[vehicle] != handler->Player)
        throw replay::Refused(name_ + ": vehicle " + std::to_string(h.vehicle) + " is not in this game's garage");
    manager->OnMissionStart();
}

bool ReplayPlayback::next(const std::function<void(float)>& tick) {
    if (done())
        return false;
    const replay::Frame& f = replay_.frames[frame_];
    Input& input = engine_.input();
    // Inputs are stored per physics step but set once per frame: a frame of 3 steps starting at
    // step 10 uses inputs[10], and the next one reads inputs[13]. A frame without steps leaves the
    // inputs as they were.
    if (f.steps > 0 && step_ < replay_.inputs.size()) {
        const replay::StepInput& in = replay_.inputs[step_];
        input.throttle = in.throttle;
        input.steering = in.steering;
        input.brake = in.brake;
        input.handbrake = in.handbrake;
    }
    const std::uint64_t before = engine_.extension<PhysicsWorld>().stepCount();
    tick(f.dt);
    const std::uint64_t ran = engine_.extension<PhysicsWorld>().stepCount() - before;
    ++frame_;
    seconds_ += f.dt;
    step_ += f.steps;
    // One step more or less shifts all later inputs against the physics, so playback stops at the
    // first difference.
    if (ran != f.steps) {
        diverged_ = true;
        divergence_ = "frame " + std::to_string(frame_) + " ran " + std::to_string(ran) +
                      " physics steps where the recording ran " + std::to_string(f.steps);
        return false;
    }
    // Releases the controls after the last frame, so the final inputs do not keep driving the car.
    if (frame_ == replay_.frames.size())
        input.throttle = input.steering = input.brake = input.handbrake = 0;
    return true;
}

ReplayPlayback::Result ReplayPlayback::result() const {
    Result r;
    if (const GameManager* manager = GameManager::instance.get())
        r.outcome = levelOutcome(*manager);
    r.endHash = endStateHash(engine_, static_cast<std::uint32_t>(step_));
    // A matching hash alone is not enough: the run must also have played every frame without
    // diverging and reached the recorded outcome.
    r.reproduced = !diverged_ && frame_ == replay_.frames.size() && r.outcome == replay_.header.outcome &&
                   r.endHash == replay_.header.endHash;
    return r;
}

} // namespace wp
