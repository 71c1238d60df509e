// The parking bay's trigger callbacks and its completion.
// Depends on the physics colliders and the objectives handler.
#include "gameplay/parks_detector.h"

#include "gameplay/objectives_handler.h"
#include "gameplay/scene_refs.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace wp {
namespace {

// Measures how long the vehicle stays in the bay and completes the objective when the bar is full.
// Entering shows an empty bar, each stay callback adds one step, and leaving empties and hides it.
// The bar's own fill amount is the only progress kept, so there is no second value to hold in step
// with it. A full bar ends in parked, which reports to the objectives handler and switches the bay
// off.
constexpr float fillPerStep = 0.002f;

// The match is by object name, so the vehicle's collider has to keep exactly this name for the bay
// to react.
bool isVehicle(const Collider& other) { return other.gameObject().name == "parkcollider"; }

} // namespace

const ClassInfo ParksDetector::info{
    "ParksDetector", {}, {WP_FIELD(Background), WP_FIELD(Foreground), WP_FIELD(audioSource), WP_FIELD(loopcheck)}};

void ParksDetector::start() {
    loopcheck = true;
    if (!Foreground)
        log::error("ParksDetector.Foreground is not set on " + gameObject().name + "; the bay cannot fill");
}

void ParksDetector::showBar(bool shown) {
    if (FilledImage* bar = Foreground.get())
        bar->gameObject().setActive(shown);
    setShown(Background, shown, "ParksDetector.Background");
}

void ParksDetector::onTriggerEnter(Collider& other) {
    if (!isVehicle(other))
        return;
    log::info("Parked" + other.gameObject().name);
    showBar(true);
    if (FilledImage* bar = Foreground.get())
        bar->setFillAmount(0);
}

void ParksDetector::onTriggerStay(Collider& other) {
    FilledImage* bar = Foreground.get();
    if (!isVehicle(other) || !bar)
        return;
    bar->setFillAmount(bar->fillAmount() + fillPerStep);
    if (bar->fillAmount() >= 1)
        parked();
}

void ParksDetector::onTriggerExit(Collider& other) {
    if (!isVehicle(other))
        return;
    if (FilledImage* bar = Foreground.get())
        bar->setFillAmount(0);
    showBar(false);
}

void ParksDetector::parked() {
    showBar(false);
    if (AudioSource* source = audioSource.get())
        source->playOneShot(carParkedAudio, 0.9f);
    else
        log::error("ParksDetector.audioSource is not set on " + gameObject().name);
    if (loopcheck) {
        if (ObjectivesHandler* handler = ObjectivesHandler::instance.get())
            handler->Progressed();
        else
            log::error("ParksDetector: parked, but there is no ObjectivesHandler");
    }
    // This does not depend on DeActivateAfterCompletion, so the bay also disappears after the last
    // objective, which Progressed does not clear.
    gameObject().setActive(false);
}

} // namespace wp
