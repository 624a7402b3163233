#include "CalendarUiTypes.h"

#include <string>
#include <vector>

#include "events/CalendarChallengeManager.h"
#include "events/CalendarChallengeView.h"
#include "events/CalendarPopups.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "game/GameManager.h"
#include "game/GameManagers.h"
#include "platform/backend/headless/ScriptRunner.h"

namespace Quendra::UI {

void RegisterCalendarUiTypes() {
    CalendarChallengeView::RegisterType();
    CalendarConfirmView::RegisterType();
    CalendarGameWinView::RegisterType();
    CalendarGameLoseView::RegisterType();
    CalendarTrophyGetView::RegisterType();
    backend::ScriptRunner::AddCommand("lobby", [](const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "lobby: takes no arguments";
            return false;
        }
        // The managers in the start-up order, unless the game session already listens for a start.
        if (EventManager::Register<GameEvents::DiagonalGameStart>().HandlerCount() == 0) QuendraGame::InitGameManagers();
        return true;
    });
    backend::ScriptRunner::AddCommand("challengewin", [](const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "challengewin: takes no arguments";
            return false;
        }
        auto* game = QuendraGame::GameManager::Instance();
        const auto* record = QuendraGame::CalendarChallengeManager::Instance()->GetSelectDateCalendarChallengeStruct();
        if (game->GameType() != QuendraGame::GameType::Challenge || !record || !game->IsPlaying()) {
            error = "challengewin: no challenge game is being played";
            return false;
        }
        // The score the date still needs, as a clear would add it.
        game->AddScore(std::max(0, record->targetScore - game->Score()), QuendraGame::AddScorePos::Normal);
        return true;
    });
}

}  // namespace Quendra::UI
