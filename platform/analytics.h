// The analytics client: a session started with one key per platform.
#pragma once

#include "platform/engine.h"

#include <string>
#include <string_view>

namespace wp {

class Analytics : public Extension {
public:
    explicit Analytics(Engine& engine) : engine_(engine) {}

    // Starts the session with the key of the platform the game runs on; a second start is
    // ignored. Throws std::invalid_argument for an empty key.
    void startSession(std::string_view iosKey, std::string_view androidKey);
    [[nodiscard]] bool sessionStarted() const { return !key_.empty(); }

private:
    Engine& engine_;
    std::string key_;
};

} // namespace wp
