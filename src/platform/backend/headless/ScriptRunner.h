#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptCommands.h"

namespace backend {

// Drives the game from a text script, one command a line; a line starting with "#", and " # ..." after a
// command, are comments:
//   frames N | wait SECONDS | tap NAME_OR_PATH | tap X Y | down X Y | move X Y | up X Y
//   back | pause | resume | dump FILE | shot FILE | quit
//   expect PATH FIELD VALUE   checks one field of an object's dump entry (active, text, sprite, color,
//                             alpha, fill, interactable, isOn, name, rect); "none" for no sprite;
//                             "active false" also holds when there is no such object
//   repeat N COMMAND          runs the command N times
//   clock TIME                moves the game clock to a UTC instant (2026-12-27T10:00:00Z); it goes on
//                             advancing with the frames
// and the commands the game adds (engine::ScriptCommands).
// Coordinates are canvas units, origin bottom-left (1080 x 1920). A tap is a press in one frame and a
// release in the next, at the centre of the object, so what lies on top of it decides what is hit.
// Pointer and back-key commands step one frame each. Numbers are strict: frames and repeat counts are
// plain whole numbers, seconds plain decimals, each with an upper bound (a week of game time at most).
class ScriptRunner : private engine::ScriptContext {
public:
    ScriptRunner(engine::Engine& eng, Backend& backend);
    // Without a backend yet: frames step the engine alone and `shot` fails until SetBackend.
    explicit ScriptRunner(engine::Engine& eng);
    void SetBackend(Backend* backend) { mBackend = backend; }

    // Reads and checks the whole script; false (and error()) on the first bad line.
    bool LoadFile(const std::string& path);
    bool LoadText(const std::string& text, const std::string& name = "script");
    // Whether any command takes pictures (the host then prefers a backend that can draw).
    bool UsesShots() const;
    // Runs the loaded script to its end, a `quit`, or the game quitting. False (and error()) when a
    // command fails or an expectation does not hold; the message names the script line.
    bool Run();

    // How one frame is stepped; by default: backend events, one 1/60 s engine step, present.
    void SetFrameStep(std::function<void()> step) { mStep = std::move(step); }
    const std::string& error() const { return mError; }
    // A `quit` command ran (or the game asked to quit).
    bool quitRequested() const { return mQuit; }

    // The object a script names. A text with "/" or "[i]" is a path: its unique dump path from the top,
    // else the end of one ("Row[4]/Cell"; a plain name means the first sibling of that name); a bare
    // name is the first object of that name in draw order, an active one first. With activeOnly (what
    // `tap` uses) only active objects count, and a path also matches the first active object whose
    // plain path has that end.
    static engine::GameObject* FindObject(engine::Engine& eng, const std::string& nameOrPath, bool activeOnly);
    // FindObject for `tap`: active objects only.
    static engine::GameObject* FindTarget(engine::Engine& eng, const std::string& nameOrPath) {
        return FindObject(eng, nameOrPath, true);
    }

    // Kept for callers of the earlier form; the registry lives in engine::ScriptCommands.
    using GameCommand = engine::ScriptCommands::Simple;
    static void AddCommand(const std::string& name, GameCommand handler) {
        engine::ScriptCommands::Add(name, std::move(handler));
    }

private:
    enum class Op { Frames, Wait, TapName, TapAt, Down, Move, Up, Back, Pause, Resume, Dump, Shot, Quit, Expect,
                    Repeat, Clock, Game };
    struct Command {
        Op op = Op::Quit;
        int line = 0;
        std::string source;  // the line as written
        std::string text;    // name, path, file; Expect: the path
        double a = 0, b = 0;
        long long count = 0;  // Frames, Repeat
        std::string field, value;  // Expect
        std::vector<std::string> args;  // Game: the words after the command
        std::vector<Command> body;      // Repeat: the one command repeated
    };
    bool Fail(const Command* c, const std::string& what);
    bool ParseLine(const std::string& line, int number);
    bool ParseCommand(const std::string& line, int number, Command& out);
    bool Execute(const Command& c);
    bool CheckExpect(const Command& c);
    void StepFrame() override;
    engine::GameObject* FindObject(const std::string& nameOrPath, bool activeOnly) override {
        return FindObject(mEng, nameOrPath, activeOnly);
    }
    bool FieldShows(const std::string& path, const std::string& field, const std::string& value,
                    std::string& found) override;
    bool QuitRequested() const override { return mEng.quitRequested(); }
    void Pointer(engine::PointerPhase phase, engine::Vector2 canvasPoint);
    void PointerAt(engine::PointerPhase phase, engine::Vector2 screenPx);

    engine::Engine& mEng;
    Backend* mBackend = nullptr;
    std::function<void()> mStep;
    std::string mName = "script";
    std::vector<Command> mCommands;
    std::string mError;
    bool mQuit = false;
};

}  // namespace backend
