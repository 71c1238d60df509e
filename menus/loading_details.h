// What a loading overlay shows besides its bar: a driving tip (the next of the list each time an
// overlay shows) and the vehicle the player drives, by name beside a chip of its colour.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class LoadingDetails : public Component {
    WP_COMPONENT(LoadingDetails)
public:
    struct Vehicle {
        std::string name;
        Color color;
    };

    Ref<Label> tip;
    Ref<Label> vehicle;
    Ref<RawImage> vehicleChip; // hidden with the vehicle line when there is no vehicle to name
    // The vehicles in garage order, as "Vehicle" counts them from 1; asked the first time the
    // overlay shows (the level data is read only when a wait needs it).
    std::function<std::vector<Vehicle>()> vehicleSource;

    void onEnable() override;

    [[nodiscard]] static const std::vector<std::string_view>& tips();

private:
    std::optional<std::vector<Vehicle>> vehicles_;
};

} // namespace wp
