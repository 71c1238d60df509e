// The per-frame turns.
// dt is the frame's game-clock time, so nothing turns while the clock is frozen.
#include "ambient/frame_rotators.h"

#include "platform/engine.h"

namespace wp {

const ClassInfo RotateCutter::info{"RotateCutter", {}, {WP_FIELD(speed)}};
const ClassInfo RotatePropeller::info{"RotatePropeller", {}, {WP_FIELD(speed)}};
const ClassInfo rotatetotate::info{"rotatetotate", {}, {WP_FIELD(rotateSpeed)}};

void RotateCutter::update() {
    spinLocal(gameObject(), {0, 1, 0}, engine().time().deltaTime * static_cast<float>(speed));
}

void RotatePropeller::update() {
    spinLocal(gameObject(), {0, 0, 1}, engine().time().deltaTime * static_cast<float>(speed));
}

void rotatetotate::start() { parts_ = findIndicatorParts(*this, false); }

void rotatetotate::update() {
    if (parts_.rect)
        spinLocalZ(gameObject(), rotateSpeed * engine().time().deltaTime);
}

} // namespace wp
