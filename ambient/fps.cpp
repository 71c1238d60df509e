// The counter's refresh routine.
// The wait runs on the game clock, so a refresh after a frozen clock averages over all of it.
#include "ambient/fps.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace wp {

// Measures the frame rate and writes it to a label. awake keeps a single counter, start checks the
// label and launches FPS, and that routine loops with a wait between readings.
const ClassInfo Fps::info{"Fps", {}, {WP_STATIC(instance), WP_FIELD(text), WP_FIELD(frequency)}};

PerEngine<Ref<Fps>> Fps::instance;

void Fps::awake() {
    if (instance && instance.get() != this) {
        engine().destroy(gameObject());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}

void Fps::start() {
    // A duplicate turned away in awake must not start a second routine.
    if (instance.get() != this)
        return;
    if (!text || !text->getComponent<Label>()) {
        log::error("Fps.text is not set to a label");
        return;
    }
    startRoutine(FPS());
}

Routine Fps::FPS() {
    for (;;) {
        const std::uint64_t frames = engine().time().frameCount;
        const double since = engine().time().realtimeSinceStartup;
        co_await WaitSeconds{frequency};
        const double elapsed = engine().time().realtimeSinceStartup - since;
        // 120 frames over 2 real seconds give 60; if no real time passed, the rate is 0 instead of
        // a division by zero.
        const double rate = elapsed > 0 ? static_cast<double>(engine().time().frameCount - frames) / elapsed : 0;
        if (Label* label = text ? text->getComponent<Label>() : nullptr)
            label->text = "FPS = " + std::to_string(std::lround(rate));
    }
}

} // namespace wp
