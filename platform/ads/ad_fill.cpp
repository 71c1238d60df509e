// The ad backend's rule of which loads fill.
#include "platform/ads.h"

#include <algorithm>
#include <stdexcept>

namespace wp {

// Turns the backend's text setting into a rule, then answers for one placement id at a time
// whether its load fills. A list is cut at its commas, so "fill:a,b" keeps the ids a and b; text
// that fits no form throws instead of falling back to "fail".
AdFill AdFill::parse(std::string_view text) {
    AdFill rule;
    rule.text_ = std::string(text);
    if (text == "fail")
        return rule;
    if (text == "fill") {
        rule.all_ = true;
        return rule;
    }
    constexpr std::string_view listed = "fill:";
    if (!text.starts_with(listed) || text.size() == listed.size())
        throw std::invalid_argument("ads must be fail, fill or fill:ID[,ID...], got \"" + std::string(text) + "\"");
    std::string_view ids = text.substr(listed.size());
    while (true) {
        const std::size_t comma = ids.find(',');
        const std::string_view id = ids.substr(0, comma);
        if (id.empty())
            throw std::invalid_argument("ads: empty placement id in \"" + std::string(text) + "\"");
        rule.ids_.emplace_back(id);
        if (comma == std::string_view::npos)
            break;
        // After a trailing comma, as in "fill:a,", nothing remains, and the next pass throws on
        // the empty id.
        ids.remove_prefix(comma + 1);
    }
    return rule;
}

bool AdFill::fills(std::string_view placementId) const {
    // Checked before all_, so even plain "fill" refuses an empty id.
    if (placementId.empty())
        return false;
    return all_ || std::find(ids_.begin(), ids_.end(), placementId) != ids_.end();
}

} // namespace wp
