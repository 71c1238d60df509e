// The garage price tag's price line.
#include "content/scenes/garage/showroom_price_tag.h"

#include "platform/engine.h"
#include "platform/store.h"

namespace wp::content {

// Picks the label's text from the stored ownership number on each update.
const ClassInfo ShowroomPriceTag::info{
    "ShowroomPriceTag", {}, {WP_FIELD(label), WP_FIELD(ownershipKey), WP_FIELD(price)}};

void ShowroomPriceTag::update() {
    // Any nonzero value counts as owned; otherwise a price of 500 reads "500 coins".
    if (Label* line = label.get())
        line->text = engine().store().getInt(ownershipKey) != 0 ? "Owned" : std::to_string(price) + " coins";
}

} // namespace wp::content
