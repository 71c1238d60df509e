// Damage to a health bar: single-precision subtraction, clamping by the image, and the
// threshold colours.
#include "gameplay/health_bar.h"

namespace wp {

float damageBar(FilledImage& bar, float damage, float yellowAt, float redAt) {
    bar.setFillAmount(bar.fillAmount() - damage);
    const float fill = bar.fillAmount();
    // Exact comparisons on purpose: a bar starting full never lands on these values.
    if (fill == yellowAt)
        bar.color = barYellow;
    if (fill == redAt)
        bar.color = barRed;
    return fill;
}

} // namespace wp
