// The built game started twice on one data folder by the shipped scripts: a game played and left by
// closing the game is continued, same board and score, from the home page of the next start.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameProcessFixture.h"

namespace {

class LaunchScriptTest : public GameProcessTest {
protected:
    static std::string Script(const std::string& name) { return std::string(QUENDRA_SOURCE_DIR) + "/tests/frame/data/" + name; }
    int Run(const std::string& script, const std::string& extra = "") {
        return RunGame("--seed 5 " + extra + " --script '" + script + "'");
    }
    // The game screen's score and every cell of the board in scene order: path, text and colour (a
    // cleared digit is greyed).
    static std::vector<std::string> BoardTexts(const nlohmann::json& dump) {
        std::vector<std::string> out;
        for (const auto& o : dump["objects"]) {
            const std::string path = o.value("path", "");
            if (!o.contains("text") || !o.value("active", false) || path.rfind("Canvas/", 0) != 0) continue;
            if (path.find("prefab_core_game_view") == std::string::npos) continue;
            if (path.find("/ScoreText") != std::string::npos || path.find("prefab_grid_row") != std::string::npos)
                out.push_back(path + " " + o["text"].get<std::string>() + " " + o.value("color", ""));
        }
        return out;
    }
    static bool Has(const nlohmann::json& dump, const std::string& pathPart) {
        for (const auto& o : dump["objects"])
            if (o.value("active", false) && o.value("path", "").find(pathPart) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST_F(LaunchScriptTest, AGameLeftByClosingIsContinuedAtTheNextStart) {
    ASSERT_EQ(Run(Script("launch_new_game.script")), 0) << Read("err.txt");
    nlohmann::json played = Dump("played.json");
    ASSERT_TRUE(played.is_object()) << Read("err.txt");
    const auto board = BoardTexts(played);
    ASSERT_GT(board.size(), 20u);

    ASSERT_EQ(Run(Script("launch_continue.script")), 0) << Read("err.txt");
    nlohmann::json home = Dump("home.json");
    ASSERT_TRUE(home.is_object());
    EXPECT_TRUE(Has(home, "prefab_home_page/Content/Center/NewPlayGame"));
    EXPECT_FALSE(Has(home, "LoadingPage/Logo")) << "the loading screen has ended";
    EXPECT_EQ(BoardTexts(Dump("continued.json")), board);
}

TEST_F(LaunchScriptTest, AScriptThatEndsWhileLoadingFails) {
    std::ofstream(dir + "/short.script") << "frames 2\n";
    EXPECT_EQ(Run(dir + "/short.script"), 1);
    EXPECT_NE(Read("err.txt").find("still loading"), std::string::npos) << Read("err.txt");
    // Without its table file the loading screen stays, and says which file it could not read.
    std::filesystem::create_directories(dir + "/bundle");
    std::filesystem::copy(std::string(QUENDRA_BUNDLE_DIR), dir + "/bundle", std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir + "/bundle/Assets/Game/GameRes/Texts/TableBytes/Table.bytes");
    std::ofstream(dir + "/wait.script") << "frames 120\n";
    EXPECT_EQ(Run(dir + "/wait.script", "--bundle bundle"), 1);
    const std::string err = Read("err.txt");
    EXPECT_NE(err.find("Table.bytes"), std::string::npos) << err;
    EXPECT_NE(err.find("still loading"), std::string::npos) << err;
}
