// The spinner step.
// Driven by the game clock, so it stands still while the clock is frozen.
#include "ambient/simple_loading.h"

#include "platform/engine.h"

namespace wp {

const ClassInfo SimpleLoading::info{"SimpleLoading", {}, {WP_FIELD(rotateSpeed)}};

void SimpleLoading::start() { parts_ = findIndicatorParts(*this, false); }

void SimpleLoading::update() {
    if (parts_.rect)
        spinLocalZ(gameObject(), -(rotateSpeed * engine().time().deltaTime));
}

} // namespace wp
