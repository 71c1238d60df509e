// data/modes.json: the three modes, each with its number, its unlock counter in the progress store
// and the run of level indices it holds. Together the modes hold every level from index 0 on,
// each level in one mode.
#include "content/levels/data_files.h"

#include <algorithm>

namespace wp::content {
namespace {

std::string inNoMode(int first, int last) {
    return first == last ? "level " + std::to_string(first) + " is in no mode"
                         : "levels " + std::to_string(first) + " to " + std::to_string(last) + " are in no mode";
}

} // namespace

LevelModes readModes(const DataNode& root) {
    root.allowOnly({"modes"});
    const std::vector<DataNode> entries = root.at("modes").items();
    if (entries.size() != modeCount)
        root.at("modes").fail("expected " + std::to_string(modeCount) + " modes (numbers 0 to " +
                              std::to_string(modeCount - 1) + "), found " + std::to_string(entries.size()));
    std::vector<std::pair<LevelMode, DataNode>> read;
    for (const DataNode& e : entries) {
        e.allowOnly({"number", "counter", "firstLevel", "levels"});
        LevelMode mode{.number = e.at("number").integer(0, modeCount - 1),
                       .counterKey = e.at("counter").text(),
                       .firstLevelIndex = e.at("firstLevel").integer(0, modeCount * maxLevelsPerMode - 1),
                       .levelCount = e.at("levels").integer(1, maxLevelsPerMode)};
        if (mode.counterKey.empty())
            e.at("counter").fail("a counter key is needed");
        for (const auto& [other, node] : read) {
            if (other.number == mode.number)
                e.at("number").fail("mode " + std::to_string(mode.number) + " is listed twice");
            if (other.counterKey == mode.counterKey)
                e.at("counter").fail("the counter \"" + mode.counterKey + "\" is also mode " +
                                     std::to_string(other.number) + "'s");
        }
        read.emplace_back(std::move(mode), e);
    }

    // In level order the modes follow on from each other, from level 0 on, without a gap.
    std::vector<std::size_t> order(read.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return read[a].first.firstLevelIndex < read[b].first.firstLevelIndex;
    });
    int next = 0;
    const LevelMode* before = nullptr;
    for (const std::size_t i : order) {
        const auto& [mode, node] = read[i];
        if (mode.firstLevelIndex > next)
            node.at("firstLevel").fail(inNoMode(next, mode.firstLevelIndex - 1));
        if (mode.firstLevelIndex < next)
            node.at("firstLevel")
                .fail("level " + std::to_string(mode.firstLevelIndex) + " is also in mode " +
                      std::to_string(before->number));
        next = mode.firstLevelIndex + mode.levelCount;
        before = &mode;
    }

    LevelModes out;
    out.modes.resize(read.size());
    for (auto& [mode, node] : read)
        out.modes[static_cast<std::size_t>(mode.number)] = mode;
    return out;
}

} // namespace wp::content
