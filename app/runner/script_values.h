// Parsing of script arguments: integers, floats, booleans, texts and option words.
#pragma once

#include "platform/app.h"
#include "platform/binding.h"

#include <string_view>

namespace wp {

// Longest stretch of time one command may ask for: 10^7 seconds (about 116 days).
inline constexpr float maxScriptSeconds = 1e7f;

// Each throws ScenarioRunner::CommandError naming `what` when the text does not fit.
int parseInt(std::string_view text, std::string_view what);
// A finite float; nan, inf and numbers beyond the float range are refused.
float parseFloat(std::string_view text, std::string_view what);
// Seconds for wait and autoplay: a finite number, not negative, at most maxScriptSeconds.
float parseSeconds(std::string_view text, std::string_view what);
// A number of frames: not negative, at most maxScriptSeconds of frames.
int parseFrameCount(std::string_view text);
Reachability parseReachability(std::string_view text);
// A value of the given kind (text: the whole text as it stands).
Value parseValue(std::string_view text, ValueKind kind);

} // namespace wp
