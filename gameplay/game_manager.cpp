// The level flow: panels, game clock, outcomes, success bookkeeping and leaving the level.
// Depends on the progress store, the host bridge and the level index.
#include "gameplay/game_manager.h"

#include "gameplay/level_manegs.h"
#include "gameplay/level_modes.h"
#include "gameplay/level_records.h"
#include "gameplay/replay/replay_recorder.h"
#include "gameplay/scene_refs.h"
#include "gameplay/time_controller.h"
#include "hostbridge/send_msg_android_util.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace wp {

// Drives the level as a chain of states, each pairing a clock setting with the panels that go with
// it. start freezes the clock behind the mission panel, OnMissionStart releases it, and pause and
// resume toggle it. An outcome freezes it again and raises outcomeShown_, which keeps a later
// OnFailed or OnSucess from running. A win is credited to the store before its panel opens, and
// the leaving methods restart the clock before they load a scene.
const ClassInfo GameManager::info{
    "GameManager",
    {WP_OP(showMissionDescription), WP_OP(OnMissionStart), WP_OP(OnPause), WP_OP(OnResume), WP_OP(OnTimesup),
     WP_OP(OnFailedAfter), WP_OP(OnFailed), WP_OP(OnSucessAfter), WP_OP(OnSucess), WP_OP(OnNext), WP_OP(OnRestart),
     WP_OP(OnMainMenu), WP_OP(ClearGamePlayUI), WP_OP(ShowGamePlayUI)},
    {WP_STATIC(instance), WP_FIELD(Sucesspanel), WP_FIELD(Failedpanel), WP_FIELD(Timeuppanel), WP_FIELD(Pausedpanel),
     WP_FIELD(Missionpanel), WP_FIELD(ImageFade), WP_FIELD(pausedbt), WP_FIELD(gameplay), WP_FIELD(gamecontrol),
     WP_FIELD(AsActionCam), WP_FIELD(AnimCamera), WP_FIELD(health), WP_FIELD(missionFailed), WP_FIELD(missionAccomp),
     WP_FIELD(misionjob), WP_FIELD(newBest)}};

PerEngine<Ref<GameManager>> GameManager::instance;

void GameManager::awake() { instance = this; }

// The scene search covers calls made before awake has set the instance.
GameManager* GameManager::find(const Engine& engine) {
    if (GameManager* live = instance.get())
        return live;
    return engine.findFirst<GameManager>(true);
}

void GameManager::start() {
    // May stay empty when the object has no TimeController; creditWin then pays and unlocks but
    // writes no record.
    timeController = gameObject().getComponent<TimeController>();
    showMissionDescription();
}

// [SECTION] Panels and the clock

void GameManager::setClock(bool running) { engine().time().timeScale = running ? 1.0f : 0.0f; }

void GameManager::play(const AudioClip& clip) { playOneShotOn(*this, clip); }

void GameManager::setGamePlayUI(bool shown) {
    setShown(pausedbt, shown, "GameManager.pausedbt");
    setShown(gameplay, shown, "GameManager.gameplay");
    setShown(gamecontrol, shown, "GameManager.gamecontrol");
}

void GameManager::ClearGamePlayUI() { setGamePlayUI(false); }
void GameManager::ShowGamePlayUI() { setGamePlayUI(true); }

void GameManager::showMissionDescription() {
    setClock(false);
    setShown(Missionpanel, true, "GameManager.Missionpanel");
    SendMsgAndroidUtil::Instance().ClickOpenUIBtn("MissionDescriptionPanel", true);
}

void GameManager::OnMissionStart() {
    // The recorder is optional, and it is told of the start before the clock runs.
    if (auto* recorder = gameObject().getComponent<ReplayRecorder>())
        recorder->driveStarted();
    play(btsound);
    setShown(Missionpanel, false, "GameManager.Missionpanel");
    setShown(AsActionCam, true, "GameManager.AsActionCam");
    ShowGamePlayUI();
    setClock(true);
    SendMsgAndroidUtil::Instance().ClickOpenUIBtn("MissionDescriptionPanel", false);
}

void GameManager::OnPause() {
    setClock(false);
    ClearGamePlayUI();
    setShown(Pausedpanel, true, "GameManager.Pausedpanel");
    play(btsound);
    SendMsgAndroidUtil::Instance().ClickOpenUIBtn("pausePanel", true);
}

void GameManager::OnResume() {
    play(btsound);
    setClock(true);
    ShowGamePlayUI();
    setShown(Pausedpanel, false, "GameManager.Pausedpanel");
    SendMsgAndroidUtil::Instance().ClickOpenUIBtn("pausePanel", false);
}

// [SECTION] Outcomes

void GameManager::OnTimesup() {
    // Raising the flag here turns an OnFailed or OnSucess that is still pending into a no-op.
    outcomeShown_ = true;
    setClock(false);
    ClearGamePlayUI();
    setShown(Timeuppanel, true, "GameManager.Timeuppanel");
    play(onfail);
    SendMsgAndroidUtil::Instance().ClickSelectBtn("GameFail");
}

// The delay counts game-clock seconds, so it stands still while the level is paused.
void GameManager::OnFailedAfter(float settime) { invoke("OnFailed", settime); }

void GameManager::OnFailed() {
    // A failure and a success can both be pending; whichever comes due first is shown and the
    // other stops here.
    if (outcomeShown_)
        return;
    outcomeShown_ = true;
    log::info("fail");
    setClock(false);
    ClearGamePlayUI();
    setShown(Failedpanel, true, "GameManager.Failedpanel");
    play(onfail);
    SendMsgAndroidUtil::Instance().ClickSelectBtn("GameFail");
}

void GameManager::OnSucessAfter(float settime) { invoke("OnSucess", settime); }

void GameManager::OnSucess() {
    if (outcomeShown_)
        return;
    outcomeShown_ = true;
    log::info("sucess");
    // Credited before the panel opens, because the result decides whether newBest is shown on it.
    const bool improved = creditWin(LevelManegs::Levelindex);
    setClock(false);
    ClearGamePlayUI();
    setShown(Sucesspanel, true, "GameManager.Sucesspanel");
    // Set both ways, so a win that brings no better time also hides the mark.
    if (newBest)
        newBest->setActive(improved);
    play(onsucess);
    SendMsgAndroidUtil::Instance().ClickSelectBtn("GameWin");
}

bool GameManager::creditWin(int levelIndex) {
    Store& store = wp::engine().store();
    const Store::Group together(store); // coins, unlock and record land together or not at all
    // Saturates instead of wrapping round to a negative balance.
    const std::int64_t coins = std::int64_t{store.getInt("TotalEarning")} + 100;
    // The sum is made in 64 bits and capped before narrowing: a balance of 2147483600 plus 100 is
    // stored as 2147483647.
    store.setInt("TotalEarning",
                 static_cast<std::int32_t>(std::min<std::int64_t>(coins, std::numeric_limits<std::int32_t>::max())));

    // The coins are written before this look-up, so a win on a level that belongs to no mode still
    // pays.
    const LevelMode* mode = levelModes().modeOfLevel(levelIndex);
    if (!mode)
        return false; // no mode: no unlock and no record
    // Only winning the newest unlocked level of the mode opens the next one.
    const int n = levelIndex - mode->firstLevelIndex + 1;
    // With a mode starting at index 10, winning index 12 gives n = 3: a counter of 3 becomes 4,
    // while a counter of 5 stays, so replaying old levels unlocks nothing. Winning the last of ten
    // levels leaves the counter at 11.
    if (store.getInt(mode->counterKey) == n)
        store.setInt(mode->counterKey, n + 1);
    if (!timeController)
        return false;
    const float limit = timeController->timeLimit;
    // timeToCompleteLevel is what remains of the countdown: a limit of 120 with 75 left records 45
    // seconds used.
    return recordLevelWin(store, levelIndex, limit - timeController->timeToCompleteLevel, limit);
}

// [SECTION] Leaving the level

void GameManager::OnNext() {
    play(btsound);
    // The time scale belongs to the engine, so a clock left frozen by a panel would carry over
    // into the loaded scene.
    setClock(true);
    const int levels = levelModes().levelCount();
    // With 30 levels, index 28 goes to 29 and 29 wraps to 0. An empty mode table also gives 0.
    LevelManegs::Levelindex = LevelManegs::Levelindex >= levels - 1 ? 0 : LevelManegs::Levelindex + 1;
    // The same scene is loaded again; Levelindex outlives it and is what makes the next level
    // different.
    engine().loadScene(gameObject().scene()->name());
    SendMsgAndroidUtil::Instance().ClickSelectBtn("OnNextBtn");
}

void GameManager::OnRestart() {
    play(btsound);
    setClock(true);
    // Levelindex is left alone, so the same level comes back.
    engine().loadScene(gameObject().scene()->buildIndex());
    SendMsgAndroidUtil::Instance().ClickSelectBtn("OnRestartBtn");
}

void GameManager::OnMainMenu() {
    setClock(true);
    play(btsound);
    engine().loadScene(0);
    SendMsgAndroidUtil::Instance().ClickSelectBtn("OnMainMenuBtn");
}

// [SECTION] Intro sequence

Routine GameManager::startAnimation() {
    if (GameObject* camera = require(AnimCamera, "GameManager.AnimCamera")) {
        camera->setActive(true);
        static constexpr const char* triggers[] = {"Anim1", "Anim2", "Anim3", "Anim4", "Anim4"};
        const int index = LevelManegs::Levelindex;
        // Indices 3 and 4 share "Anim4". For any other index outside the table the camera is shown
        // without a trigger, and the bounds check keeps the array access in range.
        if (index >= 0 && index <= 4) {
            if (Animator* animator = camera->getComponent<Animator>())
                animator->setTrigger(triggers[index]);
            else
                log::error("GameManager.AnimCamera has no Animator");
        }
    }
    co_await WaitSeconds{4.5f};
    // Looked up only after the wait, so the reference is checked as it stands now, not as it was
    // 4.5 s earlier.
    if (GameObject* fade = require(ImageFade, "GameManager.ImageFade")) {
        if (Animator* animator = fade->getComponent<Animator>())
            animator->setTrigger("fade");
        else
            log::error("GameManager.ImageFade has no Animator");
    }
    setShown(AnimCamera, false, "GameManager.AnimCamera");
    // The mission panel freezes the clock, so it is delayed to let the fade play first.
    invoke("showMissionDescription", 1.0f);
}

} // namespace wp
