// The objective line: the handler's mission, objective in play and enemies left, in words.
#include "gameplay/objective_line.h"

#include "gameplay/objectives_handler.h"

namespace wp {

// Polls the objectives handler and rebuilds the line in two stages. A new mission index refills
// steps_; a changed objective or enemy count remakes text_ from them. Without a handler or label
// the cached state is left as it was.
const ClassInfo ObjectiveLine::info{"ObjectiveLine", {}, {WP_FIELD(line)}};

void ObjectiveLine::update() {
    const ObjectivesHandler* handler = ObjectivesHandler::instance.get();
    Label* label = line.get();
    if (!handler || !label)
        return;
    if (handler->missionIndex() != mission_) {
        mission_ = handler->missionIndex();
        const Mission* mission = handler->mission();
        steps_ = mission ? objectiveSteps(*mission) : std::vector<ObjectiveStep>{};
        // The new mission may start with the same objective index and enemy count, so those alone
        // would not trigger a remake.
        made_ = false;
    }
    const int objective = handler->objectiveIndex();
    const int enemiesLeft = handler->enemiesLeft();
    if (!made_ || objective != objective_ || enemiesLeft != enemiesLeft_) {
        text_ = objectiveLine(steps_, objective, enemiesLeft);
        objective_ = objective;
        enemiesLeft_ = enemiesLeft;
        made_ = true;
    }
    if (label->text != text_)
        label->text = text_;
}

} // namespace wp
