#pragma once
#include <cstdint>

namespace Quendra {

// The developer console's commands: "ai" items, "st" the A/B tests, "cg" the A/B group, "sw" the
// stage won.
class GMCommand {
public:
    static constexpr const char* ADD_ITEM = "ai";
    static constexpr const char* SHOW_TEST = "st";
    static constexpr const char* CHANGE_GROUP = "cg";
    static constexpr const char* FORCE_STAGE_WIN = "sw";

    // num items of each kind, then one "update.item.info" per kind.
    static void AddItem(std::uint16_t num);
    // One line per running A/B test, written to the console.
    static void ShowTest();
    // Groups 0 to 4 only.
    static void ChangeGroup(std::int32_t groupId);
    static void ForceStageWin();

    // Binds the four to the console under their names (again after the console was reset).
    static void RegisterCommands();
};

}  // namespace Quendra
