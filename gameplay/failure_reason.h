// The failure panel names what lost the level: the vehicle wrecked by the enemies, drowned, or
// fallen off the arena. The first cause reported stays.
#pragma once

#include "platform/component.h"
#include "platform/ui.h"

#include <string_view>

namespace wp {

class GameManager;

// The name of the death zones under water: a vehicle lost in one has drowned.
inline constexpr std::string_view waterDeathZone = "WaterDeathZone";

class FailureReason : public Component {
    WP_COMPONENT(FailureReason)
public:
    enum class Cause { none, wrecked, drowned, fell };

    Ref<Label> title;
    Ref<Label> hint;

    void Wrecked();
    void Drowned();
    void FellOff();
    [[nodiscard]] Cause cause() const { return cause_; }

private:
    void show(Cause cause);

    Cause cause_ = Cause::none;
};

// Tells the FailureReason on the manager's failure panel, when there is one.
void reportFailure(const GameManager* manager, FailureReason::Cause cause);

} // namespace wp
