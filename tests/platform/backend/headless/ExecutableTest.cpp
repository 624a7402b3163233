/*
 * Checks the built game from outside, as a process started through the shell: its exit status, its
 * stderr and the files its scripts write. Each test has a scratch folder with a small scene in a
 * bundle, and the game starts inside that folder, so relative paths in options and scripts land
 * there. RunGame waits for the game to end; the tests that signal a game or run two at once use
 * SpawnGame and must reap the process themselves. Status 1 stands for a run that failed or was
 * stopped, 2 for one refused before it ran.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "HeadlessTestSupport.h"

using namespace headlesstest;
using testtypes::TempDir;

namespace {

// Runs the built game in the scratch folder; stdout and stderr go to files. The exit status, or -1 when
// the game did not exit on its own (a crash or a signal).
int RunGame(const TempDir& dir, const std::string& args, const std::string& env = "") {
    // `env` is pasted between the env program and the game's path, so it can hold -u options,
    // assignments and even a wrapping command such as `timeout 30`. It and `args` reach the shell
    // unquoted and are split at spaces. The redirections truncate both files, so they hold the
    // latest run alone.
    std::string cmd = "cd '" + dir.path() + "' && env " + env + " '" + std::string(QUENDRA_BINARY_DIR) +
                      "/src/app/quendra' " + args + " > out.txt 2> err.txt";
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Starts the built game in the scratch folder without waiting for it; its process id.
pid_t SpawnGame(const TempDir& dir, const std::string& args) {
    // With exec the game takes the place of the shell and keeps its process id. Without it a
    // signal sent to the returned id could reach the shell and not the game.
    const std::string cmd =
        "cd '" + dir.path() + "' && exec '" + std::string(QUENDRA_BINARY_DIR) + "/src/app/quendra' " + args;
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit ends the child without running the
        // exit handlers or flushing the buffers it copied from the test process.
        _exit(127);
    }
    return pid;
}

// The scene the game shows until it registers its own start, in a bundle folder of the test's own.
const char* kScene = R"({
  "name": "Canvas", "rect": {"sizeDelta": [1080, 1920]},
  "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
  "children": [
    {"name": "Title", "rect": {"sizeDelta": [960, 220], "anchoredPosition": [0, 120]},
     "components": [{"type": "Text", "text": "Quendra", "fontSize": 140}]},
    {"name": "Start", "rect": {"sizeDelta": [400, 150], "anchoredPosition": [0, -400]},
     "components": [{"type": "Image", "color": "#33AA55"}, {"type": "Button"}]}
  ]})";

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so a missing build gives this one message
        // and not a row of confusing ones.
        ASSERT_TRUE(std::filesystem::exists(std::string(QUENDRA_BINARY_DIR) + "/src/app/quendra"))
            << "build the quendra target first";
        dir.Write("bundle/Assets/Game/GameRes/Scenes/scene_main.prefab", kScene);
    }
    // Stderr of the last RunGame; a spawned game shows up here only if its arguments redirect to
    // err.txt.
    std::string Err() const { return ReadAll(dir.path() + "/err.txt"); }
    TempDir dir;
};

}  // namespace

TEST_F(ExecutableTest, HeadlessScriptRunsTheSceneAndWritesTheDump) {
    dir.Write("s.txt", "# the start scene, a tap and a quarter second in\nframes 2\ntap Start\nwait 0.25\ndump out/d.json\nquit\n");
    struct Case {
        const char* how;
        std::string args, env;
    };
    const Case cases[] = {
        {"--bundle", "--headless --data-dir data --seed 3 --clock 2026-12-27T10:00:00Z --bundle bundle --script s.txt", ""},
        {"$QUENDRA_BUNDLE_DIR", "--headless --data-dir data --script s.txt", "QUENDRA_BUNDLE_DIR=bundle"},
    };
    for (const Case& c : cases) {
        // Both cases dump to the same file. Without the removal the second could pass on the dump
        // of the first.
        std::filesystem::remove(dir.path() + "/out/d.json");
        EXPECT_EQ(RunGame(dir, c.args, c.env), 0) << c.how << ": " << Err();
        EXPECT_EQ(Err(), "") << c.how;
        nlohmann::json d = ReadJson(dir.path() + "/out/d.json");
        ASSERT_TRUE(d.is_object()) << c.how << ": " << Err();
        // Two frames from `frames 2`, two for the tap, and 0.25 s at 60 frames a second, which is
        // 15.
        EXPECT_EQ(d["frame"], 2 + 2 + 15);
        auto title = Entry(d, "Canvas/Title");
        ASSERT_TRUE(title.is_object()) << d.dump(1);
        EXPECT_EQ(title["text"], "Quendra");
        // The rect is x, y, width, height from the lower left corner. On the 1080 by 1920 canvas x
        // is 540 - 480 = 60, and y is 960 + 120 - 110 = 970.
        EXPECT_EQ(title["rect"], nlohmann::json::parse("[60, 970, 960, 220]"));
        auto start = Entry(d, "Canvas/Start");
        EXPECT_EQ(start["interactable"], true);
        // The scene gives the colour without alpha; the dump writes it out as opaque.
        EXPECT_EQ(start["color"], "#33AA55FF");
    }
}

TEST_F(ExecutableTest, ScriptErrorsGiveStatusOneNamingTheLine) {
    dir.Write("s.txt", "frames 1\nfly away\n");
    EXPECT_EQ(RunGame(dir, "--headless --data-dir data --bundle bundle --script s.txt"), 1);
    EXPECT_NE(Err().find("s.txt:2: unknown command 'fly'"), std::string::npos) << Err();
    dir.Write("s.txt", "frames 1\ntap Nowhere\n");
    EXPECT_EQ(RunGame(dir, "--headless --data-dir data --bundle bundle --script s.txt"), 1);
    EXPECT_NE(Err().find("s.txt:2: tap: no active object 'Nowhere'"), std::string::npos) << Err();
    // A check that does not hold fails the run as surely as a bad line, after what came before it ran.
    dir.Write("s.txt", "frames 1\nexpect Canvas/Title text Quendra\ndump out/before.json\n"
                       "expect Canvas/Title text Other\ndump out/after.json\n");
    EXPECT_EQ(RunGame(dir, "--headless --data-dir data --bundle bundle --script s.txt"), 1);
    EXPECT_NE(Err().find("s.txt:4: expect Canvas/Title text Other: expected text 'Other', found 'Quendra'"),
              std::string::npos) << Err();
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/out/before.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out/after.json"));
    // 2147483648 is 2 to the 31st, one more than a signed 32-bit integer holds. It must be refused
    // and not wrap to a negative count.
    dir.Write("s.txt", "frames 2147483648\n");
    EXPECT_EQ(RunGame(dir, "--headless --data-dir data --bundle bundle --script s.txt"), 1);
    EXPECT_NE(Err().find("s.txt:1: frames: expected a whole number"), std::string::npos) << Err();
}

TEST_F(ExecutableTest, BadOptionsGiveStatusTwoAndTheUsage) {
    EXPECT_EQ(RunGame(dir, "--headless --bogus"), 2);
    EXPECT_NE(Err().find("unknown option '--bogus'"), std::string::npos) << Err();
    EXPECT_NE(Err().find("usage: quendra"), std::string::npos);
    // Help that was asked for is no error: status 0, and the text goes to stdout, not to stderr as
    // with a bad option.
    EXPECT_EQ(RunGame(dir, "--help"), 0);
    EXPECT_NE(ReadAll(dir.path() + "/out.txt").find("--shot-after"), std::string::npos);
}

TEST_F(ExecutableTest, WindowWithoutADisplaySuggestsHeadless) {
    // No display at all, and a display driver that finds none.
    for (const char* driver : {"-u SDL_VIDEODRIVER", "SDL_VIDEODRIVER=x11"}) {
        // env takes its options before its assignments, so the two -u come first and `driver` may
        // be either kind. `timeout 30` is then the command env runs, with the game as its
        // argument.
        int status = RunGame(dir, "--data-dir data --bundle bundle",
                             std::string("-u DISPLAY -u WAYLAND_DISPLAY ") + driver + " timeout 30");
        EXPECT_NE(status, 0) << driver;
        EXPECT_NE(status, -1) << driver << ": the game must exit, not crash";
        // 124 is the status timeout gives when its limit has passed.
        EXPECT_NE(status, 124) << driver << ": the game kept running without a display";
        EXPECT_NE(Err().find("--headless"), std::string::npos) << driver << ": " << Err();
    }
}

TEST_F(ExecutableTest, UnusableFoldersAndFilesStopTheStartWithAReason) {
    dir.Write("s.txt", "frames 1\nquit\n");
    dir.Write("plain_file", "x");
    std::filesystem::create_directories(dir.path() + "/folder");
    struct Case {
        const char* what;
        std::string args;
        const char* message;
    };
    // Each message must name the path at fault, and each case spoils one option while the others
    // stay usable, so the refusal can only come from that one.
    const Case cases[] = {
        {"script is a folder", "--headless --data-dir data --bundle bundle --script folder", "--script: folder"},
        {"script is missing", "--headless --data-dir data --bundle bundle --script nope.txt", "--script: nope.txt"},
        {"data folder is a file", "--headless --data-dir plain_file --bundle bundle --script s.txt", "plain_file"},
        {"bundle is missing", "--headless --data-dir data --bundle nowhere --script s.txt", "--bundle: no asset folder at nowhere"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunGame(dir, c.args), 2) << c.what;
        EXPECT_NE(Err().find(c.message), std::string::npos) << c.what << ": " << Err();
    }
}

TEST_F(ExecutableTest, ASignalEndsAScriptedRunThroughTheQuitPath) {
    // A day of game time would take far longer than the test waits.
    dir.Write("s.txt", "frames 1\ndump started.json\nwait 86400\nquit\n");
    for (int sig : {SIGTERM, SIGINT}) {
        // The file tells that the game is under way. One left from the previous signal would end
        // the wait below at once.
        std::filesystem::remove(dir.path() + "/started.json");
        pid_t pid = SpawnGame(dir, "--headless --data-dir data --bundle bundle --script s.txt 2> err.txt");
        ASSERT_GE(pid, 0);
        // Polls for at most 400 times 25 ms, or 10 s. The short sleep after it lets the script
        // move on from the dump into its long wait.
        for (int i = 0; i < 400 && !std::filesystem::exists(dir.path() + "/started.json"); ++i) usleep(25 * 1000);
        usleep(50 * 1000);
        kill(pid, sig);
        int raw = 0;
        pid_t done = 0;
        for (int i = 0; i < 100 && done == 0; ++i) {
            // WNOHANG gives 0 while the game still runs and its id once it has ended, so 100
            // rounds of 50 ms make the 5 s limit.
            done = waitpid(pid, &raw, WNOHANG);
            if (done == 0) usleep(50 * 1000);
        }
        if (done == 0) {
            // FAIL leaves the test at once, so the game is killed and reaped first; otherwise it
            // would go on running after the test.
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
            FAIL() << "signal " << sig << " did not end the run within 5 s";
        }
        // A game without a handler would die of the signal itself, and WIFEXITED would be false.
        // Status 1 then says that the script was cut short.
        ASSERT_TRUE(WIFEXITED(raw)) << "signal " << sig << " killed the game instead of ending it";
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        EXPECT_NE(Err().find("stopped by a signal"), std::string::npos) << Err();
    }
}

TEST_F(ExecutableTest, ASecondInstanceOnTheSameDataFolderSaysSoAndStops) {
    dir.Write("first.txt", "frames 1\ndump started.json\nwait 86400\nquit\n");
    dir.Write("second.txt", "frames 1\ndump second.json\nquit\n");
    // The first game has its own error file, because err.txt is rewritten by each RunGame below
    // and must hold only what the second instance says.
    pid_t pid = SpawnGame(dir, "--headless --data-dir data --bundle bundle --script first.txt 2> first-err.txt");
    ASSERT_GE(pid, 0);
    for (int i = 0; i < 400 && !std::filesystem::exists(dir.path() + "/started.json"); ++i) usleep(25 * 1000);
    // The second instance may start only when the first is known to be running; otherwise it could
    // find the folder free.
    ASSERT_TRUE(std::filesystem::exists(dir.path() + "/started.json"));

    EXPECT_EQ(RunGame(dir, "--headless --data-dir data --bundle bundle --script second.txt"), 2);
    EXPECT_NE(Err().find("another instance of the game is using the data folder"), std::string::npos) << Err();
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/second.json")) << "the second instance ran nothing";
    // Another folder is free.
    EXPECT_EQ(RunGame(dir, "--headless --data-dir other --bundle bundle --script second.txt"), 0) << Err();

    kill(pid, SIGTERM);
    int raw = 0;
    // Blocks until the first game is really gone. Sending the signal alone would leave a race for
    // the folder.
    waitpid(pid, &raw, 0);
    // Once the first has ended, the folder is free again.
    std::filesystem::remove(dir.path() + "/second.json");
    EXPECT_EQ(RunGame(dir, "--headless --data-dir data --bundle bundle --script second.txt"), 0) << Err();
    // The run on the other folder wrote this file too, since dump paths follow the working folder
    // and not the data folder. It was removed above, so finding it proves that this run got
    // through.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/second.json"));
}
