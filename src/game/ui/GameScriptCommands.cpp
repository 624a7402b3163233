#include "GameScriptCommands.h"

#include <string>
#include <vector>

#include "events/CalendarChallengeManager.h"
#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GMCommand.h"
#include "frame/ui/UIScriptCommands.h"
#include "frame/ui/UIManager.h"
#include "game/GameManagers.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "game/ui/CoreGameView.h"
#include "game/ui/GameUiTypes.h"
#include "platform/engine/DevConsole.h"
#include "platform/engine/ScriptCommands.h"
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

// Moves a `turn` plays at most, and how long it waits for the board to take the next one.
constexpr long long kMaxTurns = 100000;
constexpr int kSettleFrames = 5 * 60;

// The board takes a move: a game in play, its screen open with nothing over it, no touch lock.
bool BoardTakesMove() {
    GameManager* gm = GameManager::Instance();
    UIManager* mgr = UIManager::Find();
    auto* view = mgr ? mgr->GetUI<CoreGameView>() : nullptr;
    return view && gm->IsPlaying() && mgr->GetOpenedUIs() <= 1 && mgr->LockTouchCount() == 0;
}

// The board takes a move, the last pair is cleared (it clears a moment after its second tap) and its score
// has landed, so what a script checks next is settled.
bool Settled() {
    GameManager* gm = GameManager::Instance();
    return BoardTakesMove() && !gm->SelectedGrid() && gm->PendingGainCount() == 0;
}

// One move of a simple player: the first pair on the board (selected the way taps select, the earlier
// cell first), else an addition. Nothing when the board does not take a move.
void PlayMove() {
    if (!BoardTakesMove()) return;
    GameManager* gm = GameManager::Instance();
    const auto pairs = gm->FindClearableGrids();
    if (!pairs.empty()) {
        gm->SelectGrid(pairs.front().grid2);
        gm->SelectGrid(pairs.front().grid1);
    } else if (gm->LeftAddTimes() > 0) {
        UIManager::Find()->GetUI<CoreGameView>()->OnAddRowsClick();
    }
}

// Steps frames until the board takes a move again with its score landed (animations and stage changes
// done), at most the bound; whether it does.
bool Settle(engine::ScriptContext& script) {
    for (int i = 0; i < kSettleFrames && !Settled() && !script.QuitRequested(); ++i) script.StepFrame();
    return Settled();
}

bool Turn(engine::ScriptContext& script, const std::vector<std::string>& args, std::string& error) {
    if (args.empty()) {
        // One move and no frames: the caller waits as it likes.
        PlayMove();
        return true;
    }
    if (args[0] == "until") {
        if (args.size() == 1 || args.size() == 3) return Fail(error, "turn until: expected PATH [FIELD VALUE]");
        std::string what = args[1];
        for (std::size_t i = 2; i < args.size(); ++i) what += " " + args[i];
        std::string value;
        for (std::size_t i = 3; i < args.size(); ++i) value += (i > 3 ? " " : "") + args[i];
        std::string found;
        auto reached = [&] {
            if (args.size() == 2) return script.FindObject(args[1], true) != nullptr;
            return script.FieldShows(args[1], args[2], value, found);
        };
        for (long long n = 0; n <= kMaxTurns && !script.QuitRequested(); ++n) {
            if (reached()) return true;
            if (!Settle(script)) {
                if (reached()) return true;
                return Fail(error, "turn until " + what + ": the board took no more moves after " + std::to_string(n) +
                                       (found.empty() ? " and it is not active" : "; found " + found));
            }
            PlayMove();
            script.StepFrame();
        }
        if (script.QuitRequested()) return true;
        return Fail(error, "turn until " + what + ": not reached after " + std::to_string(kMaxTurns) + " moves");
    }
    long long count = 0;
    if (args.size() != 1 || !engine::ParseScriptCount(args[0], kMaxTurns, count))
        return Fail(error, "turn: expected a number of moves from 0 to " + std::to_string(kMaxTurns) +
                               " or 'until PATH', not '" + args[0] + "'");
    // Moves the board does not take are skipped, as a player's taps would be: the game may be over.
    for (long long n = 0; n < count && !script.QuitRequested(); ++n) {
        if (!Settle(script)) break;
        PlayMove();
        script.StepFrame();
    }
    Settle(script);
    return true;
}

}  // namespace

void EnsureGameManagers() {
    if (EventManager::Register<GameEvents::DiagonalGameStart>().HandlerCount() > 0) return;
    QuendraGame::InitGameManagers();
}

void RegisterGameScriptCommands() {
    using Args = std::vector<std::string>;
    engine::ScriptCommands::Add("game", [](const Args& args, std::string& error) {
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
    engine::ScriptCommands::Add("turn", engine::ScriptCommands::Stepping(Turn));
    engine::ScriptCommands::Add("stagewin", [](const Args& args, std::string& error) {
        GMCommand::RegisterCommands();
        return engine::DevConsole::Run(GMCommand::FORCE_STAGE_WIN, args, error);
    });
}

}  // namespace Quendra::UI
