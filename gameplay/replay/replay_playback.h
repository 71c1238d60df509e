// Plays a replay again on an engine: opens its level with its vehicle and input mode, starts the
// drive with its seed, then runs its frames one by one with its inputs. The engine should keep
// its progress in a data folder of its own (the level's win would pay and unlock there).
#pragma once

#include "platform/engine.h"
#include "platform/replay.h"

#include <functional>
#include <optional>
#include <string>

namespace wp {

class ReplayPlayback {
public:
    ReplayPlayback(Engine& engine, replay::Replay replay, std::string name);

    // Loads the level scene and starts the drive; `frame` runs one frame of the engine while the
    // scene loads. Throws replay::Refused when this game has no such level or vehicle.
    void open(const std::function<void()>& frame);

    // Runs the next recorded frame through `tick(dt)`: false when none is left, or when the
    // engine did not step as the recording did (see divergence()).
    bool next(const std::function<void(float)>& tick);

    [[nodiscard]] bool done() const { return diverged_ || frame_ >= replay_.frames.size(); }
    [[nodiscard]] std::size_t framesPlayed() const { return frame_; }
    [[nodiscard]] double secondsPlayed() const { return seconds_; }
    [[nodiscard]] const replay::Replay& replay() const { return replay_; }
    [[nodiscard]] const std::optional<std::string>& divergence() const { return divergence_; }

    struct Result {
        replay::Outcome outcome = replay::Outcome::left;
        std::uint64_t endHash = 0;
        bool reproduced = false; // the outcome and the end hash are the recording's
    };
    [[nodiscard]] Result result() const;

private:
    Engine& engine_;
    replay::Replay replay_;
    std::string name_;
    std::size_t frame_ = 0;
    std::size_t step_ = 0;
    double seconds_ = 0;
    bool diverged_ = false;
    std::optional<std::string> divergence_;
};

} // namespace wp
