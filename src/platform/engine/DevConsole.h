#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The developer console a phone build links, as a stand-in: commands bound by name with typed
// arguments, and the text they write. Here commands come from scripts and tests, and the game shows
// the text in its own overlay while the console is open.
namespace DevConsole {

enum class ArgType { UInt16, Int32 };

struct Arg {
    std::string name;
    ArgType type = ArgType::Int32;
};

struct Command {
    std::string name;
    std::string description;
    std::vector<Arg> args;
    // Gets the arguments parsed, in order.
    std::function<void(const std::vector<std::int64_t>&)> run;
};

// Adds a command, or replaces the one of that name.
void Add(Command command);
const std::vector<Command>& Commands();
// Runs a command with its words. Every word is parsed strictly (plain digits, a sign only for Int32,
// within the type's range), and the count must match; otherwise nothing runs and one line saying why
// is written to the console and returned in error.
bool Run(const std::string& name, const std::vector<std::string>& words, std::string& error);

// The console's text, oldest first; only the last lines are kept.
void Log(const std::string& text);
const std::vector<std::string>& Lines();
// Raised on every change of the text or of the open state.
std::uint64_t Revision();

bool IsOpen();
void Toggle();

// Back to no commands, no text, closed.
void Reset();

}  // namespace DevConsole
}  // namespace engine
