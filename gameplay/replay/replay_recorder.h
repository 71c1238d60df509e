// Records the level run on the level scene's manager object: from the start of the drive, the
// game-clock time of every frame and the player's input and car pose at every physics step,
// until an outcome panel shows or the scene is left; then hands the run to the ReplayLibrary.
#pragma once

#include "gameplay/replay/end_state.h"
#include "platform/component.h"
#include "platform/replay.h"

#include <cstdint>

namespace wp {

class ReplayRecorder : public Component {
    WP_COMPONENT(ReplayRecorder)
public:
    std::uint64_t simulation = 0; // the simulation hash of this build and level data (scene data)

    // The drive starts (GameManager::OnMissionStart): the game's random numbers are seeded afresh
    // (with the replay's seed while one plays) and the physics steps restart their count, so that
    // the run depends on nothing that came before it. Once per scene.
    void driveStarted();
    [[nodiscard]] bool driving() const { return started_; }
    [[nodiscard]] bool finished() const { return finished_; }
    // The run so far (or as it was handed over, less its frames).
    [[nodiscard]] const replay::Header& header() const { return replay_.header; }

    void fixedUpdate();
    void lateUpdate();
    void onDestroy() override;

private:
    void finish(replay::Outcome outcome);

    bool started_ = false;
    bool finished_ = false;
    bool recording_ = false;
    std::uint16_t stepsThisFrame_ = 0;
    EndState lastState_; // after the last frame of the drive; hashed when the run is handed over
    replay::Replay replay_;
};

} // namespace wp
