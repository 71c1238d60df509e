// The objective line: the handler's mission, objective in play and enemies left, in words.
#include "gameplay/objective_line.h"

#include "gameplay/objectives_handler.h"

namespace wp {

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
    }
    std::string text = objectiveLine(steps_, handler->objectiveIndex(), handler->enemiesLeft());
    if (label->text != text)
        label->text = std::move(text);
}

} // namespace wp
