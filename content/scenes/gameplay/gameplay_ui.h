// The level scene's canvas (1280 x 720 reference): the in-play display, the pause button, the
// driving controls, the five panels with their buttons bound to the GameManager by name, the
// banners, the shared parking bar and the fade image.
#pragma once

#include "gameplay/game_manager.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <string>

namespace wp::content {

struct GameplayUi {
    GameObject* canvas = nullptr;
    GameObject* missionPanel = nullptr;
    GameObject* pausePanel = nullptr;
    GameObject* successPanel = nullptr;
    GameObject* newBest = nullptr; // on the success panel, hidden until a win beats the best time
    GameObject* failedPanel = nullptr;
    GameObject* timeUpPanel = nullptr;
    GameObject* pauseButton = nullptr;
    GameObject* display = nullptr;  // countdown, enemy counter, health, level
    GameObject* controls = nullptr; // on-screen driving help
    GameObject* misionjob = nullptr;
    GameObject* missionFailed = nullptr;
    GameObject* missionAccomp = nullptr;
    GameObject* fade = nullptr;
    Label* countdown = nullptr;
    Label* levelLabel = nullptr;
    Label* enemyCounter = nullptr;
    Label* missionText = nullptr;
    Label* briefing = nullptr;      // the mission panel's list of objectives
    Label* objectiveLine = nullptr; // the objective in play, at the top of the display
    FilledImage* health = nullptr;
    GameObject* parkingFrame = nullptr;
    FilledImage* parkingFill = nullptr;
};

// Everything but the panels starts hidden as the manager expects. `levelTitle` heads the mission
// panel and the display; `briefing` lists the level's objectives under the mission text.
GameplayUi buildGameplayUi(Scene& scene, GameManager& manager, const std::string& levelTitle,
                           const std::string& briefing);

} // namespace wp::content
