// An English line beside a text the game shows in Chinese (the mission line, the graphics level
// 低 中 高): the `english` label follows the `chinese` one every frame.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"

#include <string_view>

namespace wp {

class EnglishLine : public Component {
    WP_COMPONENT(EnglishLine)
public:
    Ref<Label> chinese;
    Ref<Label> english;

    void start() override { update(); } // right in the first drawn frame
    void update();

    // The English of one of the game's Chinese texts; empty for any other text.
    [[nodiscard]] static std::string_view translation(std::string_view chinese);
};

} // namespace wp
