/*
 * Keeps script commands in one map by name and parses the numbers that scripts pass. Both handler
 * kinds are stored as Stepping, so whoever calls Find runs them the same way.
 */
#include "ScriptCommands.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace engine {

namespace {
std::map<std::string, ScriptCommands::Stepping>& Registry() {
    // Built on first use, so Add also works from static initialisers in other source files.
    static std::map<std::string, ScriptCommands::Stepping> commands;
    return commands;
}
}  // namespace

void ScriptCommands::Add(const std::string& name, Simple handler) {
    // The wrapper drops the context a simple handler does not take. Adding a name again replaces
    // its handler.
    Registry()[name] = [h = std::move(handler)](ScriptContext&, const std::vector<std::string>& args,
                                                std::string& error) { return h(args, error); };
}

void ScriptCommands::Add(const std::string& name, Stepping handler) { Registry()[name] = std::move(handler); }

const ScriptCommands::Stepping* ScriptCommands::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

bool ParseScriptCount(const std::string& word, long long max, long long& out) {
    // 19 digits always fit a long long; more is out of range whatever max is.
    if (word.empty() || word.size() > 18 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    long long v = std::strtoll(word.c_str(), nullptr, 10);
    if (v > max) return false;
    out = v;
    return true;
}

bool ParseScriptDecimal(const std::string& word, double max, double& out) {
    if (word.empty() || word.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // The end check catches what the character test lets through: "1.2.3" stops at the second dot,
    // and "." converts nothing. `out` is written only on success.
    if (!end || *end != '\0' || !std::isfinite(v) || v < 0 || v > max) return false;
    out = v;
    return true;
}

}  // namespace engine
