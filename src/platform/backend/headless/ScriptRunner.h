#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/engine/Engine.h"

namespace backend {

// Drives the game from a text script, one command a line ("#" starts a comment):
//   frames N | wait SECONDS | tap NAME_OR_PATH | tap X Y | down X Y | move X Y | up X Y
//   back | pause | resume | dump FILE | shot FILE | quit
// and the commands the game adds (AddCommand).
// Coordinates are canvas units, origin bottom-left (1080 x 1920). A tap is a press in one frame and a
// release in the next, at the centre of the first active object with that name or "/" path, so what lies
// on top of it decides what is hit. Pointer and back-key commands step one frame each.
class ScriptRunner {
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
    // command fails; the message names the script line.
    bool Run();

    // How one frame is stepped; by default: backend events, one 1/60 s engine step, present.
    void SetFrameStep(std::function<void()> step) { mStep = std::move(step); }
    const std::string& error() const { return mError; }
    // A `quit` command ran (or the game asked to quit).
    bool quitRequested() const { return mQuit; }

    // The first active object for `tap`: by "/" path when the text has one (from the top, or the end of a
    // longer path), else by name; null when none.
    static engine::GameObject* FindTarget(engine::Engine& eng, const std::string& nameOrPath);

    // A command of the game's own ("open CLASS"): it gets the words after its name and answers false
    // with a reason when it cannot do it. Built-in names cannot be replaced.
    using GameCommand = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
    static void AddCommand(const std::string& name, GameCommand handler);

private:
    enum class Op { Frames, Wait, TapName, TapAt, Down, Move, Up, Back, Pause, Resume, Dump, Shot, Quit, Game };
    struct Command {
        Op op;
        int line;
        std::string text;  // name, path or file
        double a = 0, b = 0;
        std::vector<std::string> args;  // Game: the words after the command
    };
    bool Fail(const Command* c, const std::string& what);
    bool ParseLine(const std::string& line, int number);
    void StepFrame();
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
