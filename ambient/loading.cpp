// The arc step: a turn on the game clock, then one opening or closing step per frame.
// The opening and closing count frames, so they run faster at higher frame rates.
#include "ambient/loading.h"

#include "platform/engine.h"

namespace wp {

const ClassInfo Loading::info{
    "Loading", {}, {WP_FIELD(rotateSpeed), WP_FIELD(openSpeed), WP_FIELD(closeSpeed), WP_FIELD(up)}};

void Loading::start() {
    parts_ = findIndicatorParts(*this, true);
    up = true;
}

void Loading::update() {
    if (parts_.rect)
        spinLocalZ(gameObject(), rotateSpeed * engine().time().deltaTime);
    FilledImage* image = parts_.image.get();
    if (!image)
        return;
    const float f = image->fillAmount();
    if (up && f < 0.3f)
        image->setFillAmount(f + openSpeed);
    else if (up)
        up = false;
    else if (f >= 0.02f)
        image->setFillAmount(f - closeSpeed);
    else
        up = true;
}

} // namespace wp
