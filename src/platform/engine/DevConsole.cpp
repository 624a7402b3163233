/*
 * Keeps a list of named commands and a rolling text log in one shared State. Run looks a command
 * up, checks the word count, parses the words and only then calls it; a refusal goes through
 * Refuse, which fills error and logs the same text. Logging a line or toggling the console raises
 * the revision, so a viewer can compare one number instead of the lines.
 */
#include "DevConsole.h"

#include <algorithm>
#include <limits>

namespace engine::DevConsole {

namespace {

constexpr std::size_t kKeptLines = 200;

struct State {
    std::vector<Command> commands;
    std::vector<std::string> lines;
    std::uint64_t revision = 0;
    bool open = false;
};

// Built on first use, so Add may be called from another file's static initialisers.
State& S() {
    static State s;
    return s;
}

const char* TypeText(ArgType t) {
    return t == ArgType::UInt16 ? "a whole number from 0 to 65535" : "a whole number from -2147483648 to 2147483647";
}

// Writes out only on success. A minus sign is taken only for Int32, so -5 as UInt16 fails at the
// digit test; a lone minus has no digits and is refused.
bool Parse(const std::string& word, ArgType type, std::int64_t& out) {
    std::size_t i = 0;
    const bool negative = type == ArgType::Int32 && !word.empty() && word[0] == '-';
    if (negative) i = 1;
    // Eleven digits already pass every bound; longer words are refused before converting.
    if (word.size() <= i || word.size() - i > 11) return false;
    // 64 bits hold any eleven digits, so 2147483648 as Int32 is seen as too large instead of
    // overflowing.
    std::int64_t v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        v = v * 10 + (word[i] - '0');
    }
    if (negative) v = -v;
    const std::int64_t lo = type == ArgType::UInt16 ? 0 : std::numeric_limits<std::int32_t>::min();
    const std::int64_t hi = type == ArgType::UInt16 ? 65535 : std::numeric_limits<std::int32_t>::max();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string Usage(const Command& c) {
    std::string u = c.name;
    for (const Arg& a : c.args) u += " " + a.name;
    return u;
}

bool Refuse(std::string& error, std::string why) {
    error = std::move(why);
    Log(error);
    return false;
}

}  // namespace

void Add(Command command) {
    auto& list = S().commands;
    // A replaced command keeps its place in the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const Command& c) { return c.name == command.name; });
    if (it != list.end())
        *it = std::move(command);
    else
        list.push_back(std::move(command));
}

const std::vector<Command>& Commands() { return S().commands; }

bool Run(const std::string& name, const std::vector<std::string>& words, std::string& error) {
    const auto& list = S().commands;
    auto it = std::find_if(list.begin(), list.end(), [&](const Command& c) { return c.name == name; });
    if (it == list.end()) return Refuse(error, "unknown command '" + name + "'");
    const Command& c = *it;
    if (words.size() != c.args.size())
        return Refuse(error, name + ": expected " + std::to_string(c.args.size()) + " argument" +
                                 (c.args.size() == 1 ? "" : "s") + " (" + Usage(c) + ")");
    std::vector<std::int64_t> values(words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        if (!Parse(words[i], c.args[i].type, values[i]))
            return Refuse(error, name + ": " + c.args[i].name + " '" + words[i] + "' is not " + TypeText(c.args[i].type));
    // A copy: the command may add or replace commands.
    auto run = c.run;
    // A command without a function still counts as run.
    if (run) run(values);
    return true;
}

void Log(const std::string& text) {
    auto& lines = S().lines;
    lines.push_back(text);
    // Drops from the front. Once 200 lines are held the size stops changing, so only the revision
    // shows that text arrived.
    if (lines.size() > kKeptLines) lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() - kKeptLines));
    ++S().revision;
}

const std::vector<std::string>& Lines() { return S().lines; }
std::uint64_t Revision() { return S().revision; }

bool IsOpen() { return S().open; }

void Toggle() {
    S().open = !S().open;
    ++S().revision;
}

void Reset() { S() = State{}; }

}  // namespace engine::DevConsole
