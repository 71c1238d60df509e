// The marker of the kit's on-screen controls: the live ones, newest last.
#include "platform/engine.h"
#include "platform/vehicle.h"

#include <algorithm>
#include <vector>

namespace wp {
namespace {

// Enabling adds a marker to one process-wide list and disabling takes it out; live() searches that
// list on behalf of the current engine.
std::vector<OnScreenControls*>& liveControls() {
    static std::vector<OnScreenControls*> controls;
    return controls;
}

} // namespace

const ClassInfo OnScreenControls::info{"OnScreenControls", {}, {}};

void OnScreenControls::onEnable() { liveControls().push_back(this); }

void OnScreenControls::onDisable() { std::erase(liveControls(), this); }

OnScreenControls* OnScreenControls::live() {
    if (!Engine::exists())
        return nullptr;
    const Engine& current = Engine::current();
    auto& live = liveControls();
    // Searching from the back finds the most recently enabled marker first; markers of another
    // engine are passed over.
    const auto it =
        std::find_if(live.rbegin(), live.rend(), [&](OnScreenControls* c) { return &c->engine() == &current; });
    return it == live.rend() ? nullptr : *it;
}

} // namespace wp
