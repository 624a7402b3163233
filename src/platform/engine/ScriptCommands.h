#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// What a command of the game can ask of the script running it.
class ScriptContext {
public:
    virtual ~ScriptContext() = default;
    // One frame, stepped the way the script steps its own.
    virtual void StepFrame() = 0;
    // The object a script names, as `tap` and `expect` find it (unique dump path, path end or name);
    // with activeOnly, only an object active in the hierarchy. Null when none.
    virtual GameObject* FindObject(const std::string& nameOrPath, bool activeOnly) = 0;
    // Whether a field of the object's dump entry shows the value, as `expect` checks it; `found` says what
    // it shows instead (or that there is no such object or field).
    virtual bool FieldShows(const std::string& path, const std::string& field, const std::string& value,
                            std::string& found) = 0;
    // Whether the game asked to quit (a command stepping frames stops then).
    virtual bool QuitRequested() const = 0;
};

// The commands the game adds to the script driver (quendra --script): each gets the words after its
// name and answers false with a reason when it cannot do it. Built-in command names cannot be replaced.
namespace ScriptCommands {
using Simple = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
using Stepping = std::function<bool(ScriptContext& script, const std::vector<std::string>& args, std::string& error)>;

void Add(const std::string& name, Simple handler);
void Add(const std::string& name, Stepping handler);
// Null when no such command was added.
const Stepping* Find(const std::string& name);
}  // namespace ScriptCommands

// Strict script numbers: a whole number from 0 to max written in plain digits; a finite decimal from 0 to
// max (no "nan", no sign, no junk). False when the word is anything else.
bool ParseScriptCount(const std::string& word, long long max, long long& out);
bool ParseScriptDecimal(const std::string& word, double max, double& out);

}  // namespace engine
