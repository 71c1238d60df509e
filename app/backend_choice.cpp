// Choosing the host and ad backends.
#include "app/backend_choice.h"

#include "platform/ads.h"
#include "platform/jni/java_vm.h"
#include "platform/jni/jvm_ads.h"

#include <stdexcept>

namespace wp {

// Turns the text of the ads option into a backend choice and applies it to the engine's ad
// networks. Parsing is separate from applying, so the text can be checked without an engine and a
// bad one throws before the networks change.
AdsChoice parseAdsChoice(std::string_view text) {
    AdsChoice choice;
    if (text.empty())
        return choice;
    if (text == "jvm") {
        choice.jvm = true;
        return choice;
    }
    if (text.starts_with("jvm:")) {
        choice.jvm = true;
        // "jvm:fill" leaves "fill", which goes through the same rule check as plain text.
        text.remove_prefix(4);
    }
    (void)AdFill::parse(text);
    choice.rule = std::string(text);
    return choice;
}

void useAds(Engine& engine, std::string_view text) {
    AdsChoice choice = parseAdsChoice(text);
    if (choice.rule.empty())
        choice.rule = engine.config().headless ? "fail" : "fill";
    AdNetworks& networks = engine.extension<AdNetworks>();
    if (choice.jvm) {
        jni::useJvmAds(networks, choice.rule);
    } else {
        // Clears a backend set by an earlier call, so the built-in rule takes over.
        networks.setBackend(nullptr);
        networks.setFill(AdFill::parse(choice.rule));
    }
}

std::optional<std::string> missingJavaFor(const GameOptions& options) {
    const bool wanted = options.host == HostMode::jvm || (!options.ads.empty() && parseAdsChoice(options.ads).jvm);
    return wanted ? jni::missingJavaRuntime() : std::nullopt;
}

} // namespace wp
