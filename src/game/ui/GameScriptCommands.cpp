#include "GameScriptCommands.h"

#include <string>
#include <vector>

#include "events/CalendarChallengeManager.h"
#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/ui/UIScriptCommands.h"
#include "frame/ui/UIManager.h"
#include "game/GameManagers.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "game/ui/CoreGameView.h"
#include "game/ui/GameUiTypes.h"
#include "platform/backend/headless/ScriptRunner.h"
#include "services/ABTestManager.h"

namespace Quendra::UI {

namespace {

constexpr const char* HOME_PAGE = "Quendra.UI.HomePageUI";

using QuendraGame::GameManager;
using QuendraGame::GameState;
using QuendraGame::GameType;

bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
}

// The managers the running game talks to, in the start-up order, unless the game session already
// listens for its start (the start-up chain, or a test, has initialised them).
void EnsureGameManagers() {
    if (EventManager::Register<GameEvents::DiagonalGameStart>().HandlerCount() > 0) return;
    QuendraGame::InitGameManagers();
}

}  // namespace

void RegisterGameScriptCommands() {
    using Args = std::vector<std::string>;
    backend::ScriptRunner::AddCommand("game", [](const Args& args, std::string& error) {
        if (args.size() != 1) return Fail(error, "game: expected normal, challenge or event");
        GameType type;
        if (args[0] == "normal") type = GameType::Normal;
        else if (args[0] == "challenge") type = GameType::Challenge;
        else if (args[0] == "event") type = GameType::Event;
        else return Fail(error, "game: unknown game type '" + args[0] + "'");
        if (!FinishLoading(error)) return Fail(error, "game: " + error);
        UIManager* mgr = UIManager::Find();
        if (!mgr || !mgr->IsInit()) return Fail(error, "game: no window manager in the scene");
        RegisterGameUiTypes();
        EnsureGameManagers();
        // As the home page's new-game button does.
        mgr->CloseUIWindow(std::string(HOME_PAGE), false);
        EventManager::Send(GameEvents::DiagonalGameStart(static_cast<int>(type)));
        return true;
    });
    backend::ScriptRunner::AddCommand("turn", [](const Args& args, std::string& error) {
        if (!args.empty()) return Fail(error, "turn: takes no arguments");
        GameManager* gm = GameManager::Instance();
        UIManager* mgr = UIManager::Find();
        auto* view = mgr ? mgr->GetUI<CoreGameView>() : nullptr;
        // Only while the board is in play and nothing covers it; otherwise the move is skipped.
        if (!view || !gm->IsPlaying() || mgr->GetOpenedUIs() > 1 || mgr->LockTouchCount() > 0)
            return true;
        const auto pairs = gm->FindClearableGrids();
        if (!pairs.empty()) {
            // Selected the way taps select: the earlier cell first.
            gm->SelectGrid(pairs.front().grid2);
            gm->SelectGrid(pairs.front().grid1);
        } else if (gm->LeftAddTimes() > 0) {
            view->OnAddRowsClick();
        }
        return true;
    });
    backend::ScriptRunner::AddCommand("stagewin", [](const Args& args, std::string& error) {
        if (!args.empty()) return Fail(error, "stagewin: takes no arguments");
        GameManager::Instance()->ForceGameWin();
        return true;
    });
}

}  // namespace Quendra::UI
