// The shipped script, run in-process by the scripted driver with the game's own commands: a normal
// game from its start, through stage changes, to the game-over window.
#include <fstream>
#include <sstream>

#include "ScreenFixture.h"
#include "frame/ui/UIAnimationHelper.h"
#include "game/ui/CalendarStageChangeView.h"
#include "game/ui/GameScriptCommands.h"
#include "game/ui/GameWinView.h"
#include "platform/backend/headless/ScriptRunner.h"

namespace screentest {
namespace {

class ScriptFlowTest : public ScreenTest {
protected:
    std::string ReadScript() {
        std::ifstream in(std::string(QUENDRA_SOURCE_DIR) + "/tests/game/ui/data/normal_game.script");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(ScriptFlowTest, NormalGamePlaysThroughAStageChangeToTheGameOverWindow) {
    Quendra::UI::RegisterGameScriptCommands();
    eng->Seed(7);
    // Note every stage the screen shows, frame by frame, through the notifications it reacts to.
    auto probe = std::make_shared<NoteProbe>(std::vector<std::string>{Quendra::NotiName::INIT_NEW_GAME});
    Quendra::GameFacade::Instance()->RegisterMediator(probe);

    backend::ScriptRunner runner(*eng);
    ASSERT_TRUE(runner.LoadText(ReadScript(), "normal_game.script")) << runner.error();
    ASSERT_TRUE(runner.Run()) << runner.error();

    EXPECT_GE(probe->Count(Quendra::NotiName::INIT_NEW_GAME), 1) << "no stage change";
    EXPECT_GE(game->Stage(), 2);
    auto* over = ui->GetUI<Quendra::UI::GameWinView>();
    ASSERT_NE(over, nullptr) << "still playing at stage " << game->Stage();
    EXPECT_EQ(over->score->text, Quendra::UI::UIAnimationHelper::FormatN0(game->Score()));
    EXPECT_GT(game->Score(), 0);
    EXPECT_EQ(Screen()->stageText->text, "Stage " + std::to_string(game->Stage()));
}

TEST_F(ScriptFlowTest, GameCommandsRefuseBadWords) {
    Quendra::UI::RegisterGameScriptCommands();
    backend::ScriptRunner runner(*eng);
    ASSERT_TRUE(runner.LoadText("game sideways\n", "bad.script"));
    EXPECT_FALSE(runner.Run());
    EXPECT_NE(runner.error().find("unknown game type"), std::string::npos) << runner.error();
    // A turn with no game on screen is skipped, not an error.
    backend::ScriptRunner idle(*eng);
    ASSERT_TRUE(idle.LoadText("turn\nturn\n", "idle.script"));
    EXPECT_TRUE(idle.Run()) << idle.error();
}

}  // namespace
}  // namespace screentest
