// The tip toast: one line of large text over everything on screen for a number of seconds, on an
// overlay canvas the component builds for itself and keeps across scene changes.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/per_engine.h"
#include "platform/ui.h"

#include <string>

namespace wp {

// Comes into being through Intance(); no scene carries it.
class TipMessage : public Component {
    WP_COMPONENT(TipMessage)
public:
    static PerEngine<Ref<TipMessage>> intance;

    Ref<GameObject> canvas; // "TipCanvas", an overlay scaled to the screen size at creation
    Ref<Label> tip;         // on its child "tip", hidden while no toast shows
    RoutineId co = 0;       // the pending hide routine; 0 when none was started

    // The singleton, created with its object "TipMessage" (kept across scene changes) when
    // missing or destroyed.
    static TipMessage& Intance();

    // Builds the canvas and the hidden text.
    void awake() override;

    // Shows `tipMessage` for `hideCD` seconds of game clock. Dropped while a toast shows: the
    // visible one keeps its text and its timer.
    void Tip(const std::string& tipMessage, float hideCD);

private:
    Routine hideAfter(float seconds);
};

} // namespace wp
