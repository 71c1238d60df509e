// Replays: the player's input at every physics step of one level run, with what it takes to play
// the run again exactly (level, vehicle, seed, the simulation it was made on), in a compressed file;
// and the replays folder of the data folder, written and read off the main thread.
//
//   replay::Replay run = ...;                              // filled by the recorder
//   engine.extension<ReplayLibrary>().save(std::move(run)); // queued; the frame goes on
//   replay::Replay r = replay::read(path);                  // throws replay::Refused (one line)
#pragma once

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/math.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace wp {
namespace replay {

inline constexpr std::uint32_t formatVersion = 1;
inline constexpr std::size_t maxFileBytes = 64u << 20;     // larger files are refused unread
inline constexpr std::size_t maxPayloadBytes = 256u << 20; // what the compressed part may unpack to

// The driving input one physics step read (the engine's Input: throttle and steering -1..1,
// brake and handbrake 0..1).
struct StepInput {
    float throttle = 0;
    float steering = 0;
    float brake = 0;
    float handbrake = 0;
    friend bool operator==(const StepInput&, const StepInput&) = default;
};

// One frame of the drive: its game-clock seconds and how many physics steps ran in it (their
// inputs are the next `steps` entries of Replay::inputs).
struct Frame {
    float dt = 0;
    std::uint16_t steps = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
};

// Where the player's car was before each step (the ghost car drives along it).
struct TrackPose {
    Vec3 position;
    Quat rotation;
};

enum class Outcome : std::uint8_t { left = 0, won = 1, failed = 2, timeUp = 3 };
[[nodiscard]] const char* outcomeName(Outcome outcome); // "left", "won", "failed", "time up"

struct Header {
    std::uint32_t version = formatVersion;
    std::uint64_t simulation = 0; // the build's simulation hash (code and data)
    std::int32_t level = 0;       // level index
    std::int32_t vehicle = 1;     // 1..4, the garage's numbering
    std::uint32_t seed = 0;       // of the game's random numbers when the drive started
    std::int32_t inputMode = 0;   // the vehicle kit's input mode
    Outcome outcome = Outcome::left;
    std::uint64_t endHash = 0;   // of the end state, as the recording saw it
    std::int64_t recordedAt = 0; // seconds since 1970
};

struct Replay {
    Header header;
    std::vector<Frame> frames;
    std::vector<StepInput> inputs; // one per step, in order
    std::vector<TrackPose> track;  // one per step, in order

    [[nodiscard]] std::uint32_t steps() const { return static_cast<std::uint32_t>(inputs.size()); }
    // Game-clock seconds of the drive.
    [[nodiscard]] double seconds() const;
};

// A file that is not a replay this game can read: what() is one line naming the file and why.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[nodiscard]] std::vector<std::uint8_t> encode(const Replay& replay);
// Throws Refused (its line starts with `name`) for anything that is not a whole, undamaged replay
// of this format version. It does not judge the simulation: see refuseOtherSimulation.
[[nodiscard]] Replay decode(std::span<const std::uint8_t> bytes, const std::string& name);
// Reads and decodes a file (at most maxFileBytes).
[[nodiscard]] Replay read(const std::filesystem::path& file);
// Throws Refused when the replay was made on another simulation than `simulation`.
void refuseOtherSimulation(const Header& header, std::uint64_t simulation, const std::string& name);

// Writes bytes whole to a temporary file beside `file`, then renames it into place; false (with
// the reason in `error`) when that fails, leaving any earlier file as it was.
bool writeWhole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string& error);

// The hash of the simulation code this program was built from (the sources of the engine, the
// game and the level scene; generated at build time).
[[nodiscard]] std::uint64_t simulationCodeHash();

// FNV-1a, 64 bits, over bytes; `seed` continues an earlier hash.
[[nodiscard]] std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t seed = 1469598103934665603ull);

} // namespace replay

// The replays folder ("replays" in the data folder): the last `keptRuns` runs as
// "run-<time>-<n>.wpreplay" and the best win of each level and vehicle as
// "best-level<L>-vehicle<V>.wpreplay" (fewest steps; the first of equal ones stays). A worker
// thread encodes, writes, prunes and reads; the main thread only hands replays over and polls.
class ReplayLibrary : public Extension {
public:
    static constexpr std::size_t keptRuns = 20;
    static constexpr std::string_view folderName = "replays"; // in the data folder

    explicit ReplayLibrary(Engine& engine);
    ~ReplayLibrary() override; // finishes the queued saves
    ReplayLibrary(const ReplayLibrary&) = delete;
    ReplayLibrary& operator=(const ReplayLibrary&) = delete;

    void frame(float gameDt, float realDt) override; // the worker's log lines

    // Off while a replay plays: nothing is recorded, no ghost drives.
    bool recording = true;
    // While a replay plays: the seed the drive starts with (the recording's).
    std::optional<std::uint32_t> playbackSeed;

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

    // Queues the run: written as a run, and as the best win of its level and vehicle when it is one.
    void save(replay::Replay replay);

    // The best win of a level and vehicle on `simulation`, looked up on the worker (memory first,
    // then the folder). Poll ready(); best is null when there is none.
    struct Lookup {
        std::atomic<bool> ready{false};
        std::shared_ptr<const replay::Replay> best;
    };
    [[nodiscard]] std::shared_ptr<Lookup> findBest(int level, int vehicle, std::uint64_t simulation);

    // Blocks until every queued job is done (tests, and the end of a run).
    void flush();
    // Blocks until then at most; true when every queued job is done.
    bool waitUntilIdle(std::chrono::steady_clock::time_point until);

    [[nodiscard]] static std::string bestFileName(int level, int vehicle);

private:
    void run();
    void push(std::function<void()> job);
    void note(log::Level level, std::string text);
    void keepBest(const std::shared_ptr<const replay::Replay>& candidate, const std::vector<std::uint8_t>& bytes);
    void prune();
    std::shared_ptr<const replay::Replay> loadBest(int level, int vehicle, std::uint64_t simulation);

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
    std::vector<std::pair<log::Level, std::string>> messages_; // for the main thread's log
    std::uint64_t written_ = 0; // runs written by this program, to tell names of one second apart
    // Worker only: best wins known, by level and vehicle (null: looked up, none on disk).
    std::map<std::pair<int, int>, std::shared_ptr<const replay::Replay>> bests_;
};

} // namespace wp
