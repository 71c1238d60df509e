// The frame-rate counter: "FPS = " and the frames per second, refreshed once a second of game
// clock. One counter lives for the whole process.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/per_engine.h"
#include "platform/routine.h"

namespace wp {

class Fps : public Component {
    WP_COMPONENT(Fps)
public:
    static PerEngine<Ref<Fps>> instance;
    Ref<GameObject> text; // the object with the label that shows the rate

    // The first counter becomes `instance` and survives scene loads; a later one destroys its
    // object at once.
    void awake() override;
    // Starts the routine FPS (the counter that is `instance` only).
    void start() override;

private:
    // Every `frequency` seconds of game clock: frames counted over the real time that passed.
    Routine FPS();

    float frequency = 1;
};

} // namespace wp
