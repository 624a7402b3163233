// The game session: starts, stages, targets, the stuck end, revive, the forced win, records and the
// delayed steps that belong to one game.
#include "game/GameFixture.h"

using namespace gametest;
using QuendraGame::AddScorePos;
using QuendraGame::CalendarChallengeManager;
using QuendraGame::CalendarChallengeStruct;
using QuendraGame::EventActivityDataStruct;
using QuendraGame::EventActivityManager;
using QuendraGame::GameMode;
using QuendraGame::GameState;
using QuendraGame::GameType;

namespace {

// Plays game sessions through the fixture and checks what leaves them: window and advertisement
// requests, notifications, statistics and saved files. A test usually starts a game, replaces the
// dealt board with a small text board, taps a pair or adds score, and then steps the engine clock,
// because a gain is settled first and the windows follow later. The state right after a gain and
// the window after a further wait are therefore checked separately. Events sent by hand take the
// part of the screens, such as the stage banner reporting that it has played. Requests pile up in
// one list during a test, so a check for a missing window covers everything asked for up to that
// point.
class SessionTest : public GameTest {
protected:
    // Searches the whole list of requests, so it cannot tell one opening from two. Tests that care
    // about repeats count the entries themselves.
    bool Requested(const std::string& request) const {
        const auto& r = game->WindowRequests();
        return std::find(r.begin(), r.end(), request) != r.end();
    }
    static std::string Open(const char* cls) { return std::string("open ") + cls; }
    int AdCount(const std::string& pos) { return servicestest::CountOf(Ads()->InterAdRequests(), pos); }
    // A challenge for today with that target, entered as the calendar screen does.
    CalendarChallengeStruct* EnterChallenge(int target) {
        // The date entered and the key of the record come from the same day, so the game finds
        // this target when it starts. The returned pointer leads to the manager's own record: a
        // test can keep it and read the completion flag after the win.
        auto* calendar = CalendarChallengeManager::Instance();
        const Quendra::TimeTool::Date today = Quendra::TimeTool::GetDate();
        calendar->SetHasEnterDate(today);
        CalendarChallengeStruct record(CalendarChallengeManager::GetDataKey(today));
        record.targetScore = target;
        return calendar->AddCalendarChallenge(CalendarChallengeManager::GetDataKey(today), record);
    }
    // The level goes into the current level id, the record and the key it is stored under. All
    // three must agree, or the game would look for its target under another level.
    EventActivityDataStruct* EnterEventLevel(int level, int target) {
        auto* events = EventActivityManager::Instance();
        events->SetCurEventParam(QuendraGame::EventParam("20250302_easter", 0, 0, "UI_EASTER_EVENT_TITLE", {}, {}));
        events->SetCurEventLevelId(level);
        EventActivityDataStruct record;
        record.level = level;
        record.targetScore = target;
        return events->AddEventData(level, record);
    }
    // A board with one pair left and no addition: the pair's gain makes the player stuck.
    void LastPairBoard() {
        // The two fives are the last pair, since 1 and 2 are neither equal nor add up to ten.
        // Clearing them gives 1 point and empties their row, which gives 10 more and leaves
        // "12......." as the board. With no additions left the player has no way on.
        SetBoard({"55.......", "12......."});
        game->SetLeftAddTimes(0);
    }
};

TEST_F(SessionTest, AGameStartOpensTheScreenAndAsksForTheStartAdvertisement) {
    StartGame(GameType::Normal);
    // The screen has dealt the first board.
    EXPECT_EQ(game->GameState(), GameState::Running);
    EXPECT_EQ(static_cast<int>(game->GridMatrix().size()), game->InitGridRows());
    EXPECT_EQ(game->GameType(), GameType::Normal);
    EXPECT_EQ(game->GameMode(), GameMode::Diagonal);
    EXPECT_EQ(game->LeftAddTimes(), 6);
    EXPECT_TRUE(Requested(Open(GameManager::CORE_GAME_VIEW)));
    // These counts belong to a single start, so they have to be read before the further starts
    // below add their own requests and notifications.
    EXPECT_EQ(AdCount("diagonal_game_start"), 1);
    EXPECT_EQ(noted->BodiesOf<bool>(Quendra::NotiName::ENABLE_GAME_ZONE_SCROLL), std::vector<bool>{true});
    EXPECT_EQ(noted->Count(Quendra::NotiName::UPDATE_DIAGONAL_STAGE_STATE), 1);
    EXPECT_EQ(noted->Count(Quendra::NotiName::RESET_SCORE_TEXT), 1);
    // A challenge and an event level get five additions where a normal game gets six. The extra
    // starts also give the guide event a chance to be sent again before it is counted.
    StartGame(GameType::Challenge);
    EXPECT_EQ(game->LeftAddTimes(), 5);
    StartGame(GameType::Event);
    EXPECT_EQ(game->LeftAddTimes(), 5);
    // The guide event goes out once per player.
    EXPECT_EQ(AnalyticsCount("ShowGame_Diagonal"), 1);
}

TEST_F(SessionTest, AnEventLevelRemembersTheCardOnTheMap) {
    // The card is chosen before the start, because the start is when the game takes over the
    // index.
    Parlow::Scripts::Game::CardMapManager::Instance()->mCurCardIndex = 2;
    StartGame(GameType::Event);
    EXPECT_EQ(game->cardIndexWhenEnterLevel, 2);
}

TEST_F(SessionTest, ANewBoardComesFromTheGeneratorAndStartsTheStage) {
    StartGame(GameType::Normal);
    EXPECT_EQ(game->GameState(), GameState::Running);
    // A first board holds 27 digits, which is three full rows of nine. The matrix is measured
    // separately, by the configured number of rows.
    EXPECT_EQ(game->GetLeftNumber().size(), 27u);
    EXPECT_EQ(static_cast<int>(game->GridMatrix().size()), game->InitGridRows());
}

TEST_F(SessionTest, TheGeneratorGroupAndWinsChooseTheGenerator) {
    auto* ab = Parlow::Scripts::Game::ABTestManager::Instance();
    // The registration time is set before the test configuration is parsed. If the player still
    // has no group after that, the assertion stops the test, since comparing generators by group
    // would mean nothing.
    user->SetRegTimeStamp(Quendra::TimeTool::ConvertDateStringToTimeStamp("2025-05-01 00:00:00"));
    ab->ParseConfigGenerateAllTests();
    ASSERT_NE(ab->GetGroupId(Quendra::ConstDefine::BRIS_QUEL_NUM_GEN_ABTEST_20250417_NAME), -1);
    StartGame(GameType::Normal);
    ab->ChangeABTest(0);
    auto& gen = game->Generator();
    // Tells which generator the game picked without looking inside it: the random source is set to
    // the same seed before both calls, so equal lists mean the same generator with the same
    // arguments. An extra random draw on either side would shift the sequence and break the
    // comparison.
    const auto same = [&](auto make) {
        eng->Seed(123);
        auto a = game->GenStageNumList();
        eng->Seed(123);
        return a == make();
    };
    // In group 0 the win count decides, with the limit between 3 and 4: three wins still give the
    // easy generator, four give the regular one. In group 1 the configured stages are used
    // instead, with the count still at 4.
    user->SetDiffControlWinCnt(3);
    EXPECT_TRUE(same([&] { return gen.GenEasyDiagonalNumList(3); }));
    user->SetDiffControlWinCnt(4);
    EXPECT_TRUE(same([&] { return gen.GenDiagonalNumList(3); }));
    ab->ChangeABTest(1);
    EXPECT_TRUE(same([&] { return gen.GenStageWithConfig(GameType::Normal, 1); }));
    StartGame(GameType::Challenge);
    ab->ChangeABTest(0);
    EXPECT_TRUE(same([&] { return gen.GenDailyChallengeNumList(3, 1); }));
    StartGame(GameType::Event);
    // Level 17 of the Easter table (row 18) is of difficulty 3.
    EventActivityManager::Instance()->SetCurEventParam(
        QuendraGame::EventParam("20250302_easter", 0, 0, "UI_EASTER_EVENT_TITLE", {}, {}));
    // The level is chosen after the game has started. That is early enough, because the list is
    // generated on demand and the current level is looked up then.
    EventActivityManager::Instance()->SetCurEventLevelId(17);
    EXPECT_TRUE(same([&] { return gen.GenEventNumList(3, 3); }));
}

TEST_F(SessionTest, AClearedBoardLeadsToTheStageBannerAndTheNextStage) {
    StartGame(GameType::Normal);
    SetBoard({"55......."});
    TapPair(0, 0, 1, 0);
    // Half a second is enough for the clear to settle into the win state but too short for the
    // banner, so the two moments can be told apart. The next second brings the banner.
    eng->StepSeconds(0.5);
    ASSERT_EQ(game->GameState(), GameState::Win);
    // The score is kept to show that it carries over into the next stage, while the additions and
    // the stage time start afresh.
    const int score = game->Score();
    EXPECT_FALSE(Requested(Open(GameManager::STAGE_CHANGE_VIEW)));
    eng->StepSeconds(1.0);
    EXPECT_TRUE(Requested(Open(GameManager::STAGE_CHANGE_VIEW)));
    EXPECT_EQ(AdCount("diagonal_show_stage"), 1);
    // Read after the banner has been requested, so the increase checked below comes from starting
    // the next stage and not from clearing the board.
    const int passed = user->PassStageNum();
    // A stage time other than zero is needed here, or the later check for zero would pass without
    // any reset.
    game->SetStageTime(42);
    Quendra::EventManager::Send(Quendra::GameEvents::DiagonalStartNextStage());  // the banner has played
    EXPECT_EQ(game->Stage(), 2);
    EXPECT_EQ(game->LeftAddTimes(), 6);
    EXPECT_EQ(game->Score(), score);
    EXPECT_FLOAT_EQ(game->StageTime(), 0);
    EXPECT_EQ(user->PassStageNum(), passed + 1);
    EXPECT_EQ(game->GameState(), GameState::Running);
    EXPECT_EQ(game->GetLeftNumber().size(), 27u);
    EXPECT_TRUE(QuendraGame::UndoManager::Instance()->DiagonalStack().empty());
    // The stage's steps are gone from the file too.
    save::SaveFile::ResetCache();
    // The fallback is a list with one blank snapshot in it. A missing entry would therefore come
    // back as a list that is not empty and fail the check; a stored empty list passes.
    EXPECT_TRUE(save::SaveFile::Load<std::vector<QuendraGame::DiagonalModeSnapshot>>(
                    QuendraGame::UndoManager::DIAGONAL_MODE_UNDO_KEY, {{}}, QuendraGame::UndoManager::UNDO_FILE)
                    .empty());
    EXPECT_GE(AnalyticsCount("WinStage"), 1);
}

TEST_F(SessionTest, AChallengeGoesOnToItsNextStageWithFiveAdditions) {
    // The target is far out of reach, so clearing the board leads to the next stage instead of
    // winning the challenge.
    EnterChallenge(100000);
    StartGame(GameType::Challenge);
    SetBoard({"55......."});
    TapPair(0, 0, 1, 0);
    // One wait covers both the settling of the clear and the delay of the banner.
    eng->StepSeconds(1.6);
    ASSERT_TRUE(Requested(Open(GameManager::STAGE_CHANGE_VIEW)));
    Quendra::EventManager::Send(Quendra::GameEvents::DiagonalStartNextStage());
    EXPECT_EQ(game->Stage(), 2);
    EXPECT_EQ(game->LeftAddTimes(), 5);
}

TEST_F(SessionTest, AReachedTargetWinsTheChallengeAndSavesItCompleted) {
    // Removes touch locks left from before, so that a count of one below is the lock of this win
    // alone.
    ui->ForceUnlockTouch();
    // A loaded interstitial makes the win hold the touch lock until the advertisement is due.
    // Without one the lock is released at once, as the event level test shows.
    ASSERT_TRUE(servicestest::LoadFormat(*eng, ads::AdFormat::Interstitial));
    CalendarChallengeStruct* record = EnterChallenge(400);
    StartGame(GameType::Challenge);
    SetBoard({"55.......", "12......."});
    game->SetLeftAddTimes(0);
    // 390 stays below the target of 400, so the game goes on. The last pair then adds 11 and
    // reaches 401 while also leaving no move, which puts the target check and the stuck check in
    // competition.
    game->AddScore(390, AddScorePos::Normal);
    ASSERT_EQ(game->GameState(), GameState::Running);
    TapPair(0, 0, 1, 0);  // 1 + 10 for the row: 401, and the player would be stuck too
    eng->StepSeconds(0.45);
    EXPECT_EQ(game->GameState(), GameState::ChallengeWin);
    EXPECT_EQ(ui->LockTouchCount(), 1);
    EXPECT_TRUE(record->isCompleted);
    // A completed challenge keeps no board, so there is nothing to continue from.
    EXPECT_FALSE(record->matrixData.has_value());
    EXPECT_EQ(record->leftAddTimes, 0);
    EXPECT_EQ(CalendarChallengeManager::Instance()->SaveCalls().back(), true);
    EXPECT_FALSE(Requested(Open(GameManager::CALENDAR_WIN_VIEW)));
    // The win unfolds in steps counted from the tap: the state has changed by 0.45 s, the window
    // is requested by 1.1 s, and by 3.15 s the advertisement has been asked for and the touch lock
    // released. The lock spans the whole wait.
    eng->StepSeconds(0.65);
    EXPECT_TRUE(Requested(Open(GameManager::CALENDAR_WIN_VIEW)));
    // Neither the stuck end nor the banner: the target check ends the gain.
    EXPECT_FALSE(Requested(Open(GameManager::CALENDAR_LOSE_VIEW)));
    EXPECT_EQ(ui->LockTouchCount(), 1);
    eng->StepSeconds(2.05);
    EXPECT_EQ(AdCount("challenge_win"), 1);
    EXPECT_EQ(ui->LockTouchCount(), 0);
    EXPECT_GE(AnalyticsCount("WinGame"), 1);
    // A later gain neither reopens the window nor ends the game again.
    game->AddScore(12, AddScorePos::Normal);
    eng->StepSeconds(1.5);
    const auto& r = game->WindowRequests();
    EXPECT_EQ(std::count(r.begin(), r.end(), Open(GameManager::CALENDAR_WIN_VIEW)), 1);
    EXPECT_FALSE(Requested(Open(GameManager::CALENDAR_LOSE_VIEW)));
    // The saved file knows the date is done.
    save::SaveFile::ResetCache();
    // With the cache dropped, this reads the file itself and not the copy in memory.
    auto stored = save::SaveFile::Load<std::map<std::string, CalendarChallengeStruct>>(
        CalendarChallengeManager::SAVE_KEY, {}, CalendarChallengeManager::SAVE_FILE);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored.begin()->second.isCompleted);
    // The saved score is the one at the moment of the win. The 12 points added afterwards are not
    // in it, or it would read 413.
    EXPECT_EQ(stored.begin()->second.earnScore, 401);
}

TEST_F(SessionTest, AnEventLevelWinsAtItsTargetAndSavesTheLevelCompleted) {
    EnterEventLevel(3, 50);
    StartGame(GameType::Event);
    // The board keeps playable digits, so neither a cleared board nor a stuck end can interfere
    // and the score alone decides.
    SetBoard({"55.......", "123456789"});
    game->AddScore(49, AddScorePos::Normal);
    EXPECT_EQ(game->GameState(), GameState::Running);
    // Reaching the target exactly is enough: 49 of 50 leaves the game running, and one more point
    // wins it.
    game->AddScore(1, AddScorePos::Normal);
    EXPECT_EQ(game->GameState(), GameState::ChallengeWin);
    EXPECT_TRUE(EventActivityManager::Instance()->GetEventDataStruct(3)->isCompleted);
    eng->StepSeconds(0.7);
    EXPECT_TRUE(Requested(Open(GameManager::EVENT_WIN_VIEW)));
    EXPECT_EQ(ui->LockTouchCount(), 0);  // no interstitial ready: released at once
}

TEST_F(SessionTest, WithoutARecordTheTargetNeverEndsTheGame) {
    StartGame(GameType::Challenge);  // no date entered
    SetBoard({"55.......", "123456789"});
    // A missing record means there is no target at all. It must not be taken for a target of zero,
    // which this gain would reach at once.
    game->AddScore(100000, AddScorePos::Normal);
    EXPECT_EQ(game->GameState(), GameState::Running);
}

TEST_F(SessionTest, AStuckNormalGameEndsWithTheWinWindowAndItsBookkeeping) {
    StartGame(GameType::Normal);
    LastPairBoard();
    // Saved first, so that the check after the end shows the saved game being removed and not
    // merely absent from the start.
    QuendraGame::SaveManager::Instance()->SaveGame();
    ASSERT_TRUE(QuendraGame::SaveManager::Instance()->IsGridsValid(GameMode::Diagonal));
    const int wins = user->WinCount(), diff = user->DiffControlWinCnt();
    game->SetGameTime(33);
    TapPair(0, 0, 1, 0);
    eng->StepSeconds(0.45);
    EXPECT_EQ(game->GameState(), GameState::Win);
    EXPECT_FALSE(QuendraGame::SaveManager::Instance()->IsGridsValid(GameMode::Diagonal));
    EXPECT_EQ(QuendraGame::SaveManager::Instance()->GetSavedStage(GameMode::Diagonal), 0);
    auto* stats = QuendraGame::StatisticManager::Instance();
    EXPECT_EQ(stats->GetFinishCountByMode(GameMode::Diagonal), 1);
    // The game's clock at its end: the 33 s before the last pair and the moves after.
    EXPECT_FLOAT_EQ(stats->GetTotalTimeByMode(GameMode::Diagonal), game->GameTime());
    EXPECT_GE(stats->GetTotalTimeByMode(GameMode::Diagonal), 33);
    // The game ended on its first stage, and 11 is the score of the one pair with its row. The
    // best score of the running game moves into the statistics and is then set back to zero.
    EXPECT_EQ(stats->GetMaxStageByMode(GameMode::Diagonal), 1);
    EXPECT_EQ(stats->GetMaxScoreByMode(GameMode::Diagonal), 11);
    EXPECT_EQ(user->TempMaxScore(), 0);
    EXPECT_FALSE(Requested(Open(GameManager::GAME_WIN_VIEW)));
    eng->StepSeconds(1.0);
    EXPECT_TRUE(Requested(Open(GameManager::GAME_WIN_VIEW)));
    // In a normal game the stuck end counts as a win. The second counter is the one that steers
    // the choice between the easy and the regular generator.
    EXPECT_EQ(user->WinCount(), wins + 1);
    EXPECT_EQ(user->DiffControlWinCnt(), diff + 1);
}

TEST_F(SessionTest, AStuckChallengeOrEventLosesAndLeavesTheSavedNormalGame) {
    // A saved normal game of one green 4 at stage 2. The losses below share the same save manager
    // and must not remove it.
    QuendraGame::DiagonalModeData saved;
    saved.matrixData = {{{4, Quendra::MTColor::green, false}}};
    saved.stage = 2;
    QuendraGame::SaveManager::Instance()->SaveDiagonalData(saved);
    // The two types differ in more than the window: a lost challenge still raises the player's win
    // count by one, and a lost event level leaves it as it was.
    struct Case {
        GameType type;
        const char* window;
        int winsAdded;
    };
    for (Case c : {Case{GameType::Challenge, GameManager::CALENDAR_LOSE_VIEW, 1},
                   Case{GameType::Event, GameManager::EVENT_LOSE_VIEW, 0}}) {
        if (c.type == GameType::Challenge) EnterChallenge(100000);
        if (c.type == GameType::Event) EnterEventLevel(0, 100000);
        StartGame(c.type);
        LastPairBoard();
        const int wins = user->WinCount();
        TapPair(0, 0, 1, 0);
        eng->StepSeconds(1.5);
        // The state is the same as after a win. What marks this end as a loss is the window that
        // is opened.
        EXPECT_EQ(game->GameState(), GameState::Win);
        EXPECT_TRUE(Requested(Open(c.window))) << c.window;
        EXPECT_EQ(user->WinCount(), wins + c.winsAdded) << c.window;
        EXPECT_TRUE(QuendraGame::SaveManager::Instance()->IsGridsValid(GameMode::Diagonal)) << c.window;
        // A revive after the watched advertisement: two additions, the same board.
        game->GameRevive();
        EXPECT_EQ(game->GameState(), GameState::Running);
        EXPECT_EQ(game->LeftAddTimes(), 2);
        EXPECT_TRUE(Requested(std::string("close ") + c.window)) << c.window;
        // The revive keeps the board as the last pair left it: the fives and their row do not come
        // back.
        EXPECT_EQ(BoardText(), std::vector<std::string>{"12......."});
    }
    EXPECT_EQ(AnalyticsCount("ReviveGame"), 2);
}

TEST_F(SessionTest, TheForcedWinEndsTheStageOnce) {
    StartGame(GameType::Normal);
    // Two digits that cannot pair are still on the board, so the win comes from the forced call
    // and not from a cleared board.
    SetBoard({"12......."});
    game->ForceGameWin();
    EXPECT_EQ(game->GameState(), GameState::Win);
    // The game is already in the win state, so this call must not schedule a second banner or a
    // second advertisement request.
    game->ForceGameWin();
    eng->StepSeconds(1.1);
    const auto& r = game->WindowRequests();
    EXPECT_EQ(std::count(r.begin(), r.end(), Open(GameManager::STAGE_CHANGE_VIEW)), 1);
    EXPECT_EQ(AdCount("diagonal_show_stage"), 1);
}

TEST_F(SessionTest, ANewRecordIsAnnouncedOncePerGameAndOnlyWhileRunning) {
    // The record to beat is 50. The gains bring the score to 30, 60 and 70: the second passes the
    // record and is announced, and the third is higher still but stays silent because the record
    // has already been broken in this game.
    QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(GameMode::Diagonal, 50);
    StartGame(GameType::Normal);
    SetBoard({"55.......", "123456789"});
    game->AddScore(30, AddScorePos::Normal);
    EXPECT_EQ(noted->Count(Quendra::NotiName::BREAK_RECORD), 0);
    EXPECT_EQ(user->TempMaxScore(), 30);
    game->AddScore(30, AddScorePos::Normal);
    EXPECT_EQ(noted->Count(Quendra::NotiName::BREAK_RECORD), 1);
    EXPECT_TRUE(game->SingleUseData().isBreak);
    game->AddScore(10, AddScorePos::Normal);
    EXPECT_EQ(noted->Count(Quendra::NotiName::BREAK_RECORD), 1);
    EXPECT_EQ(user->TempMaxScore(), 70);
    // One update goes out for each of the three gains, including the first, which is still below
    // the record.
    EXPECT_EQ(noted->Count(Quendra::NotiName::UPDATE_MAX_SCORE), 3);
    // Another game: outside the running state the record is kept but not announced.
    StartGame(GameType::Normal);
    SetBoard({"55.......", "123456789"});
    // 80 is above both the stored 50 and the 70 of the first game, so it is a record either way.
    // The recorded notifications are cleared first, because the earlier announcement would
    // otherwise be counted.
    game->SetGameState(GameState::HintGuideState);
    noted->Clear();
    game->AddScore(80, AddScorePos::Normal);
    EXPECT_TRUE(game->SingleUseData().isBreak);
    EXPECT_EQ(noted->Count(Quendra::NotiName::BREAK_RECORD), 0);
}

TEST_F(SessionTest, ARestartFoldsTheRecordInAndStartsWithoutUndoSteps) {
    StartGame(GameType::Normal);
    SetBoard({"55.......", "123456789"});
    // The tap gives the restart something to deal with: 11 points of running best score and a step
    // that could be undone.
    TapPair(0, 0, 1, 0);
    eng->StepSeconds(0.5);
    ASSERT_EQ(user->TempMaxScore(), 11);
    noted->Clear();
    Quendra::EventManager::Send(Quendra::GameEvents::GameAgain(static_cast<int>(GameType::Normal)));
    EXPECT_EQ(QuendraGame::StatisticManager::Instance()->GetMaxScoreByMode(GameMode::Diagonal), 11);
    EXPECT_EQ(user->TempMaxScore(), 0);
    EXPECT_TRUE(user->CanAdsShow());
    EXPECT_EQ(noted->Count(Quendra::NotiName::INIT_NEW_GAME), 1);
    EXPECT_EQ(game->GameState(), GameState::Running);  // the screen built the new board
    EXPECT_GE(AnalyticsCount("StartNewGame"), 1);
    // The number of undo items shows whether the undo did anything. It stays the same because the
    // restart left no step to take back.
    const int undos = user->UndoItemNum();
    Quendra::EventManager::Send(Quendra::GameEvents::Undo());
    EXPECT_EQ(user->UndoItemNum(), undos);
}

TEST_F(SessionTest, RestartingBeforeAnyGameStartsNothing) {
    // No screen is there to build a board, so the state stays at none and no window is requested.
    // Advertisements are allowed all the same.
    Quendra::EventManager::Send(Quendra::GameEvents::GameAgain(static_cast<int>(GameType::Normal)));
    EXPECT_EQ(game->GameState(), GameState::None);
    EXPECT_TRUE(game->WindowRequests().empty());
    EXPECT_TRUE(user->CanAdsShow());
}

TEST_F(SessionTest, AChallengeStartedAfterANormalGameHasNoStepsToUndo) {
    StartGame(GameType::Normal);
    SetBoard({"55.......", "123456789"});
    TapPair(0, 0, 1, 0);
    ASSERT_FALSE(QuendraGame::UndoManager::Instance()->DiagonalStack().empty());
    StartGame(GameType::Challenge);
    // A leftover step would put the normal game's board over this one, so the board is compared
    // along with the item count.
    SetBoard({"123456789"});
    const int undos = user->UndoItemNum();
    Quendra::EventManager::Send(Quendra::GameEvents::Undo());
    EXPECT_EQ(user->UndoItemNum(), undos);
    EXPECT_EQ(BoardText(), std::vector<std::string>{"123456789"});
}

TEST_F(SessionTest, LeavingTheGameCancelsItsDelayedSteps) {
    // The stage banner a second after a cleared board.
    StartGame(GameType::Normal);
    SetBoard({"55......."});
    TapPair(0, 0, 1, 0);
    eng->StepSeconds(0.5);
    ASSERT_EQ(game->GameState(), GameState::Win);
    game->Reset();  // the player goes home
    // Two seconds is well past the moment the banner would have come, so its absence means the
    // step was cancelled and not just late.
    eng->StepSeconds(2.0);
    EXPECT_FALSE(Requested(Open(GameManager::STAGE_CHANGE_VIEW)));
    EXPECT_EQ(AdCount("diagonal_show_stage"), 0);

    // The challenge win window and its interstitial, with the touch lock they hold.
    ASSERT_TRUE(servicestest::LoadFormat(*eng, ads::AdFormat::Interstitial));
    EnterChallenge(10);
    StartGame(GameType::Challenge);
    SetBoard({"55.......", "123456789"});
    game->AddScore(10, AddScorePos::Normal);
    ASSERT_EQ(game->GameState(), GameState::ChallengeWin);
    ASSERT_EQ(ui->LockTouchCount(), 1);
    game->Reset();
    // The reset has to release the lock itself. The step that would have done so is cancelled, and
    // touch would otherwise stay blocked.
    EXPECT_EQ(ui->LockTouchCount(), 0);
    eng->StepSeconds(3.0);
    EXPECT_FALSE(Requested(Open(GameManager::CALENDAR_WIN_VIEW)));
    EXPECT_EQ(AdCount("challenge_win"), 0);

    // The end-of-game window after a stuck end, and a pending addition.
    StartGame(GameType::Normal);
    LastPairBoard();
    TapPair(0, 0, 1, 0);
    eng->StepSeconds(0.45);
    ASSERT_EQ(game->GameState(), GameState::Win);
    game->Reset();
    eng->StepSeconds(1.5);
    EXPECT_FALSE(Requested(Open(GameManager::GAME_WIN_VIEW)));

    StartGame(GameType::Normal);
    SetBoard({"123......"});
    // A pending addition locks touch until its digits are written. Here a new start takes the
    // place of the reset, and it must cancel the addition and release the lock as well.
    Quendra::EventManager::Send(Quendra::GameEvents::AddRows());
    ASSERT_EQ(ui->LockTouchCount(), 1);
    StartGame(GameType::Normal);
    EXPECT_EQ(ui->LockTouchCount(), 0);
    const std::vector<std::string> dealt = BoardText();
    eng->StepSeconds(2.0);
    EXPECT_EQ(BoardText(), dealt);  // the old addition was not written onto the new board
}

TEST_F(SessionTest, AStuckEndComesAfterTheLastAdditionFindsNoPair) {
    StartGame(GameType::Normal);
    SetBoard({"12......."});
    // The single addition copies the remaining 1 and 2 behind themselves, giving "1212.....".
    // Equal digits are kept apart by a live one and neighbours add up to 3, so with no additions
    // left the game is stuck.
    game->SetLeftAddTimes(1);
    Quendra::EventManager::Send(Quendra::GameEvents::AddRows());
    eng->StepSeconds(1.6);
    EXPECT_EQ(BoardText(), std::vector<std::string>{"1212....."});
    EXPECT_EQ(game->GameState(), GameState::Win);
    eng->StepSeconds(1.0);
    EXPECT_TRUE(Requested(Open(GameManager::GAME_WIN_VIEW)));
}

// Each kind of game saves the running progress as one value and its continuation puts back the
// same score, stage, additions left, stage time and board.
TEST_F(SessionTest, EveryContinuationPutsBackTheProgressItsSaveTook) {
    for (GameType type : {GameType::Normal, GameType::Challenge, GameType::Event}) {
        SCOPED_TRACE(static_cast<int>(type));
        Restart();
        if (type == GameType::Challenge) EnterChallenge(100000);
        if (type == GameType::Event) EnterEventLevel(4, 100000);
        StartGame(type);
        // Clearing a small board and starting the next stage gives a score above zero and stage 2,
        // neither of which a fresh game would have.
        SetBoard({"55......."});
        TapPair(0, 0, 1, 0);
        eng->StepSeconds(1.6);
        Quendra::EventManager::Send(Quendra::GameEvents::DiagonalStartNextStage());
        ASSERT_EQ(game->Stage(), 2);
        SetBoard({"12a4.....", "..39....."});
        // The values are chosen to differ from a fresh start, which gives five or six additions
        // and a stage time of zero. A continuation that restored nothing could not match them.
        game->SetLeftAddTimes(3);
        game->SetStageTime(42.5f);
        const QuendraGame::GameProgress saved = game->Progress();
        ASSERT_GT(saved.score, 0);
        if (type == GameType::Normal) QuendraGame::SaveManager::Instance()->SaveGame();
        if (type == GameType::Challenge) CalendarChallengeManager::Instance()->Save(false);
        if (type == GameType::Event) EventActivityManager::Instance()->SaveEventProgData(false);
        const std::vector<std::string> board = BoardText();

        Restart();
        // After the restart just the date or the level is named again. The helpers that add a
        // record are left out on purpose, so the progress has to come from the save.
        if (type == GameType::Challenge) CalendarChallengeManager::Instance()->SetHasEnterDate(Quendra::TimeTool::GetDate());
        if (type == GameType::Event) {
            EventActivityManager::Instance()->SetCurEventParam(
                QuendraGame::EventParam("20250302_easter", 0, 0, "UI_EASTER_EVENT_TITLE", {}, {}));
            EventActivityManager::Instance()->SetCurEventLevelId(4);
        }
        StartGame(type);  // the screen continues the saved game of its type
        const QuendraGame::GameProgress back = game->Progress();
        EXPECT_EQ(back.score, saved.score);
        EXPECT_EQ(back.stage, 2);
        EXPECT_EQ(back.leftAddTimes, 3);
        EXPECT_FLOAT_EQ(back.stageTime, 42.5f);
        EXPECT_EQ(BoardText(), board);
        EXPECT_EQ(back.board, saved.board);
    }
}

}  // namespace
