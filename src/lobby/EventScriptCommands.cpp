#include "EventScriptCommands.h"

#include <string>
#include <vector>

#include "events/EventActivityManager.h"
#include "frame/ui/UIManager.h"
#include "game/GameManager.h"
#include "game/ui/GameScriptCommands.h"
#include "lobby/EventUiTypes.h"
#include "lobby/LevelView.h"
#include "platform/backend/headless/ScriptRunner.h"

namespace Quendra::UI {

namespace {

using QuendraGame::EventActivityManager;

bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
}

}  // namespace

void RegisterEventScriptCommands() {
    using Args = std::vector<std::string>;
    backend::ScriptRunner::AddCommand("eventmap", [](const Args& args, std::string& error) {
        if (args.size() > 1 || (args.size() == 1 && args[0] != LevelView::FROM_WIN))
            return Fail(error, "eventmap: expected nothing or fromWin");
        UIManager* mgr = UIManager::Find();
        if (!mgr || !mgr->IsInit()) return Fail(error, "eventmap: no window manager in the scene");
        RegisterEventUiTypes();
        EnsureGameManagers();
        if (!EventActivityManager::Instance()->CurEventParam()) return Fail(error, "eventmap: no event is running");
        UIWindowBase* map = mgr->OpenUIWindow(LevelView::kFullClassName, true);
        if (!map) return Fail(error, "eventmap: the map cannot be opened");
        map->Refresh(args.empty() ? UIObjs{} : UIObjs{std::string(LevelView::FROM_WIN)});
        return true;
    });
    backend::ScriptRunner::AddCommand("eventwin", [](const Args& args, std::string& error) {
        if (!args.empty()) return Fail(error, "eventwin: takes no arguments");
        auto* game = QuendraGame::GameManager::Instance();
        auto* events = EventActivityManager::Instance();
        const auto* record = events->GetEventDataStruct(events->CurEventLevelId());
        if (game->GameType() != QuendraGame::GameType::Event || !record)
            return Fail(error, "eventwin: no event level is being played");
        const std::int32_t missing = record->targetScore - game->Score();
        game->AddScore(missing > 0 ? missing : 0, QuendraGame::AddScorePos::Normal);
        return true;
    });
    backend::ScriptRunner::AddCommand("eventwon", [](const Args& args, std::string& error) {
        int count = -1;
        try {
            if (args.size() == 1) count = std::stoi(args[0]);
        } catch (const std::exception&) {
            count = -1;
        }
        if (count < 0 || count > 1000) return Fail(error, "eventwon: expected a number of levels");
        EnsureGameManagers();
        auto* events = EventActivityManager::Instance();
        if (!events->CurEventParam()) return Fail(error, "eventwon: no event is running");
        const std::int32_t chosen = events->CurEventLevelId();
        for (int level = 0; level < count; ++level) {
            events->SetCurEventLevelId(level);
            if (auto* record = events->GenerateEventLevelData()) record->isCompleted = true;
            events->SaveEventProgDataDirectly();
        }
        events->SetCurEventLevelId(chosen);
        return true;
    });
}

}  // namespace Quendra::UI
