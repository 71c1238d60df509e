// The English of the game's Chinese screen texts.
#include "menus/english_line.h"

#include <array>
#include <utility>

namespace wp {

// Keeps an English label in step with a Chinese one by looking up its text in a fixed table each
// frame.
const ClassInfo EnglishLine::info{"EnglishLine", {}, {WP_FIELD(chinese), WP_FIELD(english)}};

std::string_view EnglishLine::translation(std::string_view chinese) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> table{{
        {"前进并摧毁敌人.", "Drive forward and wreck the enemy cars."},
        {"驱动并摧毁敌人.", "Drive on and wreck the enemy cars."},
        {"低", "Low"},
        {"中", "Medium"},
        {"高", "High"},
    }};
    // Only an exact match counts, including the final full stop; any other text blanks the English
    // label.
    for (const auto& [zh, en] : table)
        if (zh == chinese)
            return en;
    return {};
}

void EnglishLine::update() {
    const Label* source = chinese.get();
    Label* own = english.get();
    if (!source || !own)
        return;
    const std::string_view text = translation(source->text);
    // Assigns only on a change, which avoids building a new string every frame.
    if (own->text != text)
        own->text = std::string(text);
}

} // namespace wp
