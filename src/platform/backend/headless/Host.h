#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/engine/Engine.h"

namespace backend {

class ScriptRunner;

// What the command line sets.
struct HostOptions {
    bool headless = false;
    std::string dataDir;                   // --data-dir DIR
    std::string language;                  // --lang CODE
    std::string clock;                     // --clock 2026-12-27T10:00:00Z
    std::optional<std::uint32_t> seed;     // --seed N
    std::string script;                    // --script FILE
    std::string bundle;                    // --bundle DIR (else $QUENDRA_BUNDLE_DIR, else the build's)
    double shotAfter = -1;                 // --shot-after SECONDS FILE
    std::string shotFile;
    bool dev = false;                      // --dev: the frame counter and the developer console
    bool help = false;                     // --help
};

// A drawing backend, for a window or for pictures without a display.
enum class BackendMode { Window, Offscreen };
using BackendFactory = std::function<std::unique_ptr<Backend>(BackendMode mode)>;

// Exit statuses of the game.
enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitCannotStart = 2 };

// Starts the engine on a backend, runs the game's entry once, then a script or the frame loop.
class Host {
public:
    // The game's start: runs once, when the host has started (before the first frame).
    static void SetGameEntry(std::function<void()> entry);
    static bool HasGameEntry();
    // The drawing backend (SDL) registers itself here; the host uses it for windows and for `shot`.
    static void SetBackendFactory(BackendFactory factory);
    static bool HasBackendFactory();
    // Shown when no game entry is registered.
    static constexpr const char* kPlaceholderScene = "Assets/Game/GameRes/Scenes/scene_main.prefab";

    // False (and the reason) on an unknown option or a bad value.
    static bool ParseArgs(const std::vector<std::string>& args, HostOptions& out, std::string& error);
    static std::string Usage();

    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Settings, backend, component types, bundle, then the game entry. False (with a message on stderr)
    // when the host cannot start; status() then says why.
    bool Start();
    // The script, or frames until the game quits (or Stop). Returns the exit status.
    int Run();
    // Start, Run, Shutdown.
    int Main();
    void Shutdown();

    // One frame: backend events, an engine step, present, and the timed screenshot.
    void StepFrame();
    // Asks a running frame loop to end; safe from a signal handler.
    static void RequestStop();

    engine::Engine& engine() { return *mEngine; }
    Backend* backend() { return mBackend.get(); }
    int status() const { return mStatus; }

private:
    void RunEntry();
    // The data folder, the asset folder and the script are usable; else one line and false.
    bool CheckPaths();
    double FrameDelta();

    HostOptions mOptions;
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<Backend> mBackend;
    std::unique_ptr<ScriptRunner> mScript;
    int mStatus = kExitOk;
    bool mStarted = false, mShotDone = false, mStoppedBySignal = false;
    double mLastFrame = 0;
};

}  // namespace backend
