/*
 * Adds two script commands that push event progress forward: eventwin tops up the score of the
 * level being played, and eventwon marks a run of levels as completed. Both check their arguments
 * and the event state before changing anything.
 */
#include "EventScriptCommands.h"

#include <string>
#include <vector>

#include "events/EventActivityManager.h"
#include "game/GameManager.h"
#include "game/ui/GameScriptCommands.h"
#include "platform/engine/ScriptCommands.h"

namespace Quendra::UI {

namespace {

using QuendraGame::EventActivityManager;

// More levels than any event has.
constexpr long long kMaxLevels = 1000;

// Returns false, so a handler can set its message and leave in one statement.
bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
}

}  // namespace

void RegisterEventScriptCommands() {
    using Args = std::vector<std::string>;
    engine::ScriptCommands::Add("eventwin", [](const Args& args, std::string& error) {
        if (!args.empty()) return Fail(error, "eventwin: takes no arguments");
        auto* game = QuendraGame::GameManager::Instance();
        auto* events = EventActivityManager::Instance();
        const auto* record = events->GetEventDataStruct(events->CurEventLevelId());
        if (game->GameType() != QuendraGame::GameType::Event || !record)
            return Fail(error, "eventwin: no event level is being played");
        // With a target of 500 and a score of 320 this adds 180; a score already past the target
        // adds 0.
        const std::int32_t missing = record->targetScore - game->Score();
        game->AddScore(missing > 0 ? missing : 0, QuendraGame::AddScorePos::Normal);
        return true;
    });
    engine::ScriptCommands::Add("eventwon", [](const Args& args, std::string& error) {
        long long count = 0;
        if (args.size() != 1 || !engine::ParseScriptCount(args[0], kMaxLevels, count))
            return Fail(error, "eventwon: expected a number of levels from 0 to " + std::to_string(kMaxLevels));
        EnsureGameManagers();
        auto* events = EventActivityManager::Instance();
        if (!events->CurEventParam()) return Fail(error, "eventwon: no event is running");
        // The loop moves the current level, so the player's choice is kept here and put back
        // afterwards.
        const std::int32_t chosen = events->CurEventLevelId();
        for (std::int32_t level = 0; level < count; ++level) {
            // Generating and saving take no level argument, so the current level must be set
            // first. A count of 3 covers levels 0, 1 and 2.
            events->SetCurEventLevelId(level);
            if (auto* record = events->GenerateEventLevelData()) record->isCompleted = true;
            events->SaveEventProgDataDirectly();
        }
        events->SetCurEventLevelId(chosen);
        return true;
    });
}

}  // namespace Quendra::UI
