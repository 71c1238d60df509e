// Damage steps from the health bar's fill; the groups are switched only when the step changes.
#include "content/scenes/gameplay/vehicle_damage_looks.h"

namespace wp::content {

// Scales the bar's current fill by the fill found at start, ranks the result against three
// thresholds and switches the groups to match; a refilled bar steps back the same way.
const ClassInfo VehicleDamageLooks::info{"VehicleDamageLooks",
                                         {},
                                         {WP_FIELD(health), WP_FIELD(dents), WP_FIELD(smoke), WP_FIELD(panels),
                                          WP_FIELD(dentsBelow), WP_FIELD(smokeBelow), WP_FIELD(panelsOffBelow)}};

void VehicleDamageLooks::start() {
    // An empty bar leaves whole_ at 1, so the division in lateUpdate() never has a zero divisor.
    if (const FilledImage* bar = health.get(); bar && bar->fillAmount() > 0)
        whole_ = bar->fillAmount();
}

void VehicleDamageLooks::lateUpdate() {
    const FilledImage* bar = health.get();
    const float left = bar ? bar->fillAmount() / whole_ : 1;
    // Lowest threshold first: 0.36 left of 0.8 is 0.45, so stage 2 by default.
    const int stage = left < panelsOffBelow ? 3 : left < smokeBelow ? 2 : left < dentsBelow ? 1 : 0;
    if (stage == stage_)
        return;
    stage_ = stage;
    if (GameObject* o = dents.get())
        o->setActive(stage >= 1);
    if (GameObject* o = smoke.get())
        o->setActive(stage >= 2);
    if (GameObject* o = panels.get())
        o->setActive(stage < 3);
}

} // namespace wp::content
