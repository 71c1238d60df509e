// The bar step with its two labels.
// Driven by the game clock, so it stands still while the clock is frozen.
#include "ambient/loadingtext.h"

#include "platform/engine.h"

#include <string>

namespace wp {

const ClassInfo loadingtext::info{"loadingtext", {}, {WP_FIELD(speed), WP_FIELD(text), WP_FIELD(textNormal)}};

void loadingtext::start() {
    parts_ = findIndicatorParts(*this, true);
    if (FilledImage* image = parts_.image.get())
        image->setFillAmount(0);
}

void loadingtext::update() {
    FilledImage* image = parts_.image.get();
    if (!image)
        return;
    if (image->fillAmount() == 1.0f) {
        image->setFillAmount(0);
        if (Label* percent = text.get())
            percent->text = "0%";
        return;
    }
    image->setFillAmount(image->fillAmount() + engine().time().deltaTime * speed);
    const int p = static_cast<int>(image->fillAmount() * 100);
    if (Label* status = textNormal.get()) {
        if (p >= 1 && p <= 33)
            status->text = "Loading";
        else if (p >= 34 && p <= 67)
            status->text = "Loading...";
        else if (p >= 68)
            status->text = "Please wait...";
    }
    if (Label* percent = text.get())
        percent->text = std::to_string(p) + "%";
}

} // namespace wp
