// Requests made to the ad networks' clients and the analytics client, one line each
// ("fb interstitial load ID", "startapp show", "analytics start KEY", ...), in order.
#pragma once

#include "platform/engine.h"

#include <string>
#include <vector>

namespace wp {

class SdkLog : public Extension {
public:
    explicit SdkLog(Engine&) {}
    void record(std::string line) { lines_.push_back(std::move(line)); }
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

} // namespace wp
