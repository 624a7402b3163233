// Saving when the application goes to the background or quits, by game type and state, and continuing
// the saved game at the next launch.
#include <string>
#include <vector>

#include "LaunchFixture.h"
#include "events/CalendarChallengeManager.h"
#include "events/EventActivityManager.h"
#include "game/GameEnums.h"
#include "frame/NumGridData.h"
#include "game/NumGrid.h"
#include "game/SaveManager.h"
#include "game/ui/CoreGameView.h"
#include "lobby/HomePageUI.h"
#include "platform/save/SaveFile.h"
#include "platform/notify/LocalNotifications.h"
#include "services/AdsManager.h"
#include "services/GameAdsManager.h"

namespace launchtest {
namespace {

using QuendraGame::GameState;
using QuendraGame::GameType;
using Quendra::UI::CoreGameView;
using Quendra::UI::HomePageUI;

// Every live digit of the board, row by row, as one text.
std::string Board(QuendraGame::GameManager* gm) {
    std::string out;
    for (const auto& row : gm->GridMatrix()) {
        // A live digit is written as itself; a cleared, empty or missing cell becomes a dot, so a
        // row might read "12.4.....".
        for (const QuendraGame::NumGrid* c : row) out += c && c->IsLive() ? char('0' + c->Value()) : '.';
        out += '/';
    }
    while (out.size() > 10 && out.compare(out.size() - 10, 10, "........./") == 0) out.resize(out.size() - 10);
    // The loop above has cut trailing rows of nine dots and a slash, ten characters each, so
    // boards that differ only in blank rows at the end compare equal. One row stays at least: 30
    // characters of blanks shrink to 20, then to 10, and stop there.
    return out;
}

// Plays on the launched game and then sends it to the background or quits it. A Restart replaces
// the fixture's ui, user and game pointers, so tests copy board, score and stage into values
// beforehand.
class PauseQuitTest : public LaunchTest {
protected:
    // From the home page into a normal game, past its opening banner, until the board takes taps.
    void NewGame() {
        // The same button continues a saved game, so tests also call this after a Restart to get
        // the old board back. A failed ASSERT leaves only this helper, not the calling test.
        auto* home = Open<HomePageUI>();
        ASSERT_NE(home, nullptr);
        Tap(home->newPlayGame);
        for (int i = 0; i < 400 && !game->IsPlaying(); ++i) eng->StepFrames(1);
        ASSERT_TRUE(game->IsPlaying());
        eng->StepSeconds(0.5);
    }
    // Clears the first pairs the rules allow, as a player would by two taps.
    void Moves(int n) {
        for (int i = 0; i < n; ++i) {
            // Searched anew on each round, because the previous move changed the board and its
            // pairs.
            const auto pairs = game->FindClearableGrids();
            ASSERT_FALSE(pairs.empty());
            game->SelectGrid(pairs.front().grid2);
            game->SelectGrid(pairs.front().grid1);
            eng->StepSeconds(1.0);  // the score gain comes back to the running score
        }
    }
    // The last pair cleared: every digit greyed, the stage banner pending.
    void ClearBoard() {
        // Each live cell is given its own value again with the cleared flag set. The rules are
        // bypassed, so the tests call ForceGameWin afterwards. ApplyNumGridData takes Y before X.
        for (const auto& row : game->GridMatrix())
            for (QuendraGame::NumGrid* c : row)
                if (c && c->IsLive()) {
                    Quendra::NumGridData d(c->Value(), Quendra::MTColor::yellow, true);
                    c->ApplyNumGridData(&d, c->Y(), c->X());
                }
    }
    std::string SavedFile() const { return dir + QuendraGame::SaveManager::SAVE_FILE; }
};

TEST_F(PauseQuitTest, AGameLeftByPauseAndQuitContinuesAtTheNextLaunch) {
    LaunchPastTutorial();
    NewGame();
    Moves(3);
    const std::string board = Board(game);
    const std::int32_t score = game->Score();
    ASSERT_GT(score, 0);
    eng->SetPaused(true);
    EXPECT_TRUE(std::filesystem::exists(SavedFile()));
    Restart();  // quit, and start again
    ASSERT_TRUE(IsOpen(HomePageUI::kFullClassName));
    NewGame();
    EXPECT_EQ(Board(game), board);
    EXPECT_EQ(game->Score(), score);
    EXPECT_EQ(game->GameType(), GameType::Normal);
}

TEST_F(PauseQuitTest, PauseOrQuitBeforeAnyGameKeepsTheSavedGame) {
    LaunchPastTutorial();
    NewGame();
    Moves(2);
    eng->SetPaused(true);
    const std::string board = Board(game);
    Restart();
    // On the home page, nothing loaded: neither the background nor the quit may write an empty game.
    const auto before = std::filesystem::last_write_time(SavedFile());
    eng->SetPaused(true);
    eng->SetPaused(false);
    Restart();
    EXPECT_EQ(std::filesystem::last_write_time(SavedFile()), before);
    NewGame();
    EXPECT_EQ(Board(game), board);
}

TEST_F(PauseQuitTest, AWonStageIsKeptAndTheNextStageOpensWhenContinued) {
    LaunchPastTutorial();
    NewGame();
    Moves(1);
    const std::int32_t stage = game->Stage();
    const std::int32_t score = game->Score();
    ClearBoard();
    game->ForceGameWin();
    ASSERT_EQ(game->GameState(), GameState::Win);
    Restart();
    NewGame();
    // The saved game is the won stage, and the next one opens some frames after play resumes. If
    // it never opens, the loop ends after 300 frames and the check below fails.
    for (int i = 0; i < 300 && game->Stage() == stage; ++i) eng->StepFrames(1);
    EXPECT_EQ(game->Stage(), stage + 1);
    EXPECT_EQ(game->Score(), score);
}

TEST_F(PauseQuitTest, AWonChallengeStageIsKeptAndTheNextStageOpensWhenContinued) {
    LaunchPastTutorial();
    // Used before and after the restart, so it fetches the calendar manager on each call and reads
    // ui and game through the fixture, instead of holding pointers from the earlier launch.
    auto enterToday = [this] {
        auto* calendar = QuendraGame::CalendarChallengeManager::Instance();
        calendar->SetHasEnterDate(Quendra::TimeTool::GetDate());
        const std::string key = QuendraGame::CalendarChallengeManager::GetDataKey(Quendra::TimeTool::GetDate());
        // A record is added only when the day has none; on the second entry an unconditional add
        // could put a blank record in place of the saved one.
        if (!calendar->GetCalendarChallengeStruct(key)) calendar->AddCalendarChallenge(key, QuendraGame::CalendarChallengeStruct(key));
        ui->CloseUIWindow(HomePageUI::kFullClassName, false);
        Quendra::EventManager::Send(Quendra::GameEvents::DiagonalGameStart(static_cast<int>(GameType::Challenge)));
        for (int i = 0; i < 400 && !game->IsPlaying(); ++i) eng->StepFrames(1);
        ASSERT_TRUE(game->IsPlaying());
        eng->StepSeconds(0.5);
    };
    enterToday();
    Moves(1);
    const std::int32_t stage = game->Stage();
    const std::int32_t score = game->Score();
    ClearBoard();
    game->ForceGameWin();
    Restart();
    enterToday();
    for (int i = 0; i < 300 && game->Stage() == stage; ++i) eng->StepFrames(1);
    EXPECT_EQ(game->Stage(), stage + 1);
    EXPECT_EQ(game->Score(), score);
    EXPECT_FALSE(game->IsAllGridEmpty()) << "the new stage's digits";
}

TEST_F(PauseQuitTest, ALostGameIsNotSavedButTheAdRevenueIs) {
    LaunchPastTutorial();
    NewGame();
    Moves(1);
    eng->SetPaused(true);
    const auto kept = std::filesystem::last_write_time(SavedFile());
    // The pause before this saved a running game and fixed the file time; from here on a pause
    // must leave that file alone.
    game->SetGameState(GameState::Lose);
    // Removed so that its presence at the end proves the second pause wrote it, not the first.
    std::filesystem::remove(dir + "/GoogleAdsTaichiData");
    eng->SetPaused(false);
    eng->SetPaused(true);
    EXPECT_EQ(std::filesystem::last_write_time(SavedFile()), kept);
    EXPECT_TRUE(std::filesystem::exists(dir + "/GoogleAdsTaichiData"));
}

TEST_F(PauseQuitTest, QuittingAChallengeStartsTheDayOverOnlyWhenItWasLost) {
    struct Case {
        GameState state;
        bool zeroed;
    };
    // With 40 points earned, Lose must bring the day's record to 0 and the game type to None; Win
    // and Running must leave a non-zero record and the Challenge type.
    for (const Case c : {Case{GameState::Lose, true}, Case{GameState::Win, false}, Case{GameState::Running, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        LaunchPastTutorial();
        auto* calendar = QuendraGame::CalendarChallengeManager::Instance();
        calendar->SetHasEnterDate(Quendra::TimeTool::GetDate());
        const std::string key = QuendraGame::CalendarChallengeManager::GetDataKey(Quendra::TimeTool::GetDate());
        QuendraGame::CalendarChallengeStruct rec(key);
        rec.earnScore = 40;
        calendar->AddCalendarChallenge(key, rec);
        ui->CloseUIWindow(HomePageUI::kFullClassName, false);
        game->StartDiagonalGame(false, GameType::Challenge);
        // Gives the running game a score above zero, so a record of 0 after the quit comes from
        // the reset and not from an unplayed game.
        game->AddScore(40, QuendraGame::AddScorePos::None);
        game->SetGameState(c.state);
        ASSERT_GT(game->Score(), 0);
        ASSERT_EQ(game->GameType(), GameType::Challenge);
        ASSERT_EQ(game->GameState(), c.state);
        eng->Quit();
        auto* saved = calendar->GetCalendarChallengeStruct(key);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->earnScore == 0, c.zeroed);
        EXPECT_EQ(game->GameType() == GameType::None, c.zeroed) << "only a lost day resets the game";
        EXPECT_FALSE(calendar->SaveCalls().empty());
        // Each state needs its own launch and data folder, so the fixture is cycled by hand.
        // Ending on SetUp leaves a live fixture for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(PauseQuitTest, ChallengeAndEventProgressIsSavedOnPauseOnlyWhileTheirGameRuns) {
    LaunchPastTutorial();
    auto* calendar = QuendraGame::CalendarChallengeManager::Instance();
    auto* events = QuendraGame::EventActivityManager::Instance();
    // First round on the home page, with no game running: neither manager may be asked to save.
    eng->SetPaused(true);
    eng->SetPaused(false);
    EXPECT_TRUE(calendar->SaveCalls().empty());
    EXPECT_TRUE(events->SaveCalls().empty());
    ui->CloseUIWindow(HomePageUI::kFullClassName, false);
    game->StartDiagonalGame(false, GameType::Event);
    game->SetGameState(GameState::Running);
    eng->SetPaused(true);
    // Exactly one save, and by the event manager alone, since the running game is of the Event
    // type.
    EXPECT_EQ(events->SaveCalls().size(), 1u);
    EXPECT_TRUE(calendar->SaveCalls().empty());
    // Back in the foreground the ad marks are cleared.
    Parlow::Scripts::Ads::GameAdsManager::Instance()->SetIsRvPlayed(true);
    // Both marks are set while paused, so the checks after the return show that coming back
    // cleared them.
    Quendra::AdsManager::Instance()->SetShowAdPausedGame();
    eng->SetPaused(false);
    EXPECT_FALSE(Parlow::Scripts::Ads::GameAdsManager::Instance()->IsRvPlayed());
    EXPECT_FALSE(Quendra::AdsManager::Instance()->IsShowAdPausedGame());
}

TEST_F(PauseQuitTest, RemindersAreScheduledOnlyWhenWantedAndAllowed) {
    LaunchPastTutorial();
    struct Case {
        bool wanted, allowed;
    };
    // Each condition is first tried without the other, then both together. The loop changes the
    // player's choice and the environment between pauses, so both must be read anew at each pause.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        user->SetPopNoti(c.wanted);
        ::setenv("QUENDRA_NOTIFICATIONS", c.allowed ? "on" : "off", 1);
        eng->SetPaused(true);
        EXPECT_EQ(!notify::LocalNotifications::Scheduled().empty(), c.wanted && c.allowed) << c.wanted << c.allowed;
        eng->SetPaused(false);
        EXPECT_TRUE(notify::LocalNotifications::Scheduled().empty()) << "coming back cancels them";
    }
    ::unsetenv("QUENDRA_NOTIFICATIONS");
}

TEST_F(PauseQuitTest, TheQuitHandlerRunsOnce) {
    LaunchPastTutorial();
    NewGame();
    Moves(1);
    auto* facade = Quendra::GameFacade::Instance();
    facade->OnApplicationQuit();
    const auto first = std::filesystem::last_write_time(SavedFile());
    // Changes the board after the first save, so a second run of the handler would have something
    // new to write. The unchanged file time then shows that neither the direct call nor the
    // engine's quit saved again.
    Moves(1);
    facade->OnApplicationQuit();
    eng->Quit();
    EXPECT_EQ(std::filesystem::last_write_time(SavedFile()), first);
}

}  // namespace
}  // namespace launchtest
