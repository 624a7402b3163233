// The shipped tutorial script: run in-process by the scripted driver, and run by the built game from a
// fresh data folder, both to the home page with the first-run flag cleared.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GuideFixture.h"
#include "platform/backend/headless/ScriptRunner.h"

namespace guidetest {
namespace {

std::string ScriptPath() { return std::string(QUENDRA_SOURCE_DIR) + "/tests/game/guide/data/tutorial.script"; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class GuideScriptTest : public GuideTest {};

TEST_F(GuideScriptTest, ShippedScriptPlaysTheTutorialToTheHomePage) {
    Quendra::UI::RegisterGuideScriptCommands();
    backend::ScriptRunner runner(*eng);
    ASSERT_TRUE(runner.LoadText(ReadFile(ScriptPath()), "tutorial.script")) << runner.error();
    ASSERT_TRUE(runner.Run()) << runner.error();
    EXPECT_EQ(mgr->guideStep, 10);
    EXPECT_FALSE(GuideExists());
    EXPECT_EQ(EndWindow(), nullptr);
    EXPECT_FALSE(user->FirstEnterGame());
    EXPECT_TRUE(WasLogged("GuideNew08_BackToLobby"));
    if (homeDouble) {
        ASSERT_NE(Home(), nullptr);
        EXPECT_EQ(Home()->refreshes, (std::vector<std::vector<std::string>>{{Quendra::UI::GuideGameWin::SHOW_GUIDE_TIPS}}));
    }
}

TEST_F(GuideScriptTest, GuideCommandsRefuseBadWords) {
    Quendra::UI::RegisterGuideScriptCommands();
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"guidetap 1\n", "expected a row and a column"},
        {"guidetap 1 x\n", "expected a row and a column"},
        {"guidetap -1 0\n", "expected a row and a column"},
        {"guidetap 0 0\n", "has no cell at 0 0"},  // no tutorial open
        {"guide now\n", "takes no arguments"},
    };
    for (const Case& c : cases) {
        backend::ScriptRunner runner(*eng);
        ASSERT_TRUE(runner.LoadText(c.script, "bad.script")) << c.script;
        EXPECT_FALSE(runner.Run()) << c.script;
        EXPECT_NE(runner.error().find(c.error), std::string::npos) << runner.error();
    }
    // With the tutorial open, a cell past its five columns is refused too.
    backend::ScriptRunner runner(*eng);
    ASSERT_TRUE(runner.LoadText("guide\nframes 2\nguidetap 0 5\n", "wide.script"));
    EXPECT_FALSE(runner.Run());
    EXPECT_NE(runner.error().find("has no cell at 0 5"), std::string::npos) << runner.error();
}

// The built game, from a data folder nobody has used: the tutorial runs and the flag is cleared on disk.
TEST(GuideGameRun, TheBuiltGamePlaysTheTutorialFromAFreshDataFolder) {
    const std::string game = std::string(QUENDRA_BINARY_DIR) + "/src/app/quendra";
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "the game is not built";
    std::string tmpl = (std::filesystem::temp_directory_path() / "guide-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const std::string data = tmpl + "/data";
    const std::string cmd = "SDL_AUDIODRIVER=dummy '" + game + "' --headless --data-dir '" + data + "' --script '" +
                            ScriptPath() + "' > '" + tmpl + "/out.txt' 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << ReadFile(tmpl + "/out.txt");
    // The profile on disk says the first run is over.
    std::string profile;
    for (const auto& e : std::filesystem::directory_iterator(data)) profile += ReadFile(e.path().string());
    EXPECT_NE(profile.find("\"firstEnterGame\":false"), std::string::npos) << profile.substr(0, 400);
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}

}  // namespace
}  // namespace guidetest
