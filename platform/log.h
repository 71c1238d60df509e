// The engine log: info and error lines, kept in memory for the scenario runner, written to
// standard error and to a log file in the data folder.
#pragma once

#include <cstdint>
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

// Name of the log file in the data folder, and of the previous one ("wreckpark.log.1").
inline constexpr std::string_view fileName = "wreckpark.log";
inline constexpr std::string_view previousSuffix = ".1";
[[nodiscard]] inline bool ownsFile(std::string_view name) {
    return name.starts_with(fileName) &&
           (name.size() == fileName.size() || name.substr(fileName.size()) == previousSuffix);
}

// Once the log file passes this size it becomes the previous file (replacing the one before)
// and a new file starts: 1 MiB.
inline constexpr std::uintmax_t rotateAfterBytes = 1 << 20;

void info(std::string_view text);
void error(std::string_view text);

// Every line logged since start or the last clear().
[[nodiscard]] const std::vector<Line>& lines();
void clear();

// Also append every line to this file (empty path: no file), rotated after rotateAfterBytes.
void setFile(const std::filesystem::path& file);
// Echo lines to standard error (on by default).
void setEcho(bool echo);
// Echo only errors (the file and memory still keep every line).
void setEchoErrorsOnly(bool errorsOnly);
// Never echo lines of exactly these texts (the file and memory still keep them); replaces the
// texts given before.
void keepOffTerminal(std::vector<std::string> texts);

} // namespace wp::log
