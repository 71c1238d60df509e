// The objective line at the top of the level: what the objective in play asks, kept up to date
// from the objectives handler.
#pragma once

#include "gameplay/objective_texts.h"
#include "platform/component.h"
#include "platform/ui.h"

namespace wp {

class ObjectiveLine : public Component {
    WP_COMPONENT(ObjectiveLine)
public:
    Ref<Label> line;

    void update();

private:
    int mission_ = -1; // the mission `steps_` were read from
    std::vector<ObjectiveStep> steps_;
    // The line for the objective in play and the enemies left it was made for.
    std::string text_;
    int objective_ = -1;
    int enemiesLeft_ = -1;
    bool made_ = false;
};

} // namespace wp
