// The price line of a garage price tag: the price while the vehicle is for sale, "Owned" once
// the progress store says it is the player's.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"

#include <string>

namespace wp::content {

// On a price tag; reads the vehicle's ownership key every frame while the tag shows, so a
// purchase shows at once.
class ShowroomPriceTag : public Component {
    WP_COMPONENT(ShowroomPriceTag)
public:
    Ref<Label> label;
    std::string ownershipKey; // "Vehicle1" .. "Vehicle4"
    int price = 0;            // coins

    void update();
};

} // namespace wp::content
