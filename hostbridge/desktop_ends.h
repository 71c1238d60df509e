// Buttons whose end lies outside the game (a rewarded video from the host, a store page, a
// rating) also call this: where that end cannot be had on this computer, the tip toast says so.
#pragma once

#include "platform/component.h"

#include <string_view>

namespace wp {

class DesktopEnds : public Component {
    WP_COMPONENT(DesktopEnds)
public:
    static constexpr std::string_view noVideos = "Videos are not available on this computer";
    static constexpr std::string_view noStore = "The store is not available on this computer";
    static constexpr std::string_view noRating = "Rating is not available on this computer";
    static constexpr float toastSeconds = 2.5f;

    void NoVideos(); // when there is no host helper to play them
    void NoStore();  // when store pages need an Android store app
    void NoRating(); // likewise
};

} // namespace wp
