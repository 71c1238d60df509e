// Parsing of script arguments.
#include "app/runner/script_values.h"

#include "app/runner/scenario_runner.h"

#include <charconv>
#include <string>

namespace wp {

using Error = ScenarioRunner::CommandError;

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
    return value;
}

Reachability parseReachability(std::string_view text) {
    if (text == "none")
        return Reachability::none;
    if (text == "carrier")
        return Reachability::carrier;
    if (text == "lan")
        return Reachability::lan;
    throw Error("reachability must be none, carrier or lan, got \"" + std::string(text) + "\"");
}

Value parseValue(std::string_view text, ValueKind kind) {
    switch (kind) {
    case ValueKind::none:
        return {};
    case ValueKind::integer:
        return parseInt(text, "argument");
    case ValueKind::real:
        return parseFloat(text, "argument");
    case ValueKind::boolean:
        if (text == "true")
            return true;
        if (text == "false")
            return false;
        throw Error("expected true or false, got \"" + std::string(text) + "\"");
    case ValueKind::text:
        return std::string(text);
    }
    return {};
}

} // namespace wp
