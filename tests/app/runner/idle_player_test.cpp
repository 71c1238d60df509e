// An idle player never wins: started and then left alone, every level ends in failure or time-up
// (or is still running) after the whole countdown, because its enemies come for the parked car
// and hurt it, and never wreck themselves on it or drown. Levels in chunks, so they run side by side.
#include "tests/app/runner/autoplay_game.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

using test::AutoplayGame;

constexpr int levelsPerChunk = 5;

class IdlePlayer : public ::testing::TestWithParam<int> {};

TEST_P(IdlePlayer, NeverWinsALevel) {
    AutoplayGame game;
    for (int level = GetParam() * levelsPerChunk; level < (GetParam() + 1) * levelsPerChunk; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        game.open(level);
        GameManager& manager = game.manager();
        manager.OnMissionStart();
        const double startedAt = game.engine->time().time;
        // The countdown and a little more; a wrecked player ends it sooner.
        while (game.engine->time().time - startedAt < 305 && !AutoplayGame::shown(manager.Sucesspanel) &&
               !AutoplayGame::shown(manager.Failedpanel) && !AutoplayGame::shown(manager.Timeuppanel))
            game.frame();
        EXPECT_FALSE(AutoplayGame::shown(manager.Sucesspanel)) << "won after " << game.engine->time().time - startedAt
                                                               << " s with health " << manager.health->fillAmount();
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, IdlePlayer, ::testing::Range(0, 30 / levelsPerChunk),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "From" + std::to_string(info.param * levelsPerChunk);
                         });

} // namespace
} // namespace wp
