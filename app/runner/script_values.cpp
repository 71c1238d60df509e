// Parsing of script arguments.
#include "app/runner/script_values.h"

#include "app/runner/scenario_runner.h"

#include <charconv>
#include <cmath>
#include <string>

namespace wp {

using Error = ScenarioRunner::CommandError;

// from_chars ignores the locale and takes neither leading blanks nor a plus sign. The end must be
// reached, so "12x" is refused, and a number beyond int sets ec instead of wrapping.
int parseInt(std::string_view text, std::string_view what) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw Error("expected an integer " + std::string(what) + ", got \"" + std::string(text) + "\"");
    return value;
}

float parseFloat(std::string_view text, std::string_view what) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw Error("expected a number " + std::string(what) + ", got \"" + std::string(text) + "\"");
    // from_chars reads "inf" and "nan" as valid numbers, so they have to be turned away
    // separately.
    if (!std::isfinite(value))
        throw Error(std::string(what) + " must be a finite number, got \"" + std::string(text) + "\"");
    return value;
}

// parseFloat has already refused NaN, which would slip through both comparisons below.
float parseSeconds(std::string_view text, std::string_view what) {
    const float seconds = parseFloat(text, what);
    const std::string quoted = "\"" + std::string(text) + "\"";
    if (seconds < 0)
        throw Error(std::string(what) + " must not be negative, got " + quoted);
    if (seconds > maxScriptSeconds)
        throw Error(std::string(what) + " " + std::string(text) + " is too long (at most 10000000 s)");
    return seconds;
}

int parseFrameCount(std::string_view text) {
    const int frames = parseInt(text, "frame count");
    // The float 1/60 is not exact, so its inverse is rounded back to 60 before multiplying: 60 *
    // 10000000 = 600000000 frames, which fits an int.
    const long mostFrames = std::lround(1.0 / ScenarioRunner::frameSeconds) * static_cast<long>(maxScriptSeconds);
    if (frames < 0)
        throw Error("frame count must not be negative, got \"" + std::string(text) + "\"");
    if (frames > mostFrames)
        throw Error("frame count " + std::string(text) + " is too long (at most " + std::to_string(mostFrames) +
                    " frames, 10000000 s)");
    return frames;
}

// Words must match exactly, in lower case; an empty text is refused like any other.
Reachability parseReachability(std::string_view text) {
    if (text == "none")
        return Reachability::none;
    if (text == "carrier")
        return Reachability::carrier;
    if (text == "lan")
        return Reachability::lan;
    throw Error("reachability must be none, carrier or lan, got \"" + std::string(text) + "\"");
}

// The kind decides how strict this is: numbers must fill the whole text, booleans are exactly
// "true" or "false", and a text may be empty. Kind none ignores the text, so a caller that wants
// to refuse an argument must test for it first.
Value parseValue(std::string_view text, ValueKind kind) {
    switch (kind) {
    case ValueKind::none: return {};
    case ValueKind::integer: return parseInt(text, "argument");
    case ValueKind::real: return parseFloat(text, "argument");
    case ValueKind::boolean:
        if (text == "true")
            return true;
        if (text == "false")
            return false;
        throw Error("expected true or false, got \"" + std::string(text) + "\"");
    case ValueKind::text: return std::string(text);
    }
    // Reached just for a kind outside the listed ones, and gives the same empty value as none.
    return {};
}

} // namespace wp
