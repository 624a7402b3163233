/*
 * Registers the window types of the calendar and its pop-ups, then adds a script command that wins
 * a running challenge by raising its score through the game's own score call.
 */
#include "CalendarUiTypes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "events/CalendarChallengeManager.h"
#include "events/CalendarChallengeView.h"
#include "events/CalendarPopups.h"
#include "game/GameManager.h"
#include "platform/engine/ScriptCommands.h"

namespace Quendra::UI {

void RegisterCalendarUiTypes() {
    CalendarChallengeView::RegisterType();
    CalendarConfirmView::RegisterType();
    CalendarGameWinView::RegisterType();
    CalendarGameLoseView::RegisterType();
    CalendarTrophyGetView::RegisterType();
    engine::ScriptCommands::Add("challengewin", [](const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "challengewin: takes no arguments";
            return false;
        }
        auto* game = QuendraGame::GameManager::Instance();
        const auto* record = QuendraGame::CalendarChallengeManager::Instance()->GetSelectDateCalendarChallengeStruct();
        // The record is tested here because its target is read below. With a target of 500 and a
        // score of 420 the command adds 80; with a score of 600 the difference is cut to 0, and
        // the command still reports success.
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
