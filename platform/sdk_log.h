// Requests made to the ad networks' clients and the analytics client, one line each
// ("fb interstitial load ID", "startapp show", "analytics start KEY", ...), in order. Kept in
// headless runs, where the runner prints them; a window run keeps none, so that a long session
// does not grow with every ad it asks for.
#pragma once

#include "platform/engine.h"

#include <string>
#include <vector>

namespace wp {

class SdkLog : public Extension {
public:
    explicit SdkLog(Engine& engine) : keep_(engine.config().headless) {}
    void record(std::string line) {
        if (keep_)
            lines_.push_back(std::move(line));
    }
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }

private:
    bool keep_;
    std::vector<std::string> lines_;
};

} // namespace wp
