// Parsing of script arguments: integers, floats, booleans, texts and option words.
#pragma once

#include "platform/app.h"
#include "platform/binding.h"

#include <string_view>

namespace wp {

// Each throws ScenarioRunner::CommandError naming `what` when the text does not fit.
int parseInt(std::string_view text, std::string_view what);
float parseFloat(std::string_view text, std::string_view what);
Reachability parseReachability(std::string_view text);
// A value of the given kind (text: the whole text as it stands).
Value parseValue(std::string_view text, ValueKind kind);

} // namespace wp
