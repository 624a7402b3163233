/*
 * Binds short console commands to actions on the items, the A/B tests and the running stage.
 * RegisterCommands ties each name to a small adapter that converts the console's 64-bit values and
 * calls the matching static method, which works on the game's singletons.
 */
#include "GMCommand.h"

#include <string>

#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "game/GameManager.h"
#include "platform/engine/DevConsole.h"
#include "platform/engine/Log.h"
#include "progression/ItemManager.h"
#include "services/ABTestManager.h"

namespace Quendra {

using Parlow::Scripts::Game::ItemType;

namespace {
// Both loops of AddItem run over this list, so a kind missing here is neither granted nor
// announced.
constexpr ItemType kKinds[] = {ItemType::Undo, ItemType::Hint, ItemType::Swap, ItemType::Bomb};
}

void GMCommand::AddItem(std::uint16_t num) {
    auto* items = Parlow::Scripts::Game::ItemManager::Instance();
    // All counts are raised before the first notification: with num 5, each of the four kinds has
    // its 5 when a listener hears of the first. Without a facade the items are still added.
    for (ItemType kind : kKinds) items->AddItem(kind, num);
    if (auto* facade = GameFacade::Instance())
        for (ItemType kind : kKinds) facade->SendNotification(NotiName::UPDATE_ITEM_INFO, kind);
}

void GMCommand::ShowTest() {
    std::string text;
    for (const auto& test : Parlow::Scripts::Game::ABTestManager::Instance()->ProcessingABTests())
        text += "ABTestName: " + test.abTestName + " Group:" + std::to_string(test.groupId) + "\n";
    engine::DevConsole::Log("<color=yellow><size=30><b>" + text + "</b></size></color>");
}

void GMCommand::ChangeGroup(std::int32_t groupId) {
    // -1 and 5 are refused here, before the A/B manager is touched.
    if (groupId < 0 || groupId > 4) {
        engine::LogError("groupId too small or too big...");
        return;
    }
    Parlow::Scripts::Game::ABTestManager::Instance()->ChangeABTest(groupId);
    // Prints the groups as they stand after the change.
    ShowTest();
}

void GMCommand::ForceStageWin() { QuendraGame::GameManager::Instance()->ForceGameWin(); }

void GMCommand::RegisterCommands() {
    using engine::DevConsole::ArgType;
    using Values = std::vector<std::int64_t>;
    // The adapter reads v[0], so the argument list declared here and that index must change
    // together.
    engine::DevConsole::Add({ADD_ITEM, "添加道具", {{"num", ArgType::UInt16}},
                             [](const Values& v) { AddItem(static_cast<std::uint16_t>(v[0])); }});
    engine::DevConsole::Add({SHOW_TEST, "show test", {}, [](const Values&) { ShowTest(); }});
    engine::DevConsole::Add({CHANGE_GROUP, "change group", {{"groupId", ArgType::Int32}},
                             [](const Values& v) { ChangeGroup(static_cast<std::int32_t>(v[0])); }});
    engine::DevConsole::Add({FORCE_STAGE_WIN, "stage胜利", {}, [](const Values&) { ForceStageWin(); }});
}

}  // namespace Quendra
