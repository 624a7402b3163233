/*
 * Runs a game from its start to its end: it resets the session, chooses the digits of each stage,
 * books score gains and decides when a stage or game is over. Requests arrive as the typed events
 * subscribed in Init; results leave as notifications and window requests. A gain goes out with the
 * ids of its game and undo step, and changes the score only when the screen hands it back to
 * AddScore, which then runs the target, win and lose checks. Reset must precede each new game,
 * because the new game id it sets makes older delayed steps and gains void.
 */
#include "GameManager.h"

#include "events/CalendarChallengeManager.h"
#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/ConstDefine.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "frame/ui/UIManager.h"
#include "game/NumGridRow.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "platform/rx/Timers.h"
#include "profile/UserProxy.h"
#include "services/ABTestManager.h"
#include "services/AdsManager.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"

namespace QuendraGame {

using Parlow::Scripts::Ads::GameAdsManager;
using Parlow::Scripts::Log::GameLogManager;
using Quendra::GameEvents;
using Quendra::NotiName;

namespace {

// Null while there is no facade, so callers test the result and go on without profile data.
Quendra::UserProxy* Profile() {
    auto* facade = Quendra::GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}

Quendra::UI::UIManager* Windows() { return Quendra::UI::UIManager::Instance(); }

}  // namespace

// Made ready before Init, so the item counters and the challenge target work from the first call.
GameManager::GameManager()
    : mNumGenerator(std::make_unique<NumGenerator>()),
      mSingleUseData(std::make_unique<Parlow::Scripts::Game::SingleUseData>()) {}
// The delayed steps and the subscriptions capture this, so both are disposed before the members
// they use are gone.
GameManager::~GameManager() {
    mGameSteps.Dispose();
    for (auto& s : mEventSubscriptions) s.Dispose();
}

// ---- helpers

void GameManager::After(double seconds, std::function<void()> step) {
    // The id is taken when the step is scheduled and compared when it fires: a step scheduled in
    // game 4 does nothing once mGameId is 5, even if its timer still gets through.
    const std::int64_t game = mGameId;
    rx::Timer(seconds)
        .Subscribe([this, game, step = std::move(step)] {
            if (game == mGameId) step();
        })
        .AddTo(mGameSteps);
}

void GameManager::LockTouch() {
    if (auto* ui = Windows()) ui->LockTouch();
    // Counted so that Reset can tell whether a cancelled step has left the screen locked.
    ++mTouchLocksHeld;
}

void GameManager::UnlockTouch(bool all) {
    if (auto* ui = Windows()) {
        if (all)
            ui->ForceUnlockTouch();
        else
            ui->UnlockTouch();
    }
    // A forced unlock releases everything, so the count returns to 0. A single unlock stops at 0,
    // because a negative count would hide the next lock from the test in Reset.
    mTouchLocksHeld = all ? 0 : std::max(0, mTouchLocksHeld - 1);
}

void GameManager::Notify(const char* name) {
    if (auto* facade = Quendra::GameFacade::Instance()) facade->SendNotification(name);
}

void GameManager::Notify(const char* name, std::any body) {
    if (auto* facade = Quendra::GameFacade::Instance()) facade->SendNotification(name, std::move(body));
}

// Sent as a std::string because std::any keeps the exact type: with a const char* inside, a
// receiver casting to std::string would fail.
void GameManager::PlaySound(const char* path) { Notify(NotiName::PLAY_SOUND, std::string(path)); }

void GameManager::OpenWindow(const char* className, bool anim) {
    // Recorded even when there is no UI manager, so the list tells what was asked for, not what
    // really opened.
    mWindowRequests.push_back(std::string("open ") + className);
    if (auto* ui = Windows()) ui->OpenUIWindow(className, anim);
}

void GameManager::CloseWindow(const char* className) {
    mWindowRequests.push_back(std::string("close ") + className);
    if (auto* ui = Windows()) ui->CloseUIWindow(std::string(className), false);
}

bool GameManager::IsPlaying() const {
    return mGameState == QuendraGame::GameState::Running || mGameState == QuendraGame::GameState::HintGuideState ||
           mGameState == QuendraGame::GameState::AddGuideState;
}

// With a score of 120 and gains of 4 and 10 still on their way, this gives 134.
std::int32_t GameManager::ScoreWithPending() const {
    std::int32_t s = mScore;
    for (const auto& g : mPendingGains) s += g.score;
    return s;
}

// ---- Init and Reset

void GameManager::Init() {
    Singleton::Init();
    NumGrid::RegisterType();
    NumGridRow::RegisterType();
    mNumGenerator = std::make_unique<NumGenerator>();
    mScoreCalc = std::make_unique<QuendraGame::ScoreCalc>();
    mSingleUseData = std::make_unique<Parlow::Scripts::Game::SingleUseData>();
    Reset();
    // Init may run again; without disposing the earlier subscriptions each event would be handled
    // twice.
    for (auto& s : mEventSubscriptions) s.Dispose();
    mEventSubscriptions.clear();
    using Quendra::EventManager;
    mEventSubscriptions.push_back(
        EventManager::Register<GameEvents::DiagonalGameStart>().Subscribe([this](const GameEvents::DiagonalGameStart& e) {
            const auto type = static_cast<QuendraGame::GameType>(e.gameType);
            if (type == QuendraGame::GameType::Event)
                cardIndexWhenEnterLevel = Parlow::Scripts::Game::CardMapManager::Instance()->mCurCardIndex;
            StartDiagonalGame(false, type);
        }));
    // The event carries no type here, so the running game decides; whatever is neither an event
    // nor a challenge game takes the normal path.
    mEventSubscriptions.push_back(
        EventManager::Register<GameEvents::DiagonalStartNextStage>().Subscribe([this](const auto&) {
            if (mGameType == QuendraGame::GameType::Event)
                StartEventNextStage();
            else if (mGameType == QuendraGame::GameType::Challenge)
                StartChallengeDiagonalNextStage();
            else
                StartDiagonalNextStage();
        }));
    mEventSubscriptions.push_back(EventManager::Register<GameEvents::ResetGame>().Subscribe([this](const auto&) { Reset(); }));
    mEventSubscriptions.push_back(EventManager::Register<GameEvents::Undo>().Subscribe([this](const auto&) { Undo(); }));
    mEventSubscriptions.push_back(EventManager::Register<GameEvents::Hint>().Subscribe([this](const auto&) { Hint(); }));
    mEventSubscriptions.push_back(
        EventManager::Register<GameEvents::GameAgain>().Subscribe([this](const GameEvents::GameAgain& e) {
            GameAgain(static_cast<QuendraGame::GameType>(e.gameType));
        }));
    mEventSubscriptions.push_back(EventManager::Register<GameEvents::AddRows>().Subscribe([this](const auto&) {
        // In the second after a cleared board or a stuck end nothing may change or be spent.
        if (!IsPlaying()) return;
        // Recorded before the board changes, so that undo can go back to the state without the new
        // rows.
        RecordUndoStep();
        AddNewRows();
    }));
}

// Cells are reset in place and the matrix keeps its size. mGameMode also keeps its value, which
// GameAgain depends on.
void GameManager::Reset() {
    // The delayed steps belong to the game that started them; the touch locks they hold go with them.
    mGameSteps.Clear();
    // The forced unlock is used only when this session holds a lock, so otherwise the locks of
    // other code stay untouched.
    if (mTouchLocksHeld > 0) UnlockTouch(true);
    ++mGameId;
    mPendingGains.clear();
    mStepIds.clear();
    // Until a step is recorded, gains go out with step id -1.
    mCurrentStepId = -1;

    if (mSingleUseData) mSingleUseData->Reset();
    mSelectedGrid.reset();
    mHasClickGrid = false;
    mCurrAddRowsCount = 0;
    mMultiSelectedGrids.clear();
    mGameState = QuendraGame::GameState::None;
    mOpType = QuendraGame::OperationType::None;
    mScore = 0;
    mGameType = QuendraGame::GameType::None;
    Notify(NotiName::RESET_SCORE_TEXT);
    mGameTime = 0;
    mStageTime = 0;
    mStage = 1;
    // The normal count is the default; StartDiagonalGame replaces it for challenge and event
    // games, so it has to do that after Reset.
    mLeftAddTimes = Quendra::ConstDefine::LEFT_NUM_ADD_INIT_TIMES_NORMAL_GAME;
    for (auto& row : mGridMatrix)
        for (NumGrid* cell : row)
            if (cell) cell->Reset();
}

// ---- starting

void GameManager::StartDiagonalGame(bool regame, QuendraGame::GameType gt) {
    // The stage banner of the game before would start its next stage on this one.
    if (auto* ui = Windows()) ui->CloseUIWindow(std::string(STAGE_CHANGE_VIEW), false);
    // Must come before the assignments below, since it sets the state and type to None and the
    // additions to the normal count.
    Reset();
    Parlow::Scripts::Game::ABTestManager::Instance()->CheckOutofDataABTests();
    UndoManager::Instance()->ClearDiagonalStack();
    mGameState = QuendraGame::GameState::Init;
    mGameType = gt;
    mGameMode = QuendraGame::GameMode::Diagonal;
    if (gt == QuendraGame::GameType::Challenge)
        mLeftAddTimes = Quendra::ConstDefine::LEFT_NUM_ADD_INIT_TIMES_CHALLENGE_GAME;
    else if (gt == QuendraGame::GameType::Event)
        mLeftAddTimes = Quendra::ConstDefine::LEFT_NUM_ADD_INIT_TIMES_EVENT_GAME;
    // A replay keeps the game screen and refills it through INIT_NEW_GAME, while a first start
    // opens the screen. The replay first moves the best score of the abandoned game into the
    // statistics, then zeroes it so that the new game collects its own.
    if (regame) {
        if (auto* user = Profile()) {
            StatisticManager::Instance()->UpdateMaxScoreByMode(QuendraGame::GameMode::Diagonal, user->TempMaxScore());
            user->SetTempMaxScore(0);
        }
        GameLogManager::Instance()->SendStartNewGameLog();
        Notify(NotiName::INIT_NEW_GAME);
    } else {
        OpenWindow(CORE_GAME_VIEW, false);
    }
    GameLogManager::Instance()->SendGuideLog("ShowGame_Diagonal");
    Notify(NotiName::ENABLE_GAME_ZONE_SCROLL, true);
    Notify(NotiName::UPDATE_DIAGONAL_STAGE_STATE);
    GameAdsManager::Instance()->ShowInterAds("diagonal_game_start");
}

void GameManager::GameAgain(QuendraGame::GameType gameType) {
    if (mGameMode == QuendraGame::GameMode::Diagonal)
        StartDiagonalGame(true, gameType);
    else
        Quendra::LogManager::LogError("游戏模式出错!!!");
    if (auto* user = Profile()) user->SetCanAdsShow(true);
}

std::vector<std::int32_t> GameManager::GenStageNumList() const {
    const std::int32_t group = Parlow::Scripts::Game::ABTestManager::Instance()->GetGroupId(
        Quendra::ConstDefine::BRIS_QUEL_NUM_GEN_ABTEST_20250417_NAME);
    // Any group but 0 takes its digits from the configured generator by type and stage; group 0
    // goes on to the rules for each game type below.
    if (group != 0) return mNumGenerator->GenStageWithConfig(mGameType, mStage);
    switch (mGameType) {
        case QuendraGame::GameType::Challenge: return mNumGenerator->GenDailyChallengeNumList(3, mStage);
        case QuendraGame::GameType::Event: {
            const std::int32_t level = EventActivityManager::Instance()->CurEventLevelId();
            // Config ids are one ahead of level ids: level 4 reads config 5. Without a config the
            // difficulty is 0.
            const auto config = Parlow::Scripts::Game::CardMapManager::Instance()->GetConfigById(level + 1);
            return mNumGenerator->GenEventNumList(config ? config->diff : 0, 3);
        }
        default: {
            auto* user = Profile();
            // Counts 0 to 3 give the easy digits, 4 and above the regular ones; without a profile
            // the count is 0, so the digits are easy.
            const std::int32_t wins = user ? user->DiffControlWinCnt() : 0;
            return wins <= 3 ? mNumGenerator->GenEasyDiagonalNumList(3) : mNumGenerator->GenDiagonalNumList(3);
        }
    }
}

void GameManager::InitGridsFromTopDiagonal() {
    FillNumToMatrixFromTop(GenStageNumList(), 0, 0);
    // The stage starters leave the state alone, so after a cleared board it stays Win until here,
    // and IsPlaying refuses added rows until the new board is filled.
    mGameState = QuendraGame::GameState::Running;
}

// ---- stages

void GameManager::StartNextStageCommon(std::int32_t addTimes) {
    // The ids run parallel to the undo stack, so they are emptied together with it; the callers
    // clear the stack. Score, game id and pending gains carry over, so a gain still on its way
    // counts in the new stage.
    mStepIds.clear();
    ++mStage;
    mLeftAddTimes = addTimes;
}

void GameManager::StartDiagonalNextStage() {
    // Steps of a completed stage never return.
    UndoManager::Instance()->ClearSave();
    UndoManager::Instance()->ClearDiagonalStack();
    StartNextStageCommon(Quendra::ConstDefine::LEFT_NUM_ADD_INIT_TIMES_NORMAL_GAME);
    if (auto* user = Profile()) user->SetPassStageNum(user->PassStageNum() + 1);
    GameLogManager::Instance()->SendPassStageLog();
    GameLogManager::Instance()->SendWinStageLog();
    // Zeroed after the logs are sent, so StageTime still gives the time of the finished stage
    // while they are made. Stage already gives the new number by then.
    mStageTime = 0;
    Notify(NotiName::INIT_NEW_GAME);
    Notify(NotiName::UPDATE_DIAGONAL_STAGE_STATE);
}

void GameManager::StartChallengeDiagonalNextStage() {
    StartChallengeOrEventNextStage(Quendra::ConstDefine::LEFT_NUM_ADD_INIT_TIMES_CHALLENGE_GAME);
}

void GameManager::StartEventNextStage() {
    StartChallengeOrEventNextStage(Quendra::ConstDefine::LEFT_NUM_ADD_INIT_TIMES_EVENT_GAME);
}

// Unlike the normal game, this neither clears the undo save nor raises the profile's count of
// passed stages.
void GameManager::StartChallengeOrEventNextStage(std::int32_t addTimes) {
    UndoManager::Instance()->ClearDiagonalStack();
    StartNextStageCommon(addTimes);
    GameLogManager::Instance()->SendWinStageLog();
    mStageTime = 0;
    Notify(NotiName::INIT_NEW_GAME);
    Notify(NotiName::UPDATE_DIAGONAL_STAGE_STATE);
}

// ---- score gains

void GameManager::SendGain(std::int32_t score, engine::Vector3 labelPos, engine::Vector3 textPos) {
    // Both bodies carry the same score and ids and differ only in position: one for the flying
    // label, one for the score text.
    ScorePos label(score, labelPos.x, labelPos.y, labelPos.z, AddScorePos::Normal);
    ScorePos text(score, textPos.x, textPos.y, textPos.z, AddScorePos::Normal);
    label.gameId = text.gameId = mGameId;
    label.stepId = text.stepId = mCurrentStepId;
    // One entry stands for both notifications, so the gain is to be handed back once. It is added
    // before they are sent, so a listener that answers at once already finds it.
    mPendingGains.push_back({mCurrentStepId, score});
    Notify(NotiName::PLAY_SCORE_ANIM, label);
    Notify(NotiName::UPDATE_SCORE_TEXT, text);
}

void GameManager::AddScore(const ScorePos& gain) {
    // A negative game id marks a gain tied to no game; it is added without a pending entry.
    if (gain.gameId < 0) return AddScore(gain.score, gain.addPos);
    if (gain.gameId != mGameId) return;  // its game was reset
    // Each hand-back uses up one entry of its step: a step that sent two gains has two accepted,
    // and a third is dropped.
    auto it = std::find_if(mPendingGains.begin(), mPendingGains.end(),
                           [&](const PendingGain& p) { return p.stepId == gain.stepId; });
    if (it == mPendingGains.end()) return;  // its step was undone
    mPendingGains.erase(it);
    AddScore(gain.score, gain.addPos);
}

void GameManager::AddScore(std::int32_t value, QuendraGame::AddScorePos addPos) {
    mScore += value;
    if (mGameType == QuendraGame::GameType::Event) {
        // A reached target has already ended the game, so the win and lose checks are skipped.
        if (TargetReached(false)) return;
    } else if (mGameType == QuendraGame::GameType::Challenge) {
        if (TargetReached(true)) return;
    } else {
        const std::int32_t best = StatisticManager::Instance()->GetMaxScoreByMode(QuendraGame::GameMode::Diagonal);
        auto& use = *mSingleUseData;
        // A best of 0 means there is no record to break. With a best of 500, a gain of 4 on 498
        // gives 502 and breaks it. The flag is set even when the state is not Running, so the
        // message is then dropped, not postponed.
        if (!use.isBreak && addPos != AddScorePos::Stage && best > 0 && mScore > best) {
            use.isBreak = true;
            if (mGameState == QuendraGame::GameState::Running) Notify(NotiName::BREAK_RECORD);
        }
        if (auto* user = Profile(); user && user->TempMaxScore() < mScore) {
            user->SetTempMaxScore(mScore);
            Notify(NotiName::UPDATE_MAX_SCORE);
        }
    }
    // The order matters little for the result, since a cleared board is excluded by the lose check
    // too, but a win sets the state that check also tests.
    GameWinHandler();
    GameLoseHandler();
}

bool GameManager::TargetReached(bool challenge) {
    std::int32_t target = 0;
    if (challenge) {
        const CalendarChallengeStruct* record = CalendarChallengeManager::Instance()->GetSelectDateCalendarChallengeStruct();
        if (!record) return false;
        target = record->targetScore;
    } else {
        const EventActivityDataStruct* record =
            EventActivityManager::Instance()->GetEventDataStruct(EventActivityManager::Instance()->CurEventLevelId());
        // Without a record there is no target, so the caller goes on to the ordinary win and lose
        // checks.
        if (!record) return false;
        auto* ui = Quendra::UI::UIManager::Find();
        if (ui && ui->GetUI(EVENT_WIN_VIEW)) return false;
        target = record->targetScore;
    }
    // A score equal to the target is enough. The state test keeps later gains from winning again;
    // both end handlers return in that state as well.
    if (mScore < target || mGameState == QuendraGame::GameState::ChallengeWin) return false;

    Quendra::LogManager::LogError("胜利: 分数:", mScore, " 目标分数:", target);
    mGameState = QuendraGame::GameState::ChallengeWin;
    GameLogManager::Instance()->SendWinGameLog();
    // Held until the win window is open after 0.6 s, or 2.6 s in all when an ad is ready. If Reset
    // cancels the steps in between, it releases the lock itself.
    LockTouch();
    After(0.6, [this, challenge] {
        OpenWindow(challenge ? CALENDAR_WIN_VIEW : EVENT_WIN_VIEW, true);
        if (Quendra::AdsManager::Instance()->IsInterstitialAdReady()) {
            After(2.0, [this, challenge] {
                GameAdsManager::Instance()->ShowInterAds(challenge ? "challenge_win" : "event_win");
                UnlockTouch(true);
            });
        } else {
            UnlockTouch(true);
        }
    });
    // Saved right away and not in the delayed step, so a Reset within the 0.6 s cannot lose the
    // result.
    if (challenge) {
        if (auto* record = CalendarChallengeManager::Instance()->GetSelectDateCalendarChallengeStruct())
            record->ResetRedundant();
        CalendarChallengeManager::Instance()->Save(true);
    } else {
        auto* events = EventActivityManager::Instance();
        if (auto* record = events->GetEventDataStruct(events->CurEventLevelId())) record->ResetRedundant();
        events->SaveEventProgData(true);
    }
    return true;
}

// ---- the end of a stage and of a game

void GameManager::GameWinHandler() {
    if (mGameState == QuendraGame::GameState::Win || mGameState == QuendraGame::GameState::ChallengeWin ||
        mGameState == QuendraGame::GameState::StageChange || !IsAllGridEmpty())
        return;
    // Set at once, not after the delay, so gains that arrive within this second do not schedule a
    // second stage banner.
    mGameState = QuendraGame::GameState::Win;
    After(1.0, [this] {
        GameAdsManager::Instance()->ShowInterAds("diagonal_show_stage");
        OpenWindow(STAGE_CHANGE_VIEW, false);
    });
}

void GameManager::GameLoseHandler() {
    // The game is stuck only when digits remain, no pair is left and no addition is left: with 0
    // pairs and 1 addition it goes on. The pair count is the stored one, so FindClearableGrids
    // must have run since the board last changed.
    if (IsAllGridEmpty() || mClearablePairsCount > 0 || mLeftAddTimes > 0 ||
        mGameState == QuendraGame::GameState::Win || mGameState == QuendraGame::GameState::ChallengeWin)
        return;
    mGameState = QuendraGame::GameState::Win;
    // Done before the delay, so the statistics hold even if Reset cancels the closing window.
    DiagonalGameWinDataUpdate();
    const QuendraGame::GameType type = mGameType;
    After(1.0, [this, type] {
        auto* user = Profile();
        if (type == QuendraGame::GameType::Event) {
            OpenWindow(EVENT_LOSE_VIEW, true);
        } else if (type == QuendraGame::GameType::Challenge) {
            OpenWindow(CALENDAR_LOSE_VIEW, true);
            if (user) user->SetWinCount(user->WinCount() + 1);
        } else {
            OpenWindow(GAME_WIN_VIEW, true);
            if (user) {
                // This count steers GenStageNumList: when it goes from 3 to 4, the next normal
                // game in group 0 gets the regular digits.
                user->SetDiffControlWinCnt(user->DiffControlWinCnt() + 1);
                user->SetWinCount(user->WinCount() + 1);
            }
        }
    });
}

// Score, stage and board stay as they are, which lets GameRevive go on from them. Only a normal
// game loses its local save here.
void GameManager::DiagonalGameWinDataUpdate() {
    auto* stats = StatisticManager::Instance();
    stats->UpdateFinishCountByMode(mGameMode, 1);
    stats->UpdateTotalTimeByMode(mGameMode, mGameTime);
    stats->UpdateMaxStageByMode(mGameMode, mStage);
    if (auto* user = Profile()) {
        stats->UpdateMaxScoreByMode(mGameMode, user->TempMaxScore());
        user->SetTempMaxScore(0);
    }
    if (mGameType == QuendraGame::GameType::Normal) SaveManager::Instance()->ClearLocalByMode(mGameMode);
}

void GameManager::GameRevive() {
    GameLogManager::Instance()->SendReviveGameLog();
    // With additions left the lose check cannot end the game again at the next gain, even if the
    // board still has no pair.
    mLeftAddTimes = 2;
    mGameState = QuendraGame::GameState::Running;
    Notify(NotiName::UPDATE_DIAGONAL_STAGE_STATE);
    CloseWindow(mGameType == QuendraGame::GameType::Event ? EVENT_LOSE_VIEW : CALENDAR_LOSE_VIEW);
}

// Ends the stage as GameWinHandler does, but without asking whether the board is empty.
void GameManager::ForceGameWin() {
    if (mGameState == QuendraGame::GameState::Win || mGameState == QuendraGame::GameState::ChallengeWin ||
        mGameMode != QuendraGame::GameMode::Diagonal)
        return;
    mGameState = QuendraGame::GameState::Win;
    After(1.0, [this] {
        GameAdsManager::Instance()->ShowInterAds("diagonal_show_stage");
        OpenWindow(STAGE_CHANGE_VIEW, false);
    });
}

// Books only the time, with no finish count, best score or best stage, and empties the save
// whatever the game type.
void GameManager::GameLoseDataUpdate() {
    StatisticManager::Instance()->UpdateTotalTimeByMode(mGameMode, mGameTime);
    SaveManager::Instance()->ClearLocalByMode(mGameMode);
}

void GameManager::ResetGameRunningStateFromLose() {
    // Other states are left alone: a stuck board ends in Win and goes on through GameRevive
    // instead.
    if (mGameState == QuendraGame::GameState::Lose) mGameState = QuendraGame::GameState::Running;
}

std::int32_t GameManager::GetChallengeTarget() { return mNumGenerator->GetDailyChallengeTargetScore(); }

}  // namespace QuendraGame
