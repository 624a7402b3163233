/*
 * Registers the reward window types and adds the script command that starts the pop-up chain. The
 * command works in a fixed order: it refuses arguments, has loading finished, looks up the window
 * manager and only then asks the entry object to pop.
 */
#include "RewardUiTypes.h"

#include <string>
#include <vector>

#include "frame/GameEntry.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIScriptCommands.h"
#include "platform/engine/ScriptCommands.h"
#include "progression/AwardsView.h"
#include "progression/DailyBonusGetView.h"
#include "progression/WheelView.h"

namespace Quendra::UI {

void RegisterRewardUiTypes() {
    DailyBonusGetView::RegisterType();
    WheelView::RegisterType();
    AwardsView::RegisterType();
    // A first launch goes to the tutorial instead of the chain; scripts reach the chain through this.
    engine::ScriptCommands::Add("popwindow", [](const std::vector<std::string>& args, std::string& error) {
        if (!args.empty()) {
            error = "popwindow: takes no arguments";
            return false;
        }
        if (!FinishLoading(error)) {
            error = "popwindow: " + error;
            return false;
        }
        UIManager* mgr = UIManager::Find();
        // GameEntry is asked for only once the manager exists and is initialised; either one
        // absent ends in the same error.
        GameEntry* entry = mgr && mgr->IsInit() ? GameEntry::Instance() : nullptr;
        if (!entry) {
            error = "popwindow: no window manager in the scene";
            return false;
        }
        entry->PopWindow();
        return true;
    });
}

}  // namespace Quendra::UI
