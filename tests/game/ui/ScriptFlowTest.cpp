// The shipped script, run in-process by the scripted driver with the game's own commands: a normal
// game from its start, through stage changes, to the game-over window.
#include <fstream>
#include <sstream>

#include "ScreenFixture.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIScriptCommands.h"
#include "game/guide/GuideUiTypes.h"
#include "game/ui/CalendarStageChangeView.h"
#include "game/ui/ChallengeTargetBannerView.h"
#include "game/ui/GameScriptCommands.h"
#include "game/ui/GameWinView.h"
#include "platform/backend/headless/ScriptRunner.h"

namespace screentest {
namespace {

class ScriptFlowTest : public ScreenTest {
protected:
    // Runs a script with the game's and the windows' commands; false (and error) when it fails.
    bool RunScript(const std::string& text) {
        Quendra::UI::RegisterGameScriptCommands();
        Quendra::UI::RegisterUIScriptCommands();
        backend::ScriptRunner runner(*eng);
        bool ok = runner.LoadText(text, "t.script") && runner.Run();
        error = runner.error();
        return ok;
    }
    std::string error;
    std::string ReadScript() {
        std::ifstream in(std::string(QUENDRA_SOURCE_DIR) + "/tests/game/ui/data/normal_game.script");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(ScriptFlowTest, NormalGamePlaysThroughAStageChangeToTheGameOverWindow) {
    Quendra::UI::RegisterGameScriptCommands();
    Quendra::UI::RegisterUIScriptCommands();
    Quendra::UI::RegisterGuideTypes();
    Quendra::UI::RegisterGuideScriptCommands();
    eng->Seed(7);
    // The script starts where a fresh data folder does: on the tutorial, which it skips.
    ASSERT_TRUE(RunScript("guide\n")) << error;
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

TEST_F(ScriptFlowTest, TurnsPlayMovesTheBoardTakesAndLeaveItSettled) {
    eng->Seed(7);
    ASSERT_TRUE(RunScript("game normal\nwait 0.5\n")) << error;
    const int live = LiveDigits();
    ASSERT_TRUE(RunScript("turn 3\n")) << error;
    // Each move clears a pair or adds rows; three moves were made, and the score shown is the score.
    const int additions = 6 - game->LeftAddTimes();
    if (additions == 0)
        EXPECT_EQ(live - LiveDigits(), 6);
    else
        EXPECT_GT(LiveDigits(), live - 6);
    EXPECT_GT(game->Score(), 0);
    EXPECT_EQ(Screen()->scoreText->text, Quendra::UI::UIAnimationHelper::FormatN0(game->Score()));
    EXPECT_EQ(game->PendingGainCount(), 0u);
    // Until a field shows a value: the stage turns over at once, the game goes on.
    ASSERT_TRUE(RunScript("turn until TopBar/StageText text Stage 2\n")) << error;
    EXPECT_EQ(game->Stage(), 2);
    EXPECT_EQ(ui->GetUI<Quendra::UI::GameWinView>(), nullptr);
    // A plain turn is one move and no frames.
    const auto frame = eng->time().frameCount;
    ASSERT_TRUE(RunScript("turn\n")) << error;
    EXPECT_EQ(eng->time().frameCount, frame);
}

TEST_F(ScriptFlowTest, TurnsRefuseBadCountsAndFailWhenTheBoardTakesNoMoreMoves) {
    for (const char* bad : {"turn 1.5", "turn -1", "turn many", "turn 100001", "turn 3 4", "turn until",
                            "turn until A text"}) {
        EXPECT_FALSE(RunScript(std::string(bad) + "\n")) << bad;
        EXPECT_NE(error.find("t.script:1: turn"), std::string::npos) << error;
    }
    // No game on screen: nothing to play, so the object never comes.
    const auto frame = eng->time().frameCount;
    EXPECT_FALSE(RunScript("turn until prefab_game_win_view\n"));
    EXPECT_NE(error.find("t.script:1: turn until prefab_game_win_view: the board took no more moves after 0"),
              std::string::npos) << error;
    EXPECT_LE(eng->time().frameCount - frame, 5 * 60 + 1);  // the wait for the board is bounded
    EXPECT_FALSE(RunScript("turn until TopBar/StageText text Stage 9\n"));
    EXPECT_NE(error.find("found no object 'TopBar/StageText'"), std::string::npos) << error;
    // Moves the board does not take are skipped, as before.
    EXPECT_TRUE(RunScript("turn 2\nturn\n")) << error;
}

TEST_F(ScriptFlowTest, OpenHandsItsWordsToTheWindowAsTypedArguments) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(RunScript("open Quendra.UI.ChallengeTargetBannerView 12345\nwait 0.1\n")) << error;
    auto* banner = ui->GetUI<Quendra::UI::ChallengeTargetBannerView>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->scoreText->text, "12,345");
    // Beyond 32 bits the number stays whole.
    ASSERT_TRUE(RunScript("open Quendra.UI.ChallengeTargetBannerView 5000000000\n")) << error;
    EXPECT_EQ(banner->scoreText->text, "5,000,000,000");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("not a score"), std::string::npos) << err;
    // A word that is no number reaches the window as text, which says it is not a score.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(RunScript("open Quendra.UI.ChallengeTargetBannerView lots\n")) << error;
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the first argument is not a score"), std::string::npos) << err;
    EXPECT_FALSE(RunScript("open Quendra.UI.NoSuchView 1 2\n"));
    EXPECT_NE(error.find("t.script:1: open: Quendra.UI.NoSuchView cannot be opened"), std::string::npos) << error;
}

}  // namespace
}  // namespace screentest
