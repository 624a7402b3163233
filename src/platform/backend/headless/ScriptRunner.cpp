#include "ScriptRunner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "CanvasSpace.h"
#include "SceneDump.h"
#include "platform/engine/Log.h"

namespace backend {

namespace {

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool EndsWithPath(const std::string& full, const std::string& tail) {
    if (full == tail) return true;
    return full.size() > tail.size() && full.compare(full.size() - tail.size(), tail.size(), tail) == 0 &&
           full[full.size() - tail.size() - 1] == '/';
}

}  // namespace

namespace {
std::map<std::string, ScriptRunner::GameCommand>& GameCommands() {
    static std::map<std::string, ScriptRunner::GameCommand> commands;
    return commands;
}
}  // namespace

void ScriptRunner::AddCommand(const std::string& name, GameCommand handler) { GameCommands()[name] = std::move(handler); }

ScriptRunner::ScriptRunner(engine::Engine& eng, Backend& backend) : mEng(eng), mBackend(&backend) {}
ScriptRunner::ScriptRunner(engine::Engine& eng) : mEng(eng) {}

bool ScriptRunner::Fail(const Command* c, const std::string& what) {
    mError = c ? mName + ":" + std::to_string(c->line) + ": " + what : mName + ": " + what;
    engine::LogError(mError);
    return false;
}

bool ScriptRunner::LoadFile(const std::string& path) {
    std::ifstream in(path);
    mName = path;
    if (!in) {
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
        ++number;
        if (!ParseLine(line, number)) {
            mCommands.clear();
            return false;
        }
    }
    return true;
}

bool ScriptRunner::ParseLine(const std::string& raw, int number) {
    std::string line = raw;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = Trim(line);
    if (line.empty()) return true;
    auto space = line.find_first_of(" \t");
    std::string cmd = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
    auto words = Words(rest);
    Command c{Op::Quit, number, {}, 0, 0, {}};
    auto bad = [&](const std::string& what) {
        Command at{Op::Quit, number, {}, 0, 0, {}};
        return Fail(&at, what);
    };
    auto twoNumbers = [&](Op op) {
        if (words.size() != 2 || !ParseNumber(words[0], c.a) || !ParseNumber(words[1], c.b))
            return bad(cmd + ": expected X Y in canvas units");
        c.op = op;
        return true;
    };
    auto noArgs = [&](Op op) {
        if (!rest.empty()) return bad(cmd + " takes no argument");
        c.op = op;
        return true;
    };

    bool ok;
    if (cmd == "frames") {
        ok = words.size() == 1 && ParseNumber(words[0], c.a) && c.a >= 0 && c.a == std::floor(c.a);
        if (!ok) return bad("frames: expected a whole number of frames");
        c.op = Op::Frames;
    } else if (cmd == "wait") {
        ok = words.size() == 1 && ParseNumber(words[0], c.a) && c.a >= 0;
        if (!ok) return bad("wait: expected seconds");
        c.op = Op::Wait;
    } else if (cmd == "tap") {
        double x, y;
        if (words.size() == 2 && ParseNumber(words[0], x) && ParseNumber(words[1], y)) {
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
        c.text = rest;
    } else {
        if (!GameCommands().count(cmd)) return bad("unknown command '" + cmd + "'");
        c.op = Op::Game;
        c.text = cmd;
        c.args = words;
    }
    mCommands.push_back(std::move(c));
    return true;
}

bool ScriptRunner::UsesShots() const {
    for (auto& c : mCommands)
        if (c.op == Op::Shot) return true;
    return false;
}

void ScriptRunner::StepFrame() {
    if (mStep) {
        mStep();
        return;
    }
    if (mBackend) mBackend->PumpEvents(mEng);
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
    mEng.input().QueuePointer(e);
}

engine::GameObject* ScriptRunner::FindTarget(engine::Engine& eng, const std::string& key) {
    bool isPath = key.find('/') != std::string::npos;
    auto objects = ObjectsInDrawOrder(eng);
    if (isPath) {
        // A full path from the top wins over a path that only ends the same way. Names need not be
        // unique, so every object is looked at rather than the first child of each name.
        for (auto* go : objects)
            if (go->activeInHierarchy() && go->Path() == key) return go;
        for (auto* go : objects)
            if (go->activeInHierarchy() && EndsWithPath(go->Path(), key)) return go;
        return nullptr;
    }
    for (auto* go : objects)
        if (go->activeInHierarchy() && go->name() == key) return go;
    return nullptr;
}

bool ScriptRunner::Run() {
    mQuit = false;
    mError.clear();
    for (const Command& c : mCommands) {
        if (mEng.quitRequested()) break;
        switch (c.op) {
            case Op::Frames:
                for (int i = 0; i < static_cast<int>(c.a) && !mEng.quitRequested(); ++i) StepFrame();
                break;
            case Op::Wait: {
                int n = static_cast<int>(std::ceil(c.a * 60.0 - 1e-9));
                for (int i = 0; i < n && !mEng.quitRequested(); ++i) StepFrame();
                break;
            }
            case Op::TapName: {
                engine::GameObject* go = FindTarget(mEng, c.text);
                if (!go) return Fail(&c, "tap: no active object '" + c.text + "'");
                engine::Vector2 at = TapPointOf(go);
                PointerAt(engine::PointerPhase::Down, at);
                StepFrame();
                PointerAt(engine::PointerPhase::Up, at);
                StepFrame();
                break;
            }
            case Op::TapAt: {
                engine::Vector2 p{static_cast<float>(c.a), static_cast<float>(c.b)};
                Pointer(engine::PointerPhase::Down, p);
                StepFrame();
                Pointer(engine::PointerPhase::Up, p);
                StepFrame();
                break;
            }
            case Op::Down:
            case Op::Move:
            case Op::Up: {
                auto phase = c.op == Op::Down ? engine::PointerPhase::Down
                           : c.op == Op::Move ? engine::PointerPhase::Move
                                              : engine::PointerPhase::Up;
                Pointer(phase, {static_cast<float>(c.a), static_cast<float>(c.b)});
                StepFrame();
                break;
            }
            case Op::Back:
                mEng.input().PressBack();
                StepFrame();
                break;
            case Op::Pause:
                mEng.SetPaused(true);
                break;
            case Op::Resume:
                mEng.SetPaused(false);
                break;
            case Op::Dump: {
                std::string error;
                if (!WriteSceneDump(mEng, c.text, error)) return Fail(&c, "dump: " + error);
                break;
            }
            case Op::Shot:
                if (!mBackend || !mBackend->Screenshot(mEng, c.text))
                    return Fail(&c, "shot: no picture written to " + c.text);
                break;
            case Op::Game: {
                std::string why;
                auto it = GameCommands().find(c.text);
                bool ok = false;
                engine::Guard("script command", [&] { ok = it != GameCommands().end() && it->second(c.args, why); });
                if (!ok) return Fail(&c, why.empty() ? c.text + " failed" : why);
                break;
            }
            case Op::Quit:
                mQuit = true;
                mEng.Quit();
                return true;
        }
    }
    if (mEng.quitRequested()) mQuit = true;
    return true;
}

}  // namespace backend
