// The headless scenario runner: runs a script of commands (frame, wait, scene, call, print, ...)
// against a running game, one command per line, and writes `print` results to an output stream.
#pragma once

#include "platform/engine.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class ScenarioRunner {
public:
    static constexpr float frameSeconds = 1.0f / 60.0f;
    // A longer script line fails (and reading stops there).
    static constexpr std::size_t maxLineBytes = std::size_t{1024} * 1024;
    // Failure messages are cut after this many characters.
    static constexpr std::size_t maxEchoCharacters = 200;

    ScenarioRunner(Engine& engine, std::ostream& out, std::ostream& err);

    // Runs every line; false (after a message naming the line on `err`) at the first failure,
    // or at a line longer than maxLineBytes.
    bool run(std::istream& script, std::string_view scriptName);
    // One command; throws CommandError when it fails.
    void execute(std::string_view line);

    struct CommandError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // A `print` target of a later layer: writes its lines through `emit(value)`.
    using PrintTarget = std::function<void(const std::function<void(const std::string&)>& emit)>;
    void addPrintTarget(std::string name, PrintTarget target) { printTargets_[std::move(name)] = std::move(target); }

    // The `autoplay` driver: plays the current level until an outcome or maxSeconds of game time
    // (negative: the level's countdown); throws CommandError when no level is loaded.
    using Autoplay = std::function<void(Engine&, float maxSeconds, const std::function<void()>& frame)>;
    void setAutoplay(Autoplay autoplay) { autoplay_ = std::move(autoplay); }

    // One frame of 1/60 s real time; while a web transfer is in flight the frame lasts that long.
    void frame();

private:
    void print(std::string_view what);
    void set(std::string_view target, std::string_view value);
    void call(std::string_view target, std::string_view argument);
    void press(std::string_view path);
    void loadAndWait(std::string_view name, bool additive);
    void store(std::string_view arguments);

    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    bool backPending_ = false;
    std::map<std::string, PrintTarget, std::less<>> printTargets_;
    Autoplay autoplay_;
    // Stream positions: what was printed already.
    std::size_t logSeen_ = 0, hostSeen_ = 0, adsSeen_ = 0, urlsSeen_ = 0, webSeen_ = 0;
};

} // namespace wp
