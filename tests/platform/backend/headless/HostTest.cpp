/*
 * Tests Host inside the test process: how it parses options, what it sets up in Start, how Run
 * steps the frames and which exit status comes out. Most tests build HostOptions with the
 * fixture's Headless, adjust them, and drive a Host by Start and Run or by Main alone. Where a
 * drawing backend is needed, a factory supplies a fake that opens no window and notes what it was
 * asked in static fields. The game entry, the backend factory and the bundle root outlive a Host,
 * so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "HeadlessTestSupport.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Application.h"

using namespace engine;
using namespace headlesstest;
using backend::Host;
using backend::HostOptions;
using testtypes::Lines;
using testtypes::TempDir;

namespace {

// Sets an environment variable (or removes it, for null) for one scope.
class ScopedEnv {
public:
    // The old value is copied, since the pointer from getenv may not survive the setenv that
    // follows. mHad keeps a variable that was set but empty apart from one that was not set.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old, mHad = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Several of these in one scope unwind in reverse order, so two on the same variable still end
    // at the value it had before the first.
    ~ScopedEnv() {
        if (mHad) setenv(mName, mOld.c_str(), 1);
        else unsetenv(mName);
    }

private:
    // Not copied: the name must outlive this object, as the string literals used here do.
    const char* mName;
    std::string mOld;
    bool mHad = false;
};

// A drawing backend stand-in: records what the host asks of it.
struct FakeDrawingBackend : backend::Backend {
    // The records are static because the Host holds the instance and a test never sees it. SetUp
    // resets them, apart from lastMode and presentedAt, which mean something only after a backend
    // was made or a frame presented.
    static inline int made = 0;
    static inline backend::BackendMode lastMode = backend::BackendMode::Window;
    static inline bool initOk = true;
    static inline std::vector<std::string> shots;
    static inline bool realTime = false;
    static inline double presentedAt = 0;
    bool Init(Engine&) override {
        // The failing backend gives the reason itself; a test below checks that this is the only
        // line on stderr.
        if (!initOk) engine::LogError("no display; start with --headless");
        return initOk;
    }
    void PumpEvents(Engine&) override {}
    // Keeps only the latest game time, so after a run it tells when the last frame was shown.
    void Present(Engine& eng) override { presentedAt = eng.time().time; }
    bool Screenshot(Engine& eng, const std::string& path) override {
        // The frame count is noted with the path, as in `a.png@2`, so one comparison checks the
        // file, the moment and the number of pictures.
        shots.push_back(path + "@" + std::to_string(eng.time().frameCount));
        return true;
    }
    // Tells the host whether frames should keep to the wall clock. Only the pacing test turns it
    // on.
    bool RealTime() const override { return realTime; }
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDriverTypes();
        FakeDrawingBackend::made = 0;
        FakeDrawingBackend::initOk = true;
        FakeDrawingBackend::shots.clear();
        FakeDrawingBackend::realTime = false;
        // The bundle manager is a singleton and the tests point it at other folders, so its root
        // is kept for TearDown.
        previousRoot = bundle::BundleManager::Instance().root();
    }
    void TearDown() override {
        // An entry may hold references to locals of the test body, which are gone by now; it must
        // not stay registered for the next test.
        Host::SetGameEntry(nullptr);
        Host::SetBackendFactory(nullptr);
        bundle::BundleManager::Instance().Init(previousRoot);
        // Clears the cache after the root is back, so that templates loaded from this test's
        // bundle are not handed to a later test.
        bundle::BundleManager::Instance().ClearCache();
    }
    static void UseFakeBackend() {
        Host::SetBackendFactory([](backend::BackendMode mode) -> std::unique_ptr<backend::Backend> {
            // Counted in the factory and not in Init, so `made` stays 0 when the host gives up
            // before it asks for a backend.
            ++FakeDrawingBackend::made;
            FakeDrawingBackend::lastMode = mode;
            return std::make_unique<FakeDrawingBackend>();
        });
    }
    // Options for a run on the sample bundle with a data folder of the test's own. `script` is the
    // path of a script file, as Script returns it, not its text; the windowed tests start from
    // here too and clear `headless`.
    HostOptions Headless(const std::string& script = "") {
        HostOptions o;
        o.headless = true;
        o.bundle = testtypes::SampleBundle();
        o.dataDir = dir.path() + "/data";
        o.script = script;
        return o;
    }
    // Every call writes the same file, so a new script replaces the last. Tests that use two make
    // the second only after the first host has started.
    std::string Script(const std::string& text) {
        dir.Write("script.txt", text);
        return dir.path() + "/script.txt";
    }
    TempDir dir;
    std::string previousRoot;
};

}  // namespace

TEST(HostArgs, ParsesEveryOption) {
    HostOptions o;
    std::string error;
    // Values come both as a separate argument and after an equals sign, as in `--bundle=/b`;
    // --shot-after takes two, the seconds and the file.
    ASSERT_TRUE(Host::ParseArgs({"--headless", "--data-dir", "/tmp/d", "--lang", "de", "--clock", "2026-12-27T10:00:00Z",
                                 "--seed", "42", "--script", "s.txt", "--bundle=/b", "--shot-after", "1.5", "p.png", "--dev"},
                                o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.language, "de");
    EXPECT_EQ(o.clock, "2026-12-27T10:00:00Z");
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.bundle, "/b");
    EXPECT_DOUBLE_EQ(o.shotAfter, 1.5);
    EXPECT_EQ(o.shotFile, "p.png");
    EXPECT_TRUE(o.dev);

    // The same `o` is passed again on purpose: parsing must begin from the defaults and keep
    // nothing of the earlier call. A negative shotAfter means that no picture was asked for.
    ASSERT_TRUE(Host::ParseArgs({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.dev);
    EXPECT_FALSE(o.seed);
    EXPECT_LT(o.shotAfter, 0);
}

TEST(HostArgs, ClockTakesAZoneAndLeapDays) {
    struct Case {
        const char* text;
        double utc;
    };
    // The first three name one moment: 11:30 less 1:30 and 05:00 plus 5:00 are both 10:00 UTC. The
    // year 2000 is a leap year because it divides by 400, so its 29 February must be accepted.
    const Case cases[] = {
        {"2026-12-27T10:00:00Z", 1798365600},
        {"2026-12-27T11:30:00+01:30", 1798365600},
        {"2026-12-27T05:00:00-05:00", 1798365600},
        {"2024-02-29T00:00:00Z", 1709164800},
        {"2000-02-29T23:59:59Z", 951868799},
    };
    for (const Case& c : cases) {
        double t = 0;
        ASSERT_TRUE(engine::Clock::ParseIso8601(c.text, t)) << c.text;
        EXPECT_DOUBLE_EQ(t, c.utc) << c.text;
    }
}

TEST(HostArgs, RejectsBadOptionsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* expect;
    };
    // Most of the clock cases are one small change away from a good value, so each checks a rule
    // of its own. The last seed is too large for 32 bits, and `nan` and `inf` are words that C
    // number parsing can accept, so they need a refusal too.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--clock", "tomorrow"}, "--clock: 'tomorrow'"},
        {{"--clock", "2026-02-30T10:00:00Z"}, "--clock: '2026-02-30"},  // no such day
        {{"--clock", "2025-02-29T10:00:00Z"}, "--clock"},               // not a leap year
        {{"--clock", "2026-12-27T-1:00:00Z"}, "--clock"},
        {{"--clock", "-2026-12-27T10:00:00Z"}, "--clock"},
        {{"--clock", "2026-12-27T10:00:00"}, "--clock"},  // which zone?
        {{"--clock", "2026-12-27T10:00:00Zjunk"}, "--clock"},
        {{"--clock", "2026-12-27T10:00:00+01:00x"}, "--clock"},
        {{"--clock", "2026-12-27T10:00:60Z"}, "--clock"},
        {{"--clock", "2026-12-27 10:00:00Z"}, "--clock"},
        {{"--clock", "2026-12-27T10:00:00+15:00"}, "--clock"},
        {{"--shot-after", "nan", "x.png"}, "--shot-after: 'nan'"},
        {{"--shot-after", "inf", "x.png"}, "--shot-after: 'inf'"},
        {{"--seed", "-3"}, "--seed: '-3'"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--shot-after", "soon", "x.png"}, "--shot-after: 'soon'"},
        {{"--shot-after", "2"}, "needs SECONDS and FILE"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--dev=1"}, "--dev takes no value"},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(Host::ParseArgs(c.args, o, error)) << c.args[0];
        // Looks for a part of the message only, so the wording around it may change.
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

TEST_F(HostTest, AppliesSettingsAndRunsTheGameEntryOnceBeforeTheFirstFrame) {
    std::vector<std::int64_t> entryFrames;
    Host::SetGameEntry([&] { entryFrames.push_back(Engine::Current().time().frameCount); });
    HostOptions o = Headless(Script("frames 3\n"));
    o.language = "ja";
    o.clock = "2026-12-27T10:00:00Z";
    o.seed = 7;
    Host host(o);
    ASSERT_TRUE(host.Start());
    // Start has already run the entry, with the frame count still at 0. The size check after Run
    // shows that it is not called again.
    EXPECT_EQ(entryFrames, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(Application::SystemLanguage(), "ja");
    EXPECT_EQ(Application::PersistentDataPath(), dir.path() + "/data");
    EXPECT_TRUE(Application::IsHeadless());
    EXPECT_EQ(host.engine().clock().UtcNowSeconds(), 1798365600);
    int draw = host.engine().RandomRange(0, 1000000);
    std::mt19937 expected(7);
    // The upper bound of RandomRange is exclusive, hence 999999 here. Seed 7 gives the same number
    // only if this is the first draw, so neither Start nor the entry may use the engine's
    // generator before it.
    EXPECT_EQ(draw, std::uniform_int_distribution<int>(0, 999999)(expected));
    EXPECT_EQ(bundle::BundleManager::Instance().root(), testtypes::SampleBundle());
    EXPECT_EQ(host.Run(), backend::kExitOk);
    EXPECT_EQ(host.engine().time().frameCount, 3);
    EXPECT_EQ(host.engine().clock().UtcNowSeconds(), 1798365600);  // 3 frames are 0.05 s
    EXPECT_EQ(entryFrames.size(), 1u);
    // The language is static state of Application that TearDown does not touch, so it is cleared
    // here.
    Application::SetSystemLanguage("");
}

// The headless script test: the game entry loads a small template, the script taps its button, the dump shows it.
TEST_F(HostTest, ScriptTapsAButtonOfATemplateAndTheDumpShowsIt) {
    Host::SetGameEntry([] { bundle::Instantiate("Assets/Test/tap_scene.prefab"); });
    std::string dump = dir.path() + "/dump.json";
    Host host(Headless(Script("frames 1\ntap OkButton\ntap CancelButton\ntap CancelButton\ndump " + dump + "\nquit\n")));
    int quits = 0;
    // The engine exists as soon as the Host is constructed, so a listener can be connected before
    // Main starts anything.
    host.engine().OnQuit().Connect([&] { ++quits; });
    EXPECT_EQ(host.Main(), backend::kExitOk);
    EXPECT_EQ(quits, 1);
    nlohmann::json d = ReadJson(dump);
    ASSERT_TRUE(d.is_object()) << ReadAll(dump);
    // One frame, then three taps of two frames each: 1 + 3 * 2 = 7.
    EXPECT_EQ(d["frame"], 7);
    EXPECT_EQ(Entry(d, "Canvas/Panel/OkButton[1]")["taps"], 1);  // the active one, after its hidden namesake
    EXPECT_EQ(Entry(d, "Canvas/Panel/CancelButton")["taps"], 2);
}

TEST_F(HostTest, ScriptFailureGivesExitStatusOne) {
    Host host(Headless(Script("frames 1\ntap Nowhere\n")));
    testing::internal::CaptureStderr();
    int status = host.Main();
    std::string err = testing::internal::GetCapturedStderr();
    // The run did start and then failed, which is kExitFailed; a script that cannot be read gives
    // kExitCannotStart, as the next test shows.
    EXPECT_EQ(status, backend::kExitFailed);
    EXPECT_NE(err.find("script.txt:2: tap: no active object 'Nowhere'"), std::string::npos) << err;
}

TEST_F(HostTest, ScriptThatCannotBeReadFailsBeforeStarting) {
    Host host(Headless(dir.path() + "/missing.txt"));
    testing::internal::CaptureStderr();
    // The script is read during Start, so a wrong path shows up before a frame has run.
    EXPECT_FALSE(host.Start());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(host.status(), backend::kExitCannotStart);
    EXPECT_NE(err.find("missing.txt"), std::string::npos);
}

TEST_F(HostTest, WithoutAGameEntryThePlaceholderSceneOpens) {
    dir.Write("bundle/Assets/Game/GameRes/Scenes/scene_main.prefab",
              R"({"name": "Placeholder", "children": [{"name": "Title"}]})");
    HostOptions o = Headless(Script("frames 1\n"));
    o.bundle = dir.path() + "/bundle";
    Host host(o);
    ASSERT_TRUE(host.Start());
    EXPECT_TRUE(host.engine().Find("Placeholder/Title"));

    // An empty bundle folder: a warning, and the run goes on.
    HostOptions empty = Headless(Script("frames 1\n"));
    empty.bundle = dir.path() + "/nothing";
    // The folder has to exist: an empty bundle only brings a warning, while a missing one is
    // refused at the start.
    std::filesystem::create_directories(empty.bundle);
    Host other(empty);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(other.Start());
    auto lines = Lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("scene_main.prefab"), std::string::npos);
    EXPECT_EQ(other.Run(), backend::kExitOk);
}

TEST_F(HostTest, WindowedWithoutADrawingBackendExplainsAndFails) {
    HostOptions o = Headless();
    o.headless = false;
    Host host(o);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host.Start());
    auto lines = Lines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(host.status(), backend::kExitCannotStart);
    // Exactly one line: the user gets the reason once, without follow-up errors.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("--headless"), std::string::npos);

    // A drawing backend that cannot open its window has its say, and the run fails the same way.
    UseFakeBackend();
    FakeDrawingBackend::initOk = false;
    // Naming a driver gets the host past its own check for a display, so that the backend is made
    // and its Init can fail even on a machine without one.
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    Host again(o);
    testing::internal::CaptureStderr();
    EXPECT_EQ(again.Main(), backend::kExitCannotStart);
    lines = Lines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(lines, (std::vector<std::string>{"error: no display; start with --headless"}));
    EXPECT_EQ(FakeDrawingBackend::lastMode, backend::BackendMode::Window);
}

TEST_F(HostTest, WindowedWithoutADisplayDoesNotStartAnUnseenGame) {
    UseFakeBackend();
    // All three must be unset, since a driver chosen by name counts as much as a display. They
    // stay unset to the end of the test, so in the second half it is the driver alone that lets
    // the window be tried.
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
    HostOptions o = Headless();
    o.headless = false;
    Host host(o);
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.Main(), backend::kExitCannotStart);
    auto lines = Lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
    // The host refuses by itself, before it calls the factory.
    EXPECT_EQ(FakeDrawingBackend::made, 0);

    // A display, or a driver asked for on purpose, lets the window backend try.
    ScopedEnv chosen("SDL_VIDEODRIVER", "offscreen");
    HostOptions w = Headless(Script("frames 2\n"));
    w.headless = false;
    Host shown(w);
    EXPECT_EQ(shown.Main(), backend::kExitOk);
    EXPECT_EQ(FakeDrawingBackend::made, 1);
    EXPECT_EQ(FakeDrawingBackend::lastMode, backend::BackendMode::Window);
}

// A script in a window counts game time as headless does, and runs it at the speed of the clock.
TEST_F(HostTest, AScriptInAWindowStepsWholeFramesPacedToTheClock) {
    UseFakeBackend();
    FakeDrawingBackend::realTime = true;
    ScopedEnv chosen("SDL_VIDEODRIVER", "offscreen");
    HostOptions o = Headless(Script("wait 0.25\n"));
    o.headless = false;
    Host host(o);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(host.Main(), backend::kExitOk);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 0.25 s is 15 steps of 1/60 s. The last frame shown must lie at that game time however long
    // the real frames took.
    EXPECT_NEAR(FakeDrawingBackend::presentedAt, 0.25, 1e-6);
    // The limit is a little under 0.25 s to leave room for timer error. There is no upper limit,
    // because a busy machine may take longer.
    EXPECT_GE(wall, 0.2) << "the frames were not paced";
}

TEST_F(HostTest, HeadlessRunsPickTheDrawingBackendOnlyForPictures) {
    UseFakeBackend();
    {
        Host host(Headless(Script("frames 2\n")));
        EXPECT_EQ(host.Main(), backend::kExitOk);
        EXPECT_EQ(FakeDrawingBackend::made, 0);  // no pictures: the plain headless backend
    }
    {
        // The options are the same as above; only the `shot` line in the script calls for a
        // drawing backend, and it is made for Offscreen use though the run is headless.
        Host host(Headless(Script("frames 2\nshot " + dir.path() + "/a.png\n")));
        EXPECT_EQ(host.Main(), backend::kExitOk);
        EXPECT_EQ(FakeDrawingBackend::made, 1);
        EXPECT_EQ(FakeDrawingBackend::lastMode, backend::BackendMode::Offscreen);
        EXPECT_EQ(FakeDrawingBackend::shots, (std::vector<std::string>{dir.path() + "/a.png@2"}));
    }
}

TEST_F(HostTest, ShotAfterTakesOnePictureAtThatGameTimeAndEndsARunWithoutScript) {
    UseFakeBackend();
    HostOptions o = Headless();
    // Half a second at 60 frames a second is frame 30, hence the `@30` below. There is no script
    // here, so it is the picture that ends the run; without it Main would have nothing to stop at.
    o.shotAfter = 0.5;
    o.shotFile = dir.path() + "/later.png";
    Host host(o);
    EXPECT_EQ(host.Main(), backend::kExitOk);
    EXPECT_EQ(FakeDrawingBackend::shots, (std::vector<std::string>{dir.path() + "/later.png@30"}));

    // Without a drawing backend the picture cannot be taken: a failed run, with the reason.
    Host::SetBackendFactory(nullptr);
    Host plain(o);
    testing::internal::CaptureStderr();
    // The run starts on the plain headless backend and fails only when the picture is due, so the
    // status is kExitFailed and not kExitCannotStart.
    EXPECT_EQ(plain.Main(), backend::kExitFailed);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("SDL backend"), std::string::npos) << err;
}
