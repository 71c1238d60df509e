// A vehicle that shows its damage: creases and scrapes, then smoke from the engine, then the
// bonnet and a door gone, as its health bar empties.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui.h"

namespace wp::content {

// On a vehicle's body. `health` is the bar whose fill is its health; the bar's fill when the
// component starts counts as whole health (an enemy's bar may start short of full).
class VehicleDamageLooks : public Component {
    WP_COMPONENT(VehicleDamageLooks)
public:
    Ref<FilledImage> health;
    Ref<GameObject> dents;  // shown below dentsBelow of whole health
    Ref<GameObject> smoke;  // shown below smokeBelow
    Ref<GameObject> panels; // hidden below panelsOffBelow
    float dentsBelow = 0.75f;
    float smokeBelow = 0.5f;
    float panelsOffBelow = 0.3f;

    void start() override;
    void lateUpdate();

private:
    float whole_ = 1;
    int stage_ = -1; // how many of the three steps are shown; -1 before the first frame
};

} // namespace wp::content
