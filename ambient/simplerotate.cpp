// The step count and the absolute orientation it gives.
// Only whole steps show: the image jumps, it never turns smoothly.
#include "ambient/simplerotate.h"

#include "platform/engine.h"

#include <cmath>

namespace wp {

const ClassInfo simplerotate::info{"simplerotate", {}, {WP_FIELD(rotateSpeed), WP_FIELD(currentvalue)}};

void simplerotate::start() { parts_ = findIndicatorParts(*this, false); }

void simplerotate::update() {
    currentvalue += engine().time().deltaTime * rotateSpeed;
    if (!parts_.rect)
        return;
    // Whole turns are dropped first, so the angle stays exact however long it runs.
    const float steps = std::fmod(std::trunc(currentvalue), 5.0f);
    gameObject().setLocalEulerAngles({0, 0, steps * -72.0f});
}

} // namespace wp
