/*
 * Registers the script command that hands a key and value to GameSettings, or fails with a usage
 * text.
 */
#include "ServicesScriptCommands.h"

#include <string>
#include <vector>

#include "GameSettings.h"
#include "platform/engine/ScriptCommands.h"

namespace Quendra {

void RegisterServicesScriptCommands() {
    engine::ScriptCommands::Add("setting", [](const std::vector<std::string>& args, std::string& error) {
        if (args.size() < 2) {
            error = "setting: expected KEY VALUE";
            return false;
        }
        std::string value;
        // Rejoins the words after the key with single spaces: the arguments "k", "a", "b" give the
        // value "a b".
        for (std::size_t i = 1; i < args.size(); ++i) value += (i > 1 ? " " : "") + args[i];
        GameSettings::SetForRun(args[0], value);
        return true;
    });
}

}  // namespace Quendra
