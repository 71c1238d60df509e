// The engine log: memory, standard error and an optional file.
#include "platform/log.h"

#include <cstdio>
#include <fstream>

namespace wp::log {
namespace {

struct State {
    std::vector<Line> lines;
    std::ofstream file;
    bool echo = true;
};

State& state() {
    static State s;
    return s;
}

void write(Level level, std::string_view text) {
    State& s = state();
    s.lines.push_back({level, std::string(text)});
    const char* prefix = level == Level::info ? "info: " : "error: ";
    if (s.echo)
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    if (s.file.is_open()) {
        s.file << prefix << text << '\n';
        s.file.flush();
    }
}

} // namespace

void info(std::string_view text) { write(Level::info, text); }
void error(std::string_view text) { write(Level::error, text); }

const std::vector<Line>& lines() { return state().lines; }
void clear() { state().lines.clear(); }

void setFile(const std::filesystem::path& file) {
    State& s = state();
    s.file.close();
    if (!file.empty())
        s.file.open(file, std::ios::app);
}

void setEcho(bool echo) { state().echo = echo; }

} // namespace wp::log
