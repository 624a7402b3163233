#pragma once

namespace QuendraGame {

// The managers' start, in the start-up order: the attribution relay (which starts the ad layer),
// the tween capacity, then Init of ABTestManager, GameGuideManager, GameManager, StatisticManager,
// SaveManager, UndoManager, RateController, CalendarChallengeManager, EventActivityManager,
// CardMapManager and the scene's UIManager. The main-scene entry runs it; so do tests, benchmarks and
// the script driver when they start a game without the loading screen.
void InitGameManagers();

}  // namespace QuendraGame
