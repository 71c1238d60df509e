// The analytics client: records its session start in the SDK request log.
#include "platform/analytics.h"

#include "platform/sdk_log.h"

#include <stdexcept>

namespace wp {

void Analytics::startSession(std::string_view iosKey, std::string_view androidKey) {
    // The game runs on Android or the desktop: both use the Android key.
    (void)iosKey;
    if (androidKey.empty())
        throw std::invalid_argument("analytics: empty session key");
    if (sessionStarted())
        return;
    key_ = std::string(androidKey);
    engine_.extension<SdkLog>().record("analytics start " + key_);
}

} // namespace wp
