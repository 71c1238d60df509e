// What the benchmarks share: a private scratch folder per run, the short mode that CI runs, and
// failures that make the whole run exit non-zero.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

namespace wp::bench {

// A new, empty folder under the temporary directory (mkdtemp), removed with its contents at the
// end of scope: two runs side by side never share a store.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return root_; }

private:
    std::filesystem::path root_;
};

// --short: a few seconds, one play of a few levels, goals loose enough for a loaded machine.
[[nodiscard]] bool shortRun();
void setShortRun(bool on);

// Marks the benchmark as failed (the run then exits with status 1) and says why (name the level
// or scene: the reason is printed again at the end of the run).
void fail(benchmark::State& state, const std::string& why);
// A goal: when value is above most (or, for a floor, below least) the run fails; the benchmark
// keeps its figures and is labelled "goal missed". `what` names the goal: of the runs Google
// Benchmark makes of one benchmark, the verdict of the last one (the one reported) counts.
void checkAtMost(benchmark::State& state, const std::string& what, double value, double most);
void checkAtLeast(benchmark::State& state, const std::string& what, double value, double least);

// The processor time of this thread, in seconds: on a shared machine, time spent waiting for a
// processor would count against whichever side of a ratio happened to wait.
[[nodiscard]] double threadSeconds();

// A summary printed at the end of the run, after the benchmarks' own lines: `build` makes it
// from what the benchmarks kept. One per name (registering a name again changes nothing).
void addSummary(const std::string& name, std::function<std::string()> build);
void printSummaries(); // to standard output, in the order of registration

// Failures so far; printed to standard error.
[[nodiscard]] int failures();

} // namespace wp::bench
