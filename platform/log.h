// The engine log: info and error lines, kept in memory for the scenario runner, written to
// standard error and to a log file in the data folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wp::log {

enum class Level { info, error };

struct Line {
    Level level;
    std::string text;
};

// Name of the log file in the data folder.
inline constexpr std::string_view fileName = "wreckpark.log";
[[nodiscard]] inline bool ownsFile(std::string_view name) { return name == fileName; }

void info(std::string_view text);
void error(std::string_view text);

// Every line logged since start or the last clear().
[[nodiscard]] const std::vector<Line>& lines();
void clear();

// Also append every line to this file (empty path: no file).
void setFile(const std::filesystem::path& file);
// Echo lines to standard error (on by default).
void setEcho(bool echo);

} // namespace wp::log
