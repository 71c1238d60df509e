// The backends that --host and --ads (and the runner's ads command) choose: the emulated host and
// the built-in ad rule, or the Java virtual machine's (jvm, jvm:RULE).
#pragma once

#include "app/game_options.h"
#include "platform/engine.h"

#include <optional>
#include <string>
#include <string_view>

namespace wp {

struct AdsChoice {
    bool jvm = false;
    std::string rule; // fail, fill or fill:ID[,ID...]; empty: the default of the run
};

// "fail", "fill", "fill:ID,...", "jvm" or "jvm:" followed by one of the first three; empty for
// the default. Throws std::invalid_argument for anything else.
[[nodiscard]] AdsChoice parseAdsChoice(std::string_view text);

// Makes `text` the ad clients' backend from the next request on; an empty rule is fail headless
// and fill in the window. Throws std::invalid_argument, or jni::JvmUnavailable without a JDK.
void useAds(Engine& engine, std::string_view text);

// The line saying what the Java virtual machine these options need lacks, or nothing.
[[nodiscard]] std::optional<std::string> missingJavaFor(const GameOptions& options);

} // namespace wp
