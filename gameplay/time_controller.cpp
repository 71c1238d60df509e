// The countdown step and the label text.
// Depends on the GameManager for the time-up.
#include "gameplay/time_controller.h"

#include "gameplay/game_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace wp {

// Counts the level's remaining seconds down by each frame's game time, mirrors them on a label and
// tells the GameManager once when they fall below zero. start() has to run first: it picks the
// limit and clears the two flags, which are shared per engine rather than held by the component.
// update() works out the minutes and seconds before it subtracts, so the label shows the time as
// it stood when the frame began.
const ClassInfo TimeController::info{"TimeController",
                                     {},
                                     {WP_FIELD(timeTM), WP_FIELD(levelnum), WP_FIELD(timeToCompleteLevel),
                                      WP_FIELD(timeLimit), WP_STATIC(isTimeOver), WP_STATIC(isGamePaused),
                                      WP_FIELD(GameControls)}};

PerEngine<bool> TimeController::isTimeOver{false};
PerEngine<bool> TimeController::isGamePaused{false};

void TimeController::start() {
    if (AudioSource* source = gameObject().getComponent<AudioSource>())
        source->loop = true;
    else
        log::error("TimeController: no AudioSource on " + gameObject().name);

    int index = engine().activeSceneBuildIndex();
    // The table has 13 entries, so last is 12. A negative index takes entry 0 (1000 s) and one
    // past the end, such as 15, takes entry 12 (20 s); the level still gets a countdown.
    const int last = static_cast<int>(timeToCompleteLevels.size()) - 1;
    if (index < 0 || index > last) {
        const int used = index < 0 ? 0 : last;
        log::error("TimeController: no time limit for build index " + std::to_string(index) +
                   "; using the one of build index " + std::to_string(used));
        index = used;
    }
    timeToCompleteLevel = static_cast<float>(timeToCompleteLevels[static_cast<std::size_t>(index)]);
    timeLimit = timeToCompleteLevel;
    isTimeOver = false;
    isGamePaused = false;
    if (!timeTM)
        log::error("TimeController.timeTM is not set");
}

void TimeController::update() {
    float t = timeToCompleteLevel;
    // The label shows the time left clamped to 0..longestShownSeconds, so any value set (huge,
    // negative, not a number) converts within range.
    const float shown = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, longestShownSeconds);
    // For 125.7 s this gives 5 seconds and, on the next line, 2 minutes: "02:05". The leading zero
    // is fixed, so 1000 s reads "016:40".
    const int seconds = static_cast<int>(shown) % 60;
    const int minutes = static_cast<int>(shown / 60.0f);

    // Exactly 0 still counts down once more, and only a value below 0 is time-up. After that the
    // subtraction stops. A pause holds the subtraction alone, not the check below.
    if (t >= 0 && !isGamePaused) {
        t -= engine().time().deltaTime;
        timeToCompleteLevel = t;
    }
    if (t < 0 && !isTimeOver) {
        if (GameManager* manager = GameManager::instance.get())
            manager->OnTimesup();
        else
            log::error("TimeController: time is up but there is no GameManager");
        // Set with or without a GameManager, so a missing one is logged once and not on every
        // frame.
        isTimeOver = true;
    }
    Label* label = timeTM.get();
    if (!label)
        return;
    // Both stored values start at -1, which the clamped time can never produce, so the first
    // update with a label builds the text.
    if (minutes != shownMinutes_ || seconds != shownSeconds_) {
        shown_ = "0" + std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") + std::to_string(seconds);
        shownMinutes_ = minutes;
        shownSeconds_ = seconds;
    }
    if (label->text != shown_)
        label->text = shown_;
}

} // namespace wp
