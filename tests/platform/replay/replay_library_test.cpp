// The replays folder: the last 20 runs, the fastest win of each level and vehicle, whole files
// only, written and looked up by the worker while the frames go on.
#include "platform/replay.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace wp {
namespace {

replay::Replay run(int level, int vehicle, replay::Outcome outcome, int steps, std::uint64_t simulation = 7) {
    replay::Replay r;
    r.header.simulation = simulation;
    r.header.level = level;
    r.header.vehicle = vehicle;
    r.header.outcome = outcome;
    r.header.endHash = static_cast<std::uint64_t>(steps);
    for (int i = 0; i < steps; ++i) {
        r.frames.push_back({1.0f / 60, 1});
        r.inputs.push_back({1, 0, 0, 0});
        r.track.push_back({{0, 0, static_cast<float>(i)}, Quat{}});
    }
    return r;
}

struct Folder {
    test::TempDir data;
    Engine engine{[&] {
        EngineConfig c;
        c.dataDir = data.path();
        return c;
    }()};
    ReplayLibrary& library = engine.extension<ReplayLibrary>();

    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> n;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(data / "replays", ec))
            n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
    std::shared_ptr<const replay::Replay> best(int level, int vehicle, std::uint64_t simulation = 7) {
        auto lookup = library.findBest(level, vehicle, simulation);
        library.flush();
        EXPECT_TRUE(lookup->ready);
        return lookup->best;
    }
};

TEST(ReplayLibrary, KeepsTheLastTwentyRuns) {
    Folder f;
    for (int i = 0; i < 25; ++i)
        f.library.save(run(i, 1, replay::Outcome::failed, 3));
    f.library.flush();
    const std::vector<std::string> names = f.names();
    ASSERT_EQ(names.size(), ReplayLibrary::keptRuns);
    for (const std::string& n : names) // the first five went, in the order they were written
        EXPECT_EQ(n.find("-level0-"), std::string::npos) << n;
    EXPECT_NE(names.back().find("-000024-level24-vehicle1.wpreplay"), std::string::npos) << names.back();
    for (const std::string& n : names)
        EXPECT_NO_THROW((void)replay::read(f.data / "replays" / n)) << n;
}

TEST(ReplayLibrary, KeepsTheFastestWinOfEachLevelAndVehicle) {
    Folder f;
    struct Step {
        int level, vehicle;
        replay::Outcome outcome;
        int steps;
    } steps[] = {
        {4, 1, replay::Outcome::failed, 50}, // not a win: no best
        {4, 1, replay::Outcome::won, 300},   // the first win
        {4, 1, replay::Outcome::won, 400},   // slower: kept out
        {4, 1, replay::Outcome::timeUp, 10}, // not a win
        {4, 1, replay::Outcome::won, 200},   // faster: the new best
        {4, 1, replay::Outcome::won, 200},   // as fast: the first stays
        {4, 2, replay::Outcome::won, 900},   // another vehicle: a best of its own
    };
    for (const Step& s : steps)
        f.library.save(run(s.level, s.vehicle, s.outcome, s.steps));
    f.library.flush();
    ASSERT_TRUE(std::filesystem::exists(f.data / "replays" / ReplayLibrary::bestFileName(4, 1)));
    EXPECT_EQ(replay::read(f.data / "replays" / ReplayLibrary::bestFileName(4, 1)).steps(), 200u);
    EXPECT_EQ(replay::read(f.data / "replays" / ReplayLibrary::bestFileName(4, 2)).steps(), 900u);
    EXPECT_FALSE(std::filesystem::exists(f.data / "replays" / ReplayLibrary::bestFileName(5, 1)));
    for (const std::string& n : f.names())
        EXPECT_FALSE(n.ends_with(".tmp")) << n;

    EXPECT_EQ(f.best(4, 1)->steps(), 200u);
    EXPECT_EQ(f.best(4, 2)->steps(), 900u);
    EXPECT_EQ(f.best(5, 1), nullptr);
}

TEST(ReplayLibrary, FindsTheBestWinAgainInTheNextRun) {
    test::TempDir data;
    EngineConfig c;
    c.dataDir = data.path();
    {
        Engine engine(c);
        engine.extension<ReplayLibrary>().save(run(12, 3, replay::Outcome::won, 120));
    } // the engine's end finishes the queued save
    Folder f;
    std::filesystem::copy(data / "replays", f.data / "replays");
    EXPECT_EQ(f.best(12, 3)->steps(), 120u);
    // Recorded on another simulation, it drives no ghost, and a slower win of this one replaces it.
    EXPECT_EQ(f.best(12, 3, 8), nullptr);
    f.library.save(run(12, 3, replay::Outcome::won, 500, 8));
    f.library.flush();
    EXPECT_EQ(replay::read(f.data / "replays" / ReplayLibrary::bestFileName(12, 3)).header.simulation, 8u);
}

TEST(ReplayLibrary, ADamagedBestIsPassedOverAndReplaced) {
    Folder f;
    std::filesystem::create_directories(f.data / "replays");
    std::ofstream(f.data / "replays" / ReplayLibrary::bestFileName(0, 1)) << "not a replay";
    EXPECT_EQ(f.best(0, 1), nullptr);
    f.engine.tick(1.0f / 60); // the worker's lines reach the log in a frame
    bool said = false;
    for (const log::Line& l : log::lines())
        said = said || l.text.find("best-level0-vehicle1.wpreplay: not a wreckpark replay") != std::string::npos;
    EXPECT_TRUE(said);
    f.library.save(run(0, 1, replay::Outcome::won, 60));
    f.library.flush();
    EXPECT_EQ(replay::read(f.data / "replays" / ReplayLibrary::bestFileName(0, 1)).steps(), 60u);
}

TEST(ReplayLibrary, AFolderThatCannotBeMadeIsLoggedAndNothingElseHappens) {
    Folder f;
    std::ofstream(f.data / "replays") << "a file where the folder goes";
    f.library.save(run(1, 1, replay::Outcome::won, 5));
    f.library.flush();
    f.engine.tick(1.0f / 60);
    bool said = false;
    for (const log::Line& l : log::lines())
        said = said || (l.level == log::Level::error && l.text.find("replays: cannot") != std::string::npos);
    EXPECT_TRUE(said);
}

} // namespace
} // namespace wp
