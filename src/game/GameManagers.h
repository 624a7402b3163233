#pragma once

namespace QuendraGame {

// Runs Init of the managers the running game talks to, in the start-up order:
// ABTestManager, GameGuideManager, GameManager, StatisticManager, SaveManager, UndoManager,
// RateController, CalendarChallengeManager, EventActivityManager, CardMapManager.
void InitGameManagers();

}  // namespace QuendraGame
