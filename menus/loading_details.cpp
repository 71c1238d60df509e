// The overlay's tip, in turn through the run, and the stored vehicle.
#include "menus/loading_details.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/per_engine.h"
#include "platform/store.h"

namespace wp {
namespace {

PerEngine<std::size_t> nextTip{0}; // through the whole run, so that each wait shows another tip

} // namespace

const ClassInfo LoadingDetails::info{"LoadingDetails", {}, {WP_FIELD(tip), WP_FIELD(vehicle), WP_FIELD(vehicleChip)}};

const std::vector<std::string_view>& LoadingDetails::tips() {
    static const std::vector<std::string_view> all{
        "Tip: ram the enemy cars nose first - only your doors can be hurt.",
        "Tip: turn your nose to an enemy that comes at your side.",
        "Tip: stop inside a green bay and stay until its bar is full.",
        "Tip: keep out of the water and away from the edges.",
        "Tip: every won level pays 100 coins for the garage.",
    };
    return all;
}

void LoadingDetails::onEnable() {
    if (Label* line = tip.get())
        line->text = std::string(tips()[nextTip.value()++ % tips().size()]);
    // "Vehicle" counts from 1; missing (0) is the first vehicle, as the level scene reads it.
    const int stored = engine().store().getInt("Vehicle");
    const std::size_t index = stored <= 1 ? 0 : static_cast<std::size_t>(stored - 1);
    if (!vehicles_)
        vehicles_ = vehicleSource ? vehicleSource() : std::vector<Vehicle>{};
    const Vehicle* chosen = index < vehicles_->size() ? &(*vehicles_)[index] : nullptr;
    if (Label* line = vehicle.get()) {
        line->text = chosen ? "Your vehicle: " + chosen->name : std::string();
        line->gameObject().setActive(chosen != nullptr);
    }
    if (RawImage* chip = vehicleChip.get()) {
        chip->gameObject().setActive(chosen != nullptr);
        if (chosen)
            chip->color = chosen->color;
    }
}

} // namespace wp
