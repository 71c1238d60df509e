// The bar's fill step.
// Driven by the game clock, so it stands still while the clock is frozen.
#include "ambient/loadingbar.h"

#include "platform/engine.h"

namespace wp {

const ClassInfo loadingbar::info{"loadingbar", {}, {WP_FIELD(speed)}};
const ClassInfo loadingcolorful::info{"loadingcolorful", {}, {}, &loadingbar::info};

void loadingbar::start() {
    parts_ = findIndicatorParts(*this, true);
    if (FilledImage* image = parts_.image.get())
        image->setFillAmount(0);
}

void loadingbar::update() {
    FilledImage* image = parts_.image.get();
    if (!image)
        return;
    if (image->fillAmount() == 1.0f)
        image->setFillAmount(0);
    else
        image->setFillAmount(image->fillAmount() + engine().time().deltaTime * speed);
}

} // namespace wp
