// wp_bench: every benchmark of this folder. `--short` runs the few that CI runs, once each, with
// goals for a loaded machine. The exit status is 1 when a benchmark failed (a level that did not
// load or was not won, a goal missed), 2 for arguments it does not know.
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The short run: one level of each mode, the garage against the main menu, the store under a
// held write lock.
constexpr const char* shortFilter =
    "--benchmark_filter=^(WholeLevelHeadless/(4|13|27)|GarageFrameToMainMenu|StoreFrameUnderAHeldWriteLock.*)$";

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    bool filtered = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--short") {
            wp::bench::setShortRun(true);
            continue;
        }
        filtered = filtered || arg.starts_with("--benchmark_filter");
        args.push_back(argv[i]);
    }
    std::string minTime = "--benchmark_min_time=0.01";
    std::string filter = shortFilter;
    if (wp::bench::shortRun()) {
        args.push_back(minTime.data());
        if (!filtered)
            args.push_back(filter.data());
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wp::bench::printSummaries();
    return wp::bench::failures() > 0 ? 1 : 0;
}
