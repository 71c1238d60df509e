// Scratch folders, the short mode and the failures of a benchmark run.
#include "bench/bench_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

namespace wp::bench {
namespace {

bool shortMode = false;

std::vector<std::string>& failed() {
    static std::vector<std::string> list;
    return list;
}

} // namespace

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wreckpark-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    root_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

bool shortRun() { return shortMode; }
void setShortRun(bool on) { shortMode = on; }

void fail(benchmark::State& state, const std::string& why) {
    failed().push_back(why);
    state.SkipWithError(why.c_str());
}

namespace {

// A goal missed: the figures stay in the report, the label says which goal, the run fails.
void missed(benchmark::State& state, const std::string& why) {
    failed().push_back(why);
    state.SetLabel("goal missed");
}

} // namespace

void checkAtMost(benchmark::State& state, const std::string& what, double value, double most) {
    if (value > most)
        missed(state, what + " " + std::to_string(value) + " is above the goal " + std::to_string(most));
}

void checkAtLeast(benchmark::State& state, const std::string& what, double value, double least) {
    if (value < least)
        missed(state, what + " " + std::to_string(value) + " is below the goal " + std::to_string(least));
}

int failures() {
    for (const std::string& f : failed())
        std::fprintf(stderr, "benchmark failed: %s\n", f.c_str());
    return static_cast<int>(failed().size());
}

} // namespace wp::bench
