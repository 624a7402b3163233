/*
 * Runs the engine from a line-based script. The whole text is parsed into commands first, and one
 * bad line discards them all, so nothing runs from a script with a syntax error. Run then executes
 * the commands in order: they queue input, step frames, write files or compare values, and the
 * first failure ends the run. Expect compares against the same JSON entry that a dump writes, so
 * both see the same fields and rounding. Errors pass through Fail, which stores and logs them,
 * while a quit request ends loops and the run without an error.
 */
#include "ScriptRunner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CanvasSpace.h"
#include "SceneDump.h"
#include "platform/engine/Log.h"

namespace backend {

namespace {

// A week of game time bounds every wait, so a slip of the keyboard cannot make a run that never ends.
constexpr double kMaxSeconds = 7 * 24 * 3600;
// 604800 seconds at 60 frames each make 36288000 frames, the same span as the longest wait.
constexpr long long kMaxFrames = static_cast<long long>(kMaxSeconds) * 60;
constexpr long long kMaxRepeat = 1000000;
// Near this bound a float still has steps of about 0.008, so narrowing coordinates to float in
// Execute loses less than a hundredth.
constexpr double kMaxCoordinate = 100000;

// Stripping "\r" as well lets scripts with Windows line ends parse the same way.
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A canvas coordinate: finite, signed, within the bound.
bool ParseCoordinate(const std::string& s, double& out) {
    // strtod alone would also take "inf", "nan", hex, exponents and leading spaces, so the
    // characters are checked first. The test for the end of the string then rejects "1-2", "1.2.3"
    // and a lone "-".
    if (s.empty() || s.find_first_not_of("0123456789.-") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The text after the first n words of s, trimmed.
std::string AfterWords(const std::string& s, std::size_t n) {
    // Works on the original text instead of joining words, so runs of spaces inside the remainder
    // survive. Returns empty when nothing follows the nth word.
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        at = s.find_first_not_of(" \t", at);
        if (at == std::string::npos) return {};
        at = s.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    return Trim(s.substr(at));
}

bool EndsWithPath(const std::string& full, const std::string& tail) {
    if (full == tail) return true;
    // The size test must come first: it keeps the subtraction and the index before the tail in
    // range. "Board/Row/Cell" ends with the path "Row/Cell", but "Board/MyRow/Cell" does not,
    // because a "y" stands where the slash must be.
    return full.size() > tail.size() && full.compare(full.size() - tail.size(), tail.size(), tail) == 0 &&
           full[full.size() - tail.size() - 1] == '/';
}

// Values of these fields and the numeric ones below are checked while parsing, so a typo is
// reported before any frame runs.
bool IsBoolField(const std::string& f) { return f == "active" || f == "interactable" || f == "isOn"; }
bool IsNumberField(const std::string& f) { return f == "alpha" || f == "fill" || f == "fillAmount"; }

// A dump value as a script writes it.
std::string Shown(const nlohmann::ordered_json& v) {
    if (v.is_null()) return "none";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_array()) {
        std::string out;
        // A rect [0, 10, 200, 50] becomes "0 10 200 50", the form that Matches splits back into
        // words.
        for (auto& x : v) out += (out.empty() ? "" : " ") + Shown(x);
        return out;
    }
    return v.dump();
}

bool Matches(const nlohmann::ordered_json& found, const std::string& expected) {
    if (found.is_boolean()) return expected == (found.get<bool>() ? "true" : "false");
    // For a dumped 0.33 the script may say 0.333 or 0.33, but 0.34 fails. The extra 1e-9 absorbs
    // binary rounding right at the half-hundredth edge.
    if (found.is_number()) {
        char* end = nullptr;
        double want = std::strtod(expected.c_str(), &end);
        // Dumps keep two decimals; half a hundredth either way is the same value.
        return !expected.empty() && end && *end == '\0' && std::isfinite(want) &&
               std::fabs(found.get<double>() - want) <= 0.005 + 1e-9;
    }
    if (found.is_array()) {
        auto words = Words(expected);
        // Each element is compared by its own type, so the numbers in a rect get the same
        // tolerance as single ones.
        if (words.size() != found.size()) return false;
        for (std::size_t i = 0; i < words.size(); ++i)
            if (!Matches(found[i], words[i])) return false;
        return true;
    }
    return Shown(found) == expected;
}

}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& eng, Backend& backend) : mEng(eng), mBackend(&backend) {}
// Without a backend the default frame only steps the engine, and shot fails.
ScriptRunner::ScriptRunner(engine::Engine& eng) : mEng(eng) {}

// Returns false in every case, so callers can report and leave in one statement. With a command
// the message reads "name:12: what", without one "name: what".
bool ScriptRunner::Fail(const Command* c, const std::string& what) {
    mError = c ? mName + ":" + std::to_string(c->line) + ": " + what : mName + ": " + what;
    engine::LogError(mError);
    return false;
}

bool ScriptRunner::LoadFile(const std::string& path) {
    std::ifstream in(path);
    mName = path;
    if (!in) {
        // Drops commands from an earlier load, so a later Run cannot execute the old script under
        // the new name.
        mCommands.clear();
        return Fail(nullptr, "cannot read the script");
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), path);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& name) {
    mName = name;
    mCommands.clear();
    mError.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in a message matches the one in a text
        // editor.
        ++number;
        if (!ParseLine(line, number)) {
            mCommands.clear();
            return false;
        }
    }
    return true;
}

bool ScriptRunner::ParseLine(const std::string& raw, int number) {
    // A comment is a line that starts with "#", or " # ..." after a command; a "#" inside a word (a
    // colour such as #FF8800FF) is text.
    std::string line = Trim(raw);
    if (!line.empty() && line[0] == '#') return true;
    for (std::size_t i = 1; i < line.size(); ++i) {
        bool spaceBefore = line[i - 1] == ' ' || line[i - 1] == '\t';
        // In "tap Play # open it" the "#" stands alone and the line is cut there; in "tap Play
        // #open" it starts a word and stays part of the name.
        bool endsWord = i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t';
        if (line[i] == '#' && spaceBefore && endsWord) {
            line.erase(i);
            break;
        }
    }
    line = Trim(line);
    if (line.empty()) return true;
    Command c;
    if (!ParseCommand(line, number, c)) return false;
    mCommands.push_back(std::move(c));
    return true;
}

bool ScriptRunner::ParseCommand(const std::string& line, int number, Command& c) {
    auto space = line.find_first_of(" \t");
    // Without a space the position is npos, and substr then takes the whole line.
    std::string cmd = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
    auto words = Words(rest);
    c = Command{};
    c.line = number;
    c.source = line;
    // Fail needs only the line number, so a temporary command carries it.
    auto bad = [&](const std::string& what) {
        Command at;
        at.line = number;
        return Fail(&at, what);
    };
    auto twoNumbers = [&](Op op) {
        if (words.size() != 2 || !ParseCoordinate(words[0], c.a) || !ParseCoordinate(words[1], c.b))
            return bad(cmd + ": expected X Y in canvas units");
        c.op = op;
        return true;
    };
    auto noArgs = [&](Op op) {
        if (!rest.empty()) return bad(cmd + " takes no argument");
        c.op = op;
        return true;
    };

    if (cmd == "frames") {
        if (words.size() != 1 || !engine::ParseScriptCount(words[0], kMaxFrames, c.count))
            return bad("frames: expected a whole number of frames from 0 to " + std::to_string(kMaxFrames) +
                       ", not '" + rest + "'");
        c.op = Op::Frames;
    } else if (cmd == "wait") {
        if (words.size() != 1 || !engine::ParseScriptDecimal(words[0], kMaxSeconds, c.a))
            return bad("wait: expected seconds from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds)) +
                       ", not '" + rest + "'");
        c.op = Op::Wait;
    } else if (cmd == "tap") {
        // Parsing into locals leaves c.a and c.b at their defaults when the words turn out to be a
        // name: "tap 100 200" is a point, while "tap 2 Players" reads x and then falls through to
        // a name.
        double x, y;
        if (words.size() == 2 && ParseCoordinate(words[0], x) && ParseCoordinate(words[1], y)) {
            c.op = Op::TapAt;
            c.a = x;
            c.b = y;
        } else if (!rest.empty()) {
            c.op = Op::TapName;
            c.text = rest;
        } else {
            return bad("tap: expected a name, a path, or X Y");
        }
    } else if (cmd == "down") {
        if (!twoNumbers(Op::Down)) return false;
    } else if (cmd == "move") {
        if (!twoNumbers(Op::Move)) return false;
    } else if (cmd == "up") {
        if (!twoNumbers(Op::Up)) return false;
    } else if (cmd == "back") {
        if (!noArgs(Op::Back)) return false;
    } else if (cmd == "pause") {
        if (!noArgs(Op::Pause)) return false;
    } else if (cmd == "resume") {
        if (!noArgs(Op::Resume)) return false;
    } else if (cmd == "quit") {
        if (!noArgs(Op::Quit)) return false;
    } else if (cmd == "dump" || cmd == "shot") {
        if (rest.empty()) return bad(cmd + ": expected a file");
        c.op = cmd == "dump" ? Op::Dump : Op::Shot;
        // The file is the whole rest of the line, so its name may contain spaces.
        c.text = rest;
    } else if (cmd == "expect") {
        if (words.size() < 2) return bad("expect: expected PATH FIELD VALUE");
        c.op = Op::Expect;
        // The path is a single word, so unlike tap, expect cannot take a name with spaces. The
        // value is the rest of the line and may contain them.
        c.text = words[0];
        c.field = words[1];
        c.value = AfterWords(rest, 2);
        if (IsBoolField(c.field) && c.value != "true" && c.value != "false")
            return bad("expect: " + c.field + " is true or false, not '" + c.value + "'");
        double n;
        if (IsNumberField(c.field) && !engine::ParseScriptDecimal(c.value, 1e9, n))
            return bad("expect: " + c.field + " is a number, not '" + c.value + "'");
        // Only text may be expected empty: "expect Title text" checks that Title shows nothing.
        if (c.value.empty() && c.field != "text") return bad("expect: expected a value for " + c.field);
    } else if (cmd == "repeat") {
        if (words.empty() || !engine::ParseScriptCount(words[0], kMaxRepeat, c.count))
            return bad("repeat: expected a count from 0 to " + std::to_string(kMaxRepeat) + " and a command");
        std::string inner = AfterWords(rest, 1);
        if (inner.empty()) return bad("repeat: expected a command after the count");
        Command body;
        // The inner command may itself be a repeat: "repeat 3 repeat 2 back" nests two levels and
        // presses back six times. It keeps the same line number, so its failures point to the
        // right line.
        if (!ParseCommand(inner, number, body)) return false;
        c.op = Op::Repeat;
        // A repeat holds exactly one body command; Execute and UsesShots read it with front() and
        // rely on that.
        c.body.push_back(std::move(body));
        c.source = line;
    } else if (cmd == "clock") {
        if (words.size() != 1 || !engine::Clock::ParseIso8601(words[0], c.a))
            return bad("clock: expected a UTC time like 2026-12-27T10:00:00Z, not '" + rest + "'");
        c.op = Op::Clock;
    } else {
        // Looked up last, so built-in names win over game commands. A game command must be
        // registered before the script is loaded.
        if (!engine::ScriptCommands::Find(cmd)) return bad("unknown command '" + cmd + "'");
        c.op = Op::Game;
        c.text = cmd;
        c.args = words;
    }
    return true;
}

bool ScriptRunner::UsesShots() const {
    auto shoots = [](const Command& c) {
        // Follows nested repeats down to the command they run. The count is not looked at, so
        // "repeat 0 shot a.png" still counts as using shots.
        const Command* at = &c;
        while (at->op == Op::Repeat) at = &at->body.front();
        return at->op == Op::Shot;
    };
    for (auto& c : mCommands)
        if (shoots(c)) return true;
    return false;
}

void ScriptRunner::StepFrame() {
    // A supplied step replaces the whole frame, including the event pump and the present below.
    if (mStep) {
        mStep();
        return;
    }
    if (mBackend) mBackend->PumpEvents(mEng);
    // A fixed step makes game time depend on the number of frames, not on how fast the machine
    // runs them.
    mEng.Step(1.0 / 60.0);
    if (mBackend) mBackend->Present(mEng);
}

void ScriptRunner::Pointer(engine::PointerPhase phase, engine::Vector2 canvasPoint) {
    PointerAt(phase, CanvasToScreen(canvasPoint));
}

void ScriptRunner::PointerAt(engine::PointerPhase phase, engine::Vector2 screenPx) {
    engine::PointerEvent e;
    e.phase = phase;
    e.screenPos = screenPx;
    // The event is only queued, so the pointer commands step a frame right after to let the engine
    // handle it.
    mEng.input().QueuePointer(e);
}

engine::GameObject* ScriptRunner::FindObject(engine::Engine& eng, const std::string& key, bool activeOnly) {
    auto counts = [&](engine::GameObject* go) { return !activeOnly || go->activeInHierarchy(); };
    // A key with "/" or "[" is a path, anything else an exact name. The passes below go from
    // strict to loose, each over the whole scene, so a looser match early in draw order cannot
    // beat a stricter one later.
    if (key.find('/') != std::string::npos || key.find('[') != std::string::npos) {
        auto objects = ObjectsWithPaths(eng);
        // A full path from the top wins over a path that only ends the same way.
        for (auto& [go, path] : objects)
            if (path == key && counts(go)) return go;
        for (auto& [go, path] : objects)
            if (EndsWithPath(path, key) && counts(go)) return go;
        // For expect, a path without an index means the first sibling of that name. A tap may go
        // on: if Row is hidden and Row[1] is active, "Board/Row/Cell" can still reach the cell in
        // Row[1].
        if (!activeOnly) return nullptr;
        // For a tap, a path without indices also means the first active object it fits.
        for (auto& [go, path] : objects)
            if (go->activeInHierarchy() && go->Path() == key) return go;
        for (auto& [go, path] : objects)
            if (go->activeInHierarchy() && EndsWithPath(go->Path(), key)) return go;
        return nullptr;
    }
    engine::GameObject* first = nullptr;
    for (auto* go : ObjectsInDrawOrder(eng)) {
        if (go->name() != key) continue;
        // An active object wins over inactive ones earlier in draw order; the first inactive one
        // is kept as the answer for expect only.
        if (go->activeInHierarchy()) return go;
        if (!first) first = go;
    }
    return activeOnly ? nullptr : first;
}

bool ScriptRunner::FieldShows(const std::string& path, const std::string& field, const std::string& value,
                              std::string& found) {
    // Inactive objects are included, so a script can check that something is hidden.
    engine::GameObject* go = FindObject(mEng, path, false);
    if (!go) {
        found = "no object '" + path + "'";
        // What is not there is not shown: a window never opened is as inactive as a closed one.
        return field == "active" && value == "false";
    }
    nlohmann::ordered_json entry = DumpObject(*go, go->Path());
    std::string key = field == "fill" ? "fillAmount" : field;
    // Only partly filled images dump their fill; any other image is full.
    if (key == "fillAmount" && !entry.contains(key) && entry.contains("sprite")) entry[key] = 1;
    if (!entry.contains(key)) {
        found = "no " + field + " on '" + path + "'";
        return false;
    }
    // The quotes make an empty value visible in the failure message.
    found = "'" + Shown(entry[key]) + "'";
    return Matches(entry[key], value);
}

bool ScriptRunner::CheckExpect(const Command& c) {
    std::string found;
    if (FieldShows(c.text, c.field, c.value, found)) return true;
    return Fail(&c, c.source + ": expected " + c.field + " '" + c.value + "', found " + found);
}

bool ScriptRunner::Execute(const Command& c) {
    switch (c.op) {
        case Op::Frames:
            // Quit is checked before each frame, so a long wait ends early and still succeeds.
            for (long long i = 0; i < c.count && !mEng.quitRequested(); ++i) StepFrame();
            return true;
        case Op::Wait: {
            // Rounds up to whole frames: 0.5 s is 30 frames, and 0.51 s is 30.6, so 31. Taking off
            // 1e-9 stops a product just above a whole number from costing an extra frame.
            auto n = static_cast<long long>(std::ceil(c.a * 60.0 - 1e-9));
            for (long long i = 0; i < n && !mEng.quitRequested(); ++i) StepFrame();
            return true;
        }
        case Op::TapName: {
            engine::GameObject* go = FindTarget(mEng, c.text);
            if (!go) return Fail(&c, "tap: no active object '" + c.text + "'");
            // The point is taken once, so press and release hit the same pixel even if the object
            // moves during the frame between them.
            engine::Vector2 at = TapPointOf(go);
            PointerAt(engine::PointerPhase::Down, at);
            StepFrame();
            PointerAt(engine::PointerPhase::Up, at);
            StepFrame();
            return true;
        }
        case Op::TapAt: {
            // These are canvas units and go through Pointer, which converts them; the point of a
            // named tap goes to PointerAt unconverted.
            engine::Vector2 p{static_cast<float>(c.a), static_cast<float>(c.b)};
            Pointer(engine::PointerPhase::Down, p);
            StepFrame();
            Pointer(engine::PointerPhase::Up, p);
            StepFrame();
            return true;
        }
        case Op::Down:
        case Op::Move:
        case Op::Up: {
            auto phase = c.op == Op::Down ? engine::PointerPhase::Down
                       : c.op == Op::Move ? engine::PointerPhase::Move
                                          : engine::PointerPhase::Up;
            // Each phase takes one frame, so a drag is written as down, one or more moves, then
            // up.
            Pointer(phase, {static_cast<float>(c.a), static_cast<float>(c.b)});
            StepFrame();
            return true;
        }
        case Op::Back:
            mEng.input().PressBack();
            StepFrame();
            return true;
        case Op::Pause:
            // Pausing and resuming step no frame; the next command that does runs under the new
            // state.
            mEng.SetPaused(true);
            return true;
        case Op::Resume:
            mEng.SetPaused(false);
            return true;
        case Op::Dump: {
            std::string error;
            if (!WriteSceneDump(mEng, c.text, error)) return Fail(&c, "dump: " + error);
            return true;
        }
        case Op::Shot:
            if (!mBackend || !mBackend->Screenshot(mEng, c.text)) return Fail(&c, "shot: no picture written to " + c.text);
            return true;
        case Op::Expect:
            return CheckExpect(c);
        case Op::Repeat:
            for (long long i = 0; i < c.count && !mEng.quitRequested(); ++i)
                if (!Execute(c.body.front())) return false;
            return true;
        case Op::Clock:
            mEng.clock().SetNow(c.a);
            return true;
        case Op::Game: {
            std::string why;
            // Found again by name at run time, so a handler removed since parsing gives a failure
            // instead of a null call.
            const auto* handler = engine::ScriptCommands::Find(c.text);
            // Stays false unless the handler returns true, so one that does not finish counts as
            // failed.
            bool ok = false;
            engine::Guard("script command", [&] { ok = handler && (*handler)(*this, c.args, why); });
            if (!ok) return Fail(&c, why.empty() ? c.text + " failed" : why);
            return true;
        }
        case Op::Quit:
            mQuit = true;
            mEng.Quit();
            return true;
    }
    return true;
}

bool ScriptRunner::Run() {
    mQuit = false;
    mError.clear();
    for (const Command& c : mCommands) {
        // Commands after a quit are skipped, expects included, and the run still returns true.
        if (mEng.quitRequested()) break;
        if (!Execute(c)) return false;
    }
    // Records a quit that came from the game itself the same way as the script's own quit command.
    if (mEng.quitRequested()) mQuit = true;
    return true;
}

}  // namespace backend
