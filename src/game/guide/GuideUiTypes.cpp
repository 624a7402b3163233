/*
 * Makes the tutorial known to the template reader and drivable from scripts. Types are registered
 * at load time and again by the guide command, which also sees that a manager is listening before
 * it sends the start event. The guidetap command queues real pointer input, so a scripted tap
 * takes the same path as a finger.
 */
#include "GuideUiTypes.h"

#include <string>
#include <vector>

#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIScriptCommands.h"
#include "game/GameManagers.h"
#include "game/guide/GameGuide.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GuideGameWin.h"
#include "game/guide/GuideNumGrid.h"
#include "game/guide/GuideNumGridRow.h"
#include "platform/backend/headless/CanvasSpace.h"
#include "platform/backend/headless/ScriptRunner.h"
#include "platform/engine/Engine.h"

namespace Quendra::UI {

namespace {

// Also at load time, so templates read before any explicit call still find the types.
struct Registrar {
    Registrar() { RegisterGuideTypes(); }
} gRegistrar;

// Takes the message by value, so one built from error itself, such as "guide: " + error, is
// complete before error is overwritten.
bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
}

bool ReadIndex(const std::string& word, std::int32_t& out) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(word, &used);
        // stoi stops at the first character it cannot use: "3x" reads 3 but uses one character of
        // two, so it is rejected. "-1" fails the sign test, and "x" or an oversized number throws.
        if (used != word.size() || v < 0) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The managers in the start-up order, unless the start-up chain (or a test) has already made them listen.
void EnsureGuideManager() {
    if (EventManager::Register<GameEvents::GuideGameStart>().HandlerCount() > 0) return;
    // No listener for the other game's start event either means no manager is up, so all are
    // started; otherwise only the tutorial's is missing.
    if (EventManager::Register<GameEvents::DiagonalGameStart>().HandlerCount() == 0)
        QuendraGame::InitGameManagers();
    else
        QuendraGame::GameGuideManager::Instance()->Init();
}

}  // namespace

void RegisterGuideTypes() {
    QuendraGame::GuideNumGrid::RegisterType();
    QuendraGame::GuideNumGridRow::RegisterType();
    GameGuide::RegisterType();
    GuideGameWin::RegisterType();
}

void RegisterGuideScriptCommands() {
    using Args = std::vector<std::string>;
    backend::ScriptRunner::AddCommand("guide", [](const Args& args, std::string& error) {
        if (!args.empty()) return Fail(error, "guide: takes no arguments");
        if (!FinishLoading(error)) return Fail(error, "guide: " + error);
        UIManager* mgr = UIManager::Find();
        if (!mgr || !mgr->IsInit()) return Fail(error, "guide: no window manager in the scene");
        RegisterGuideTypes();
        // Has to precede the event, which would start nothing without a listener.
        EnsureGuideManager();
        EventManager::Send(GameEvents::GuideGameStart{});
        return true;
    });
    backend::ScriptRunner::AddCommand("guidetap", [](const Args& args, std::string& error) {
        std::int32_t row = 0, column = 0;
        if (args.size() != 2 || !ReadIndex(args[0], row) || !ReadIndex(args[1], column))
            return Fail(error, "guidetap: expected a row and a column, from 0");
        QuendraGame::GuideNumGrid* cell = QuendraGame::GameGuideManager::Instance()->GetGrid(row, column);
        if (!cell || !cell->gridBg || !cell->gridBg->gameObject()->activeInHierarchy())
            return Fail(error, "guidetap: the tutorial board has no cell at " + args[0] + " " + args[1]);
        const engine::Vector2 at = backend::TapPointOf(cell->gridBg->gameObject());
        auto& input = engine::Engine::Current().input();
        input.QueuePointer({engine::PointerPhase::Down, at, {}});
        input.QueuePointer({engine::PointerPhase::Up, at, {}});
        // Success means the press and release were queued, not that the current step accepted the
        // cell.
        return true;
    });
}

}  // namespace Quendra::UI
