#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "HeadlessTestSupport.h"

using namespace headlesstest;
using testtypes::TempDir;

namespace {

// Runs the built game with the given arguments; stderr goes to a file. Returns the exit status.
int RunGame(const TempDir& dir, const std::string& args, const std::string& env = "") {
    std::string cmd = "cd '" + dir.path() + "' && env " + env + " '" + std::string(QUENDRA_BINARY_DIR) +
                      "/src/app/quendra' " + args + " > out.txt 2> err.txt";
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(std::string(QUENDRA_BINARY_DIR) + "/src/app/quendra"))
            << "build the quendra target first";
    }
    std::string Err() const { return ReadAll(dir.path() + "/err.txt"); }
    TempDir dir;
};

}  // namespace

TEST_F(ExecutableTest, HeadlessScriptRunsThePlaceholderSceneAndWritesTheDump) {
    dir.Write("s.txt", "# the placeholder scene, a few frames in\nframes 5\ndump out/d.json\nquit\n");
    int status = RunGame(dir, "--headless --data-dir data --seed 3 --clock 2026-12-27T10:00:00Z --script s.txt");
    EXPECT_EQ(status, 0) << Err();
    nlohmann::json d = ReadJson(dir.path() + "/out/d.json");
    ASSERT_TRUE(d.is_object()) << Err();
    EXPECT_EQ(d["frame"], 5);
    auto title = Entry(d, "Canvas/Title");
    ASSERT_TRUE(title.is_object()) << d.dump(1);
    EXPECT_EQ(title["active"], true);
    EXPECT_EQ(title["rect"], nlohmann::json::parse("[60, 970, 960, 220]"));
}

TEST_F(ExecutableTest, ScriptErrorsGiveStatusOneNamingTheLine) {
    dir.Write("s.txt", "frames 1\nfly away\n");
    EXPECT_EQ(RunGame(dir, "--headless --data-dir data --script s.txt"), 1);
    EXPECT_NE(Err().find("s.txt:2: unknown command 'fly'"), std::string::npos) << Err();
}

TEST_F(ExecutableTest, BadOptionsGiveStatusTwoAndTheUsage) {
    EXPECT_EQ(RunGame(dir, "--headless --bogus"), 2);
    EXPECT_NE(Err().find("unknown option '--bogus'"), std::string::npos) << Err();
    EXPECT_NE(Err().find("usage: quendra"), std::string::npos);
    EXPECT_EQ(RunGame(dir, "--help"), 0);
    EXPECT_NE(ReadAll(dir.path() + "/out.txt").find("--shot-after"), std::string::npos);
}

TEST_F(ExecutableTest, WindowWithoutADisplaySuggestsHeadless) {
    int status = RunGame(dir, "--data-dir data", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 30");
    EXPECT_NE(status, 0);
    EXPECT_NE(status, 124) << "the game kept running without a display";
    EXPECT_NE(Err().find("--headless"), std::string::npos) << Err();
}
