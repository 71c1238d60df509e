// The engine log: memory, standard error and an optional file, rotated when it grows too large.
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

namespace wp::log {
namespace {

struct State {
    std::vector<Line> lines;
    std::ofstream file;
    std::filesystem::path path;
    std::uintmax_t size = 0; // bytes in the file
    bool echo = true;
    bool echoErrorsOnly = false;
    std::vector<std::string> offTerminal;
};

State& state() {
    static State s;
    return s;
}

void openFile(State& s) {
    s.file.open(s.path, std::ios::app);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(s.path, ec);
    s.size = ec ? 0 : size;
}

// The full file becomes the previous one, replacing the one before, and a new file starts.
void rotate(State& s) {
    s.file.close();
    std::filesystem::path previous = s.path;
    previous += previousSuffix;
    std::error_code ec;
    std::filesystem::rename(s.path, previous, ec);
    if (ec) // the file cannot move: start it afresh rather than let it grow without end
        std::filesystem::resize_file(s.path, 0, ec);
    openFile(s);
}

bool echoes(const State& s, Level level, std::string_view text) {
    return s.echo && (level == Level::error || !s.echoErrorsOnly) &&
           std::find(s.offTerminal.begin(), s.offTerminal.end(), text) == s.offTerminal.end();
}

void write(Level level, std::string_view text) {
    State& s = state();
    s.lines.push_back({level, std::string(text)});
    const char* prefix = level == Level::info ? "info: " : "error: ";
    if (echoes(s, level, text))
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    if (s.file.is_open()) {
        s.file << prefix << text << '\n';
        s.file.flush();
        s.size += std::char_traits<char>::length(prefix) + text.size() + 1;
        if (s.size > rotateAfterBytes)
            rotate(s);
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
    s.path = file;
    if (file.empty())
        return;
    openFile(s);
    if (s.size > rotateAfterBytes)
        rotate(s);
}

void setEcho(bool echo) { state().echo = echo; }

void setEchoErrorsOnly(bool errorsOnly) { state().echoErrorsOnly = errorsOnly; }

void keepOffTerminal(std::vector<std::string> texts) { state().offTerminal = std::move(texts); }

} // namespace wp::log
