/*
 * Connects developer aids to the running game: console commands become script commands that
 * forward their arguments and error text to the console, and the frame counter is instantiated
 * under the window manager's object.
 */
#include "DevTools.h"

#include <string>
#include <vector>

#include "frame/FPS.h"
#include "frame/GMCommand.h"
#include "frame/ui/UIManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/DevConsole.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScriptCommands.h"

namespace Quendra {

namespace {
constexpr const char* kFrameCounter = "Assets/Game/GameRes/Prefabs/Dev/prefab_fps.prefab";
}

void RegisterDevScriptCommands() {
    GMCommand::RegisterCommands();
    for (const char* name : {GMCommand::ADD_ITEM, GMCommand::SHOW_TEST, GMCommand::CHANGE_GROUP}) {
        // Captured by value, because the stored handler runs long after this loop has ended.
        const std::string command = name;
        engine::ScriptCommands::Add(command, [command](const std::vector<std::string>& args, std::string& error) {
            // A test may have reset the console since.
            GMCommand::RegisterCommands();
            return engine::DevConsole::Run(command, args, error);
        });
    }
}

bool ShowFrameCounter() {
    // The component type must be registered before the template is instantiated, so that the FPS
    // component in it can be resolved by name.
    FPS::RegisterType();
    auto* ui = UI::UIManager::Find();
    if (!ui || !ui->gameObject()) {
        engine::LogError("--dev: no window manager to show the frame counter on");
        return false;
    }
    if (!bundle::Instantiate(kFrameCounter, ui->gameObject())) {
        engine::LogError("--dev: no frame counter at ", kFrameCounter);
        return false;
    }
    return true;
}

}  // namespace Quendra
