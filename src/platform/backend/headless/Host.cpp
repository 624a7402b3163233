/*
 * Runs the program from its command line to its exit status. ParseArgs fills HostOptions; Start
 * checks the paths, locks the data folder, applies the options, chooses a backend and runs the
 * game entry; Run then drives StepFrame, either from its own loop or through the script. Failures
 * leave their code in mStatus, which Run and Main return. The game entry, the backend factory and
 * the stop flag are process-wide, so the first two must be set before Start, while a stop request
 * is picked up between frames.
 */
#include "Host.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "HeadlessBackend.h"
#include "ScriptRunner.h"
#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataFolderLock.h"
#include "platform/engine/Log.h"

namespace backend {

namespace {

// A static inside a function is built on first use, so the entry can be set even from another
// file's static initialiser; Factory works the same way.
std::function<void()>& GameEntry() {
    static std::function<void()> entry;
    return entry;
}

BackendFactory& Factory() {
    static BackendFactory factory;
    return factory;
}

// A signal handler may write a volatile sig_atomic_t. RequestStop does no more than set it, and
// the frame code polls it.
volatile std::sig_atomic_t gStop = 0;

double SteadyNow() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(steady_clock::now().time_since_epoch()).count();
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v;
}

// An X11 or Wayland session, or a video driver chosen on purpose (SDL_VIDEODRIVER, e.g. for tests).
bool DisplayAvailable() { return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER"); }

bool ParseSeed(const std::string& s, std::uint32_t& out) {
    // The digit test refuses signs and spaces, which strtoull would accept ("-1" would wrap
    // round). Ten digits at most cannot overflow 64 bits, and the next check refuses 4294967296,
    // which also has ten.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 10) return false;
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (v > 0xFFFFFFFFull) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

}  // namespace

void Host::SetGameEntry(std::function<void()> entry) { GameEntry() = std::move(entry); }
bool Host::HasGameEntry() { return static_cast<bool>(GameEntry()); }
void Host::SetBackendFactory(BackendFactory factory) { Factory() = std::move(factory); }
bool Host::HasBackendFactory() { return static_cast<bool>(Factory()); }
void Host::RequestStop() { gStop = 1; }

std::string Host::Usage() {
    return "usage: quendra [--headless] [--data-dir DIR] [--lang CODE] [--clock 2026-12-27T10:00:00Z] [--seed N]\n"
           "               [--script FILE] [--bundle DIR] [--shot-after SECONDS FILE] [--dev]\n"
           "  --headless            run without a window (fixed 1/60 s frames)\n"
           "  --data-dir DIR        folder for saved files (else $QUENDRA_DATA_DIR, else ~/.local/share/quendra)\n"
           "  --lang CODE           language instead of the system's (en, de, zh-Hans, ...)\n"
           "  --clock TIME          start the game clock at this UTC time\n"
           "  --seed N              seed of the shared random generator\n"
           "  --script FILE         run the commands of FILE, then exit\n"
           "  --bundle DIR          asset folder (else $QUENDRA_BUNDLE_DIR, else the build's bundle folder)\n"
           "  --shot-after S FILE   write a PNG of the frame after S seconds of game time\n"
           "  --dev                 show the frame counter; a tap on it opens the developer console\n";
}

// Starts from default options. On false, error holds the message and out may be partly filled.
bool Host::ParseArgs(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
    out = HostOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string opt = args[i];
        std::string inlineValue;
        bool hasInline = false;
        if (opt.rfind("--", 0) == 0) {
            // Splits at the first '=', so "--lang=de" becomes the option "--lang" with the inline
            // value "de".
            if (auto eq = opt.find('='); eq != std::string::npos) {
                inlineValue = opt.substr(eq + 1);
                opt = opt.substr(0, eq);
                hasInline = true;
            }
        }
        // Takes the inline value if there is one, else the next argument as it stands, even one
        // that begins with dashes. Clearing hasInline marks the inline value as used for the check
        // at the end of the loop.
        auto value = [&](std::string& v) {
            if (hasInline) { v = inlineValue; hasInline = false; return true; }
            if (i + 1 >= args.size()) { error = opt + " needs a value"; return false; }
            v = args[++i];
            return true;
        };
        if (opt == "--headless") {
            out.headless = true;
        } else if (opt == "--dev") {
            out.dev = true;
        } else if (opt == "--help" || opt == "-h") {
            out.help = true;
        } else if (opt == "--data-dir") {
            if (!value(out.dataDir)) return false;
            if (out.dataDir.empty()) { error = "--data-dir: empty folder name"; return false; }
        } else if (opt == "--lang") {
            if (!value(out.language)) return false;
        } else if (opt == "--clock") {
            if (!value(out.clock)) return false;
            // The parsed time is thrown away: this call just reports a bad time early, and Start
            // parses the text again.
            double t;
            if (!engine::Clock::ParseIso8601(out.clock, t)) {
                error = "--clock: '" + out.clock + "' is not a UTC time like 2026-12-27T10:00:00Z";
                return false;
            }
        } else if (opt == "--seed") {
            std::string v;
            if (!value(v)) return false;
            std::uint32_t seed;
            if (!ParseSeed(v, seed)) { error = "--seed: '" + v + "' is not a number from 0 to 4294967295"; return false; }
            out.seed = seed;
        } else if (opt == "--script") {
            if (!value(out.script)) return false;
        } else if (opt == "--bundle") {
            if (!value(out.bundle)) return false;
        } else if (opt == "--shot-after") {
            std::string secs;
            if (!value(secs)) return false;
            char* end = nullptr;
            out.shotAfter = std::strtod(secs.c_str(), &end);
            // A non-zero *end catches trailing text such as "3s", and the empty test catches "",
            // where *end is already zero. Negative numbers must be refused because Start and
            // StepFrame take shotAfter >= 0 to mean that a picture is wanted.
            if (secs.empty() || !end || *end || !std::isfinite(out.shotAfter) || out.shotAfter < 0) {
                error = "--shot-after: '" + secs + "' is not a number of seconds";
                return false;
            }
            // The file is a separate argument in both spellings: "--shot-after 2.5 a.png" and
            // "--shot-after=2.5 a.png".
            if (i + 1 >= args.size()) { error = "--shot-after needs SECONDS and FILE"; return false; }
            out.shotFile = args[++i];
        } else {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
        // An inline value still unused here was given to a plain flag, as in "--headless=1".
        if (hasInline) {
            error = opt + " takes no value";
            return false;
        }
    }
    return true;
}

Host::Host(HostOptions options) : mOptions(std::move(options)), mEngine(std::make_unique<engine::Engine>()) {}

Host::~Host() {
    Shutdown();
    // The script was built on a reference to the engine, so it goes first; the backend outlives
    // both.
    mScript.reset();
    mEngine.reset();
    mBackend.reset();
}

bool Host::CheckPaths() {
    namespace fs = std::filesystem;
    // With an error_code these queries do not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    const std::string data = engine::Application::PersistentDataPath();
    if (!fs::is_directory(data, ec)) {
        engine::LogError("the data folder ", data, " is not a folder that can be used");
        return false;
    }
    std::string bundleDir = mOptions.bundle;
    // The option wins over the environment variable. With neither, no folder is checked here and
    // Start uses the default root.
    if (bundleDir.empty())
        if (const char* e = std::getenv("QUENDRA_BUNDLE_DIR"); e && *e) bundleDir = e;
    if (!bundleDir.empty() && !fs::is_directory(bundleDir, ec)) {
        engine::LogError("--bundle: no asset folder at ", bundleDir);
        return false;
    }
    if (!mOptions.script.empty() && !fs::is_regular_file(mOptions.script, ec)) {
        engine::LogError("--script: ", mOptions.script, " is not a readable script file");
        return false;
    }
    return true;
}

// A second call after success returns true without doing anything. After a failure mStarted stays
// false, so Run just returns the stored status.
bool Host::Start() {
    if (mStarted) return true;
    // Forgets a stop requested before this start, for instance during an earlier host's run.
    gStop = 0;
    // Comes first because both CheckPaths and the lock read the path from Application.
    if (!mOptions.dataDir.empty()) engine::Application::SetPersistentDataPath(mOptions.dataDir);
    if (!CheckPaths()) {
        mStatus = kExitCannotStart;
        return false;
    }
    if (std::string why; !engine::LockDataFolder(engine::Application::PersistentDataPath(), &why)) {
        engine::LogError(why, "; quitting");
        mStatus = kExitCannotStart;
        return false;
    }
    if (!mOptions.language.empty()) engine::Application::SetSystemLanguage(mOptions.language);
    if (!mOptions.clock.empty()) {
        double t = 0;
        if (!engine::Clock::ParseIso8601(mOptions.clock, t)) {
            engine::LogError("--clock: '", mOptions.clock, "' is not a UTC time like 2026-12-27T10:00:00Z");
            mStatus = kExitCannotStart;
            return false;
        }
        mEngine->clock().SetNow(t);
    }
    // The clock and the seed are set before RunEntry, so the game's first code already sees them.
    if (mOptions.seed) mEngine->Seed(*mOptions.seed);
    bundle::BundleManager::Instance().Init(mOptions.bundle.empty() ? bundle::BundleManager::DefaultRoot() : mOptions.bundle);

    if (!mOptions.script.empty()) {
        // The script is loaded before a backend is chosen, because UsesShots helps decide whether
        // a drawing one is wanted.
        mScript = std::make_unique<ScriptRunner>(*mEngine);
        if (!mScript->LoadFile(mOptions.script)) {
            mStatus = kExitFailed;
            return false;
        }
    }
    bool wantsPictures = mOptions.shotAfter >= 0 || (mScript && mScript->UsesShots());

    if (mOptions.headless) {
        // Pictures need a drawing backend; without one the headless host still runs and `shot` says why it cannot.
        if (wantsPictures && Factory()) {
            mBackend = Factory()(BackendMode::Offscreen);
            // If the offscreen backend cannot start it is dropped, and the plain headless one
            // below takes over instead of ending the run.
            if (mBackend && !mBackend->Init(*mEngine)) mBackend.reset();
        }
        if (!mBackend) {
            mBackend = std::make_unique<HeadlessBackend>();
            mBackend->Init(*mEngine);
        }
        // HeadlessBackend::Init has set this already, but an offscreen backend from the factory
        // may not have.
        engine::Application::SetHeadless(true);
    } else {
        if (!Factory()) {
            engine::LogError("this build has no window backend (it needs SDL2); run with --headless");
            mStatus = kExitCannotStart;
            return false;
        }
        // Without a display SDL falls back to drawing into memory, and the game would run unseen forever.
        if (!DisplayAvailable()) {
            engine::LogError("no display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                             "run with --headless");
            mStatus = kExitCannotStart;
            return false;
        }
        mBackend = Factory()(BackendMode::Window);
        if (!mBackend) engine::LogError("cannot open the game window; run with --headless");
        // A backend that fails to start has said why on stderr (a missing display, as a rule).
        if (!mBackend || !mBackend->Init(*mEngine)) {
            mBackend.reset();
            mStatus = kExitCannotStart;
            return false;
        }
    }
    // Must come before RunEntry, which may instantiate a scene from the bundle.
    bundle::RegisterBuiltInComponents();
    if (mScript) mScript->SetBackend(mBackend.get());
    if (mScript) mScript->SetFrameStep([this] { StepFrame(); });

    // Set before the entry runs, so Shutdown will destroy whatever the entry creates.
    mStarted = true;
    RunEntry();
    return true;
}

// A registered game entry takes precedence; the placeholder scene is tried just when there is
// none.
void Host::RunEntry() {
    if (auto& entry = GameEntry()) {
        engine::Guard("game entry", entry);
        return;
    }
    auto& bm = bundle::BundleManager::Instance();
    if (bm.Exists(kPlaceholderScene))
        bundle::Instantiate(kPlaceholderScene);
    else
        engine::LogWarning("nothing to show: no game entry, and no ", kPlaceholderScene, " in ", bm.root());
}

// Returns the seconds the engine advances by: a fixed 1/60 without a real-time backend or with a
// script, otherwise the measured time since the previous frame.
double Host::FrameDelta() {
    if (!mBackend || !mBackend->RealTime()) return 1.0 / 60.0;
    if (mScript) {
        // A script counts its waits in frames of 1/60 s; in a window they are paced to the clock, so
        // the game runs as fast as it is watched and a script's `wait` means the same time as headless.
        double now = SteadyNow();
        if (mLastFrame > 0) {
            // If the last frame began 5 ms ago, this sleeps for about 11.7 ms. The time is read
            // again after the sleep, so the next wait counts from the wake-up.
            double left = 1.0 / 60.0 - (now - mLastFrame);
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
        mLastFrame = SteadyNow();
        return 1.0 / 60.0;
    }
    double now = SteadyNow();
    // A zero mLastFrame marks the first frame, which has nothing to measure from and takes 1/60 s.
    // Later, a gap of 2 s is cut to 0.1 s.
    double dt = mLastFrame > 0 ? now - mLastFrame : 1.0 / 60.0;
    mLastFrame = now;
    // A stall (a debugger, a dragged window) must not jump the game ahead.
    return std::clamp(dt, 0.0, 0.1);
}

void Host::StepFrame() {
    // Ctrl+C or SIGTERM ends scripted runs too, through the game's own quit.
    if (gStop && !mEngine->quitRequested()) {
        mStoppedBySignal = true;
        mEngine->Quit();
    }
    // Events go in before the step so that this frame reacts to them, and the picture is taken
    // after Present so that it shows the frame just stepped.
    if (mBackend) mBackend->PumpEvents(*mEngine);
    mEngine->Step(FrameDelta());
    if (mBackend) mBackend->Present(*mEngine);
    // Summed steps of 1/60 can end a hair below a whole second; the 1e-9 keeps that rounding from
    // delaying the picture by a frame.
    if (mOptions.shotAfter >= 0 && !mShotDone && mEngine->time().time + 1e-9 >= mOptions.shotAfter) {
        // Set before the attempt, so a failed picture is not tried again every frame.
        mShotDone = true;
        if (!mBackend || !mBackend->Screenshot(*mEngine, mOptions.shotFile)) mStatus = kExitFailed;
    }
}

int Host::Run() {
    if (!mStarted) return mStatus;
    if (mScript) {
        if (!mScript->Run()) mStatus = kExitFailed;
        // Catches a stop that StepFrame did not record, because it came after the last frame or
        // when the game was already quitting.
        if (gStop && !mStoppedBySignal) mStoppedBySignal = true;
        if (mStoppedBySignal) {
            engine::LogError("stopped by a signal before the script ended");
            mStatus = kExitFailed;
        }
    } else {
        // A target rate of 0 or less counts as 1, which avoids dividing by zero. At 60 the period
        // is about 16.7 ms, so a frame that took 6 ms is followed by a sleep of about 10.7 ms.
        // This pacing applies to headless runs without a script too.
        const double period = 1.0 / std::max(1, engine::Application::TargetFrameRate());
        while (!mEngine->quitRequested() && !gStop) {
            double start = SteadyNow();
            StepFrame();
            if (mShotDone) break;  // a timed picture without a script ends the run
            double left = period - (SteadyNow() - start);
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
    // The game hears about the end in every case, as when the player closes it.
    mEngine->Quit();
    return mStatus;
}

int Host::Main() {
    // A failed Start needs no Shutdown, which would return at once; the destructor releases what
    // was built.
    if (!Start()) return mStatus;
    int status = Run();
    Shutdown();
    return status;
}

void Host::Shutdown() {
    // Main and the destructor both call this, and the flag makes the second call do nothing.
    if (!mStarted) return;
    mStarted = false;
    // The game's objects are destroyed while the backend is still running.
    mEngine->DestroyAll();
    if (mBackend) mBackend->Shutdown();
}

}  // namespace backend
