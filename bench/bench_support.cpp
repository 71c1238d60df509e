// Scratch folders, the short mode and the failures of a benchmark run.
#include "bench/bench_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <system_error>
#include <vector>

namespace wp::bench {
namespace {

bool shortMode = false;

std::vector<std::string>& failed() {
    static std::vector<std::string> list;
    return list;
}

// Each goal's verdict (empty: met) from the last run of its benchmark: Google Benchmark runs a
// benchmark once or more to find its iteration count and reports only the last run.
std::map<std::string, std::string>& goals() {
    static std::map<std::string, std::string> verdicts;
    return verdicts;
}

std::vector<std::pair<std::string, std::function<std::string()>>>& summaries() {
    static std::vector<std::pair<std::string, std::function<std::string()>>> list;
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

// A goal judged: missed, the figures stay in the report, the label says so and the run fails.
void judge(benchmark::State& state, const std::string& what, bool met, const std::string& why) {
    goals()[what] = met ? std::string() : why;
    if (!met)
        state.SetLabel("goal missed");
}

} // namespace

void checkAtMost(benchmark::State& state, const std::string& what, double value, double most) {
    judge(state, what, value <= most,
          what + " " + std::to_string(value) + " is above the goal " + std::to_string(most));
}

void checkAtLeast(benchmark::State& state, const std::string& what, double value, double least) {
    judge(state, what, value >= least,
          what + " " + std::to_string(value) + " is below the goal " + std::to_string(least));
}

void addSummary(const std::string& name, std::function<std::string()> build) {
    for (const auto& [known, _] : summaries())
        if (known == name)
            return;
    summaries().emplace_back(name, std::move(build));
}

void printSummaries() {
    for (const auto& [_, build] : summaries())
        std::fputs(build().c_str(), stdout);
    std::fflush(stdout);
}

int failures() {
    std::vector<std::string> all = failed();
    for (const auto& [what, why] : goals())
        if (!why.empty())
            all.push_back(why);
    for (const std::string& f : all)
        std::fprintf(stderr, "benchmark failed: %s\n", f.c_str());
    return static_cast<int>(all.size());
}

} // namespace wp::bench
