// Shared by the test placements: the fixed placement id and the status label.
#pragma once

#include "platform/ref.h"
#include "platform/ui.h"

#include <string>
#include <string_view>

namespace wp {

// The placement id of the interstitial and rewarded-video test screens.
inline constexpr std::string_view testPlacementId = "YOUR_PLACEMENT_ID";

inline void setStatus(const Ref<Label>& label, std::string text) {
    if (Label* l = label.get())
        l->text = std::move(text);
}

} // namespace wp
