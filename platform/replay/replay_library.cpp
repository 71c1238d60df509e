// The replays folder: a worker thread writes runs and best wins whole, prunes old runs and looks
// best wins up; its log lines wait for the main thread's frame.
#include "platform/replay.h"

#include "platform/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace wp {
namespace {

constexpr std::string_view extension = ".wpreplay";

// "20261226-041501-123" in UTC: names sort in the order they were written.
std::string timeStamp(std::int64_t millisecondsSinceEpoch) {
    const std::time_t seconds = static_cast<std::time_t>(millisecondsSinceEpoch / 1000);
    std::tm utc{};
    // gmtime_r fills a tm owned by the caller, so this call on the worker thread shares no static
    // buffer with time code elsewhere.
    gmtime_r(&seconds, &utc);
    char text[80];
    // Zero padding gives every field a fixed width, which is what makes text order match time
    // order: 1500 ms after the epoch becomes "19700101-000001-500".
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millisecondsSinceEpoch % 1000));
    return text;
}

std::int64_t nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

ReplayLibrary::ReplayLibrary(Engine& engine) : folder_(engine.app().dataPath / folderName) {}

// Setting stopping_ under the mutex keeps the worker from missing it between testing its condition
// and going to sleep. The join lasts until the queue is drained, so saves already requested still
// reach the disk. After it no other thread adds to messages_, so the remaining lines are logged
// without the lock.
ReplayLibrary::~ReplayLibrary() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    for (const auto& [level, text] : messages_)
        level == log::Level::error ? log::error(text) : log::info(text);
}

std::string ReplayLibrary::bestFileName(int level, int vehicle) {
    return "best-level" + std::to_string(level) + "-vehicle" + std::to_string(vehicle) + std::string(extension);
}

void ReplayLibrary::frame(float, float) {
    std::vector<std::pair<log::Level, std::string>> lines;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short: the worker's note() never waits while lines are being
        // logged.
        lines.swap(messages_);
    }
    for (const auto& [level, text] : lines)
        level == log::Level::error ? log::error(text) : log::info(text);
}

void ReplayLibrary::push(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The thread starts with the first job. It blocks on the mutex until this scope ends, then
        // finds the job through its wait condition, even if the notification came earlier.
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void ReplayLibrary::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) // stopping, with every queued job done
            return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Covers the time when the job has left the queue but is still running; without it flush()
        // could return before the last file is written.
        busy_ = true;
        lock.unlock();
        // Runs unlocked because jobs call note(), which takes the same mutex, and so that push()
        // need not wait for disk work.
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty())
            idle_.notify_all();
    }
}

// Must not be called from inside a job: busy_ would stay true and the wait would never end.
void ReplayLibrary::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

// Returns false when `until` passes with work still queued or running.
bool ReplayLibrary::waitUntilIdle(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    return idle_.wait_until(lock, until, [&] { return jobs_.empty() && !busy_; });
}

void ReplayLibrary::note(log::Level level, std::string text) {
    std::lock_guard lock(mutex_);
    messages_.emplace_back(level, std::move(text));
}

void ReplayLibrary::save(replay::Replay replay) {
    if (replay.header.recordedAt == 0)
        replay.header.recordedAt = nowMilliseconds() / 1000;
    // std::function needs a copyable capture, and sharing lets keepBest() cache this same replay
    // without copying it.
    auto shared = std::make_shared<const replay::Replay>(std::move(replay));
    // Taken before queueing, so the file name carries the time of the request, however long the
    // worker takes to reach it.
    const std::int64_t at = nowMilliseconds();
    push([this, shared, at] {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        if (ec) {
            note(log::Level::error, "replays: cannot make the folder " + folder_.string() + ": " + ec.message());
            return;
        }
        const replay::Header& h = shared->header;
        char count[16];
        // Separates runs saved within the same millisecond. The modulo holds the number to six
        // digits, so 1000000 wraps to 000000.
        std::snprintf(count, sizeof count, "%06llu", static_cast<unsigned long long>(written_++ % 1000000));
        const std::string name = "run-" + timeStamp(at) + "-" + count + "-level" + std::to_string(h.level) +
                                 "-vehicle" + std::to_string(h.vehicle) + std::string(extension);
        std::vector<std::uint8_t> bytes;
        try {
            bytes = replay::encode(*shared);
        } catch (const std::exception& e) {
            note(log::Level::error, std::string("replays: ") + e.what());
            return;
        }
        std::string error;
        if (!replay::writeWhole(folder_ / name, bytes, error)) {
            note(log::Level::error, "replays: " + error);
            return;
        }
        prune();
        keepBest(shared, bytes);
    });
}

void ReplayLibrary::prune() {
    std::vector<std::filesystem::path> runs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        // Best wins start with "best-", so they are never counted or pruned as runs.
        if (name.starts_with("run-") && name.ends_with(extension))
            runs.push_back(entry.path());
        else if (name.ends_with(std::string(extension) + ".tmp")) // left by a run that was killed
            std::filesystem::remove(entry.path(), ec);
    }
    if (runs.size() <= keptRuns)
        return;
    // All paths share one folder, so this orders them by time stamp, oldest first.
    std::sort(runs.begin(), runs.end());
    // Adding to i avoids an unsigned subtraction. If keptRuns were 10, 12 runs would lose indexes
    // 0 and 1.
    for (std::size_t i = 0; i + keptRuns < runs.size(); ++i)
        std::filesystem::remove(runs[i], ec);
}

void ReplayLibrary::keepBest(const std::shared_ptr<const replay::Replay>& candidate,
                             const std::vector<std::uint8_t>& bytes) {
    const replay::Header& h = candidate->header;
    if (h.outcome != replay::Outcome::won)
        return;
    const auto current = loadBest(h.level, h.vehicle, h.simulation);
    // A tie keeps the earlier win: against 900 steps, 900 changes nothing and 899 replaces it. A
    // stored best from another simulation loads as null, so it does not compete.
    if (current && current->steps() <= candidate->steps())
        return;
    std::string error;
    if (!replay::writeWhole(folder_ / bestFileName(h.level, h.vehicle), bytes, error)) {
        note(log::Level::error, "replays: " + error);
        return;
    }
    // Cached only after the write succeeded, so a failed write leaves the previous best in memory
    // too.
    bests_[{h.level, h.vehicle}] = candidate;
}

std::shared_ptr<const replay::Replay> ReplayLibrary::loadBest(int level, int vehicle, std::uint64_t simulation) {
    const auto key = std::make_pair(level, vehicle);
    // A null entry records that an earlier lookup found nothing usable, which spares another disk
    // read. bests_ needs no lock because only jobs on the worker reach it.
    if (auto it = bests_.find(key); it != bests_.end() && (!it->second || it->second->header.simulation == simulation))
        return it->second;
    std::shared_ptr<const replay::Replay> best;
    const std::filesystem::path file = folder_ / bestFileName(level, vehicle);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        try {
            auto loaded = std::make_shared<replay::Replay>(replay::read(file));
            replay::refuseOtherSimulation(loaded->header, simulation, file.filename().string());
            // The header must agree with the level and vehicle in the file name, and be a win,
            // before the replay counts as best.
            if (loaded->header.level == level && loaded->header.vehicle == vehicle &&
                loaded->header.outcome == replay::Outcome::won)
                best = std::move(loaded);
        } catch (const replay::Refused& e) {
            note(log::Level::info, std::string("replays: best win not used: ") + e.what());
        }
    }
    bests_[key] = best;
    return best;
}

std::shared_ptr<ReplayLibrary::Lookup> ReplayLibrary::findBest(int level, int vehicle, std::uint64_t simulation) {
    auto lookup = std::make_shared<Lookup>();
    // Jobs run in order, so a lookup queued after a save sees that save's result. The job shares
    // ownership of the Lookup, so the caller may drop it early.
    push([this, lookup, level, vehicle, simulation] {
        lookup->best = loadBest(level, vehicle, simulation);
        // Stored last with release order: a reader that sees true through an acquire load also
        // sees `best`.
        lookup->ready.store(true, std::memory_order_release);
    });
    return lookup;
}

} // namespace wp
