// Component services: enabling, delayed calls and routines through the engine.
#include "platform/component.h"

#include "platform/game_object.h"

namespace wp {

Component::~Component() = default;

Engine& Component::engine() const { return object_->engine(); }

// Setting the same value again does nothing. A real change takes effect at once: refresh calls
// onEnable or onDisable before this returns, provided the object itself is active.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    engine().refresh(*this);
}

// The name is not checked here; an unknown one is logged when the call falls due.
void Component::invoke(std::string_view operation, float seconds) {
    engine().scheduleInvoke(*this, operation, seconds);
}
void Component::cancelInvokes() { engine().cancelInvokes(*this); }
RoutineId Component::startRoutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { engine().stopRoutine(id); }

} // namespace wp
