// Local turns and the lookup of an indicator's parts.
// Misses are logged once, when the component starts.
#include "ambient/widget_parts.h"

#include "platform/log.h"
#include "platform/math.h"
#include "platform/ui.h"

#include <cmath>
#include <string>

namespace wp {

// Turns objects about their own axes and collects the parts that indicators drive. A spin is
// multiplied onto the right of the current rotation, which makes the axis local, and the product
// is scaled back to length 1 so that rounding does not build up; a zero quaternion skips the
// division.
void spinLocal(GameObject& object, Vec3 axis, float degrees) {
    Quat q = object.localRotation() * Quat::axisAngle(axis, degrees * degToRad);
    const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (norm > 0)
        q = {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
    object.setLocalRotation(q);
}

IndicatorParts findIndicatorParts(const Component& owner, bool needImage) {
    IndicatorParts parts;
    GameObject& object = owner.gameObject();
    const std::string who = std::string(owner.classInfo().name()) + " on " + object.name;
    if (RectTransform* rect = object.getComponent<RectTransform>())
        parts.rect = rect;
    else
        log::error(who + " has no RectTransform");
    // An image that exists is stored even when needImage is false; the flag decides just whether
    // its absence is logged.
    if (FilledImage* image = object.getComponent<FilledImage>())
        parts.image = image;
    else if (needImage)
        log::error(who + " has no FilledImage");
    return parts;
}

} // namespace wp
