// The level countdown: a time limit from a fixed table indexed by the level scene's build
// index, counted down on the game clock, shown as minutes:seconds, time-up reported once.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/per_engine.h"
#include "platform/ui.h"

#include <array>
#include <string>

namespace wp {

// Sits on the GameManager's object. Counts only while the game clock runs.
class TimeController : public Component {
    WP_COMPONENT(TimeController)
public:
    Ref<Label> timeTM; // shows the countdown, "0" + minutes + ":" + two-digit seconds
    Ref<Label> levelnum;

private:
    // Seconds by build index of the active scene.
    static constexpr std::array<int, 13> timeToCompleteLevels{1000, 1000, 600, 300, 400, 300, 300,
                                                              300,  300,  300, 200, 200, 20};

public:
    // The label's ceiling: 99 hours less a second, "05999:59".
    static constexpr float longestShownSeconds = 359999.0f;
    float timeToCompleteLevel = 0;       // remaining seconds; set from the table when the scene starts
    float timeLimit = 0;                 // the whole countdown, as set when the scene started
    static PerEngine<bool> isTimeOver;   // the time-up has been reported
    static PerEngine<bool> isGamePaused; // holds the countdown while set; nothing in the game sets it
    Ref<GameObject> GameControls;

    // Loops the object's sound source, takes the limit for the active scene's build index and
    // clears both flags.
    void start() override;
    // The countdown step.
    void update();

private:
    // What the label was last given, rebuilt only when the minutes or seconds change (or
    // something else wrote the label).
    int shownMinutes_ = -1;
    int shownSeconds_ = -1;
    std::string shown_;
};

} // namespace wp
