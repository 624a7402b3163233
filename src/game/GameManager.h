#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/EventManager.h"
#include "frame/Singleton.h"
#include "game/GameEnums.h"
#include "game/GameRecords.h"
#include "game/NumGenerator.h"
#include "game/ScoreCalc.h"
#include "game/NumGrid.h"
#include "platform/rx/Disposable.h"
#include "progression/SingleUseData.h"

namespace QuendraGame {

class NumGridRow;
struct CalendarChallengeStruct;
struct EventActivityDataStruct;

// The running game: it owns the board, applies the pair rule to taps, clears pairs and scores them,
// adds rows, runs the stages of the three game types to their end, and keeps the undo steps.
// The core game screen shows the board and hands every score gain back through AddScore.
class GameManager : public Quendra::Singleton<GameManager> {
public:
    using Matrix = std::vector<std::vector<NumGrid*>>;

    // Window classes the session opens and closes.
    static constexpr const char* CORE_GAME_VIEW = "Quendra.UI.CoreGameView";
    static constexpr const char* GAME_WIN_VIEW = "Quendra.UI.GameWinView";
    static constexpr const char* STAGE_CHANGE_VIEW = "Quendra.UI.CalendarStageChangeView";
    static constexpr const char* CALENDAR_WIN_VIEW = "Quendra.UI.CalendarGameWinView";
    static constexpr const char* CALENDAR_LOSE_VIEW = "Quendra.UI.CalendarGameLoseView";
    static constexpr const char* EVENT_WIN_VIEW = "Quendra.UI.EventGameWinView";
    static constexpr const char* EVENT_LOSE_VIEW = "Quendra.UI.EventGameLoseView";

    float pointerDownTime = 0;
    // The event card shown on the event map when an event level was started.
    std::int32_t cardIndexWhenEnterLevel = -1;

    void Init() override;

    // ---- board and pair rule
    const Matrix& GridMatrix() const { return mGridMatrix; }
    bool CheckNumClear(const NumGrid* grid1, const NumGrid* grid2) const;
    // Every pair of the board; sets ClearablePairsCount.
    std::vector<ClearableGridPair> FindClearableGrids();
    std::vector<NumGrid*> GetGridsBetween2Grids(const NumGrid* grid1, const NumGrid* grid2) const;
    // A tap on a cell.
    void SelectGrid(NumGrid* grid);
    // Shakes the live digits between two matching cells.
    void ShakeNumber(NumGrid* tapped, NumGrid* selected);
    void CancelMultiSelected();
    bool HasClickGrid() const { return mHasClickGrid; }
    // Also sends "update.scroll.state" with the negated value.
    void SetHasClickGrid(bool value);
    NumGrid* SelectedGrid() const { return mSelectedGrid.get(); }
    void Hint();
    bool HasHintGrids() const;
    bool IsAllGridEmpty() const;
    bool IsMatrixEmpty() const;
    void RefreshNumGridColor();

    // ---- clearing, scoring, rows
    // grid1 is the cell tapped second, grid2 the one selected first.
    void Clear2Grids(NumGrid* grid1, NumGrid* grid2);
    std::int32_t GetScore(const NumGrid* grid1, const NumGrid* grid2) const;
    std::int32_t GetScoreByDiagonal(const NumGrid* grid1, const NumGrid* grid2) const;
    std::int32_t CheckRowsClearCompleted(std::int32_t clearRowScore, std::int32_t clearGridScore);
    void AddNewRows();
    std::vector<std::int32_t> GetLeftNumber() const;
    std::int32_t ExistRows() const;
    std::int32_t ExistNumRowsExceptHalfRows() const;
    // (row, column) where copied digits start.
    std::pair<std::int32_t, std::int32_t> GetLastPutNumXY() const;
    void FillNumToMatrixFromTop(const std::vector<std::int32_t>& numList, std::int32_t startY, std::int32_t startX);
    void AddGridRow(NumGridRow* gridRow);
    void RemoveGridRows(std::int32_t remains);

    // ---- session
    void Reset();
    void StartDiagonalGame(bool regame, QuendraGame::GameType gt);
    void GameAgain(QuendraGame::GameType gameType);
    // Fills the empty board of a new stage and starts it.
    void InitGridsFromTopDiagonal();
    // The digits of a new stage, by the player's generator group, the game type and the stage.
    std::vector<std::int32_t> GenStageNumList() const;
    void StartDiagonalNextStage();
    void StartChallengeDiagonalNextStage();
    void StartEventNextStage();
    void AddScore(std::int32_t value, QuendraGame::AddScorePos addPos);
    // A gain the screen hands back with the body it was told of; dropped when the step that made it
    // was undone or its game was reset.
    void AddScore(const ScorePos& gain);
    void GameRevive();
    void ForceGameWin();
    // The older modes' lose windows: the game time into the statistics, the saved game emptied.
    void GameLoseDataUpdate();
    // A session in `Lose` plays on (`Running`).
    void ResetGameRunningStateFromLose();
    std::int32_t GetChallengeTarget();
    void GameWinHandler();
    void GameLoseHandler();
    void DiagonalGameWinDataUpdate();

    // ---- saved game and undo
    void RecordUndoStep();
    void Undo();
    void ApplyDiagonalUndo(const DiagonalModeSnapshot& step);
    void CopyMatrix(GridRows& data) const;
    // Score (with the gains still on their way to the screen), stage, additions left, stage time and board.
    GameProgress Progress() const;
    void FillMatrix(const GridRows& data);
    void FillHasLoadedGame();
    void FillHasLoadedGameExceptGridsData();
    void FillLoadedChallengeGame(const CalendarChallengeStruct* st);
    void FillLoadedEventGame(const EventActivityDataStruct* st);
    void ResetGridMatrix();

    // ---- state
    QuendraGame::GameType GameType() const { return mGameType; }
    QuendraGame::GameMode GameMode() const { return mGameMode; }
    QuendraGame::GameState GameState() const { return mGameState; }
    void SetGameState(QuendraGame::GameState s) { mGameState = s; }
    QuendraGame::OperationType OpType() const { return mOpType; }
    std::int32_t Score() const { return mScore; }
    // The score with the gains the screen has not handed back yet: what a save keeps.
    std::int32_t ScoreWithPending() const;
    std::int32_t Stage() const { return mStage; }
    std::int32_t LeftAddTimes() const { return mLeftAddTimes; }
    void SetLeftAddTimes(std::int32_t n) { mLeftAddTimes = n; }
    std::int32_t CurrAddRowsCount() const { return mCurrAddRowsCount; }
    std::int32_t CurClearRowScore() const { return mCurClearRowScore; }
    std::int32_t ClearablePairsCount() const { return mClearablePairsCount; }
    float GameTime() const { return mGameTime; }
    void SetGameTime(float t) { mGameTime = t; }
    float StageTime() const { return mStageTime; }
    void SetStageTime(float t) { mStageTime = t; }
    std::int32_t InitGridRows() const { return mInitGridRows; }
    void SetInitGridRows(std::int32_t rows) { mInitGridRows = rows; }
    Parlow::Scripts::Game::SingleUseData& SingleUseData() { return *mSingleUseData; }
    NumGenerator& Generator() { return *mNumGenerator; }
    const QuendraGame::ScoreCalc* GetScoreCalc() const { return mScoreCalc.get(); }
    // Undo, hint and additions act only in these states.
    bool IsPlaying() const;
    // Increases with every reset; names the game a score gain belongs to.
    std::int64_t GameId() const { return mGameId; }
    // Score gains sent to the screen and not handed back yet.
    std::size_t PendingGainCount() const { return mPendingGains.size(); }
    // Every window the session asked to open or close, as "open <class>" or "close <class>", in order.
    const std::vector<std::string>& WindowRequests() const { return mWindowRequests; }

private:
    friend class Quendra::Singleton<GameManager>;
    GameManager();
    ~GameManager() override;

    // A one-shot step of this game, cancelled by Reset.
    void After(double seconds, std::function<void()> step);
    void LockTouch();
    void UnlockTouch(bool all);
    void Notify(const char* name);
    void Notify(const char* name, std::any body);
    void PlaySound(const char* path);
    void SendGain(std::int32_t score, engine::Vector3 labelPos, engine::Vector3 textPos);
    bool TargetReached(bool challenge);
    void OpenWindow(const char* className, bool anim);
    void CloseWindow(const char* className);
    bool RowIsFull(const std::vector<NumGrid*>& row) const;
    void StartNextStageCommon(std::int32_t addTimes);
    // The next stage of a challenge or event game: its steps and adds start over, the win is logged.
    void StartChallengeOrEventNextStage(std::int32_t addTimes);
    // What every continuation of a saved game shares.
    void RestoreProgress(const GameProgress& progress, bool withBoard);

    struct PendingGain {
        std::int64_t stepId;
        std::int32_t score;
    };

    std::unique_ptr<NumGenerator> mNumGenerator;
    std::unique_ptr<QuendraGame::ScoreCalc> mScoreCalc;
    std::unique_ptr<Parlow::Scripts::Game::SingleUseData> mSingleUseData;
    Matrix mGridMatrix;
    engine::Weak<NumGrid> mSelectedGrid;
    bool mHasClickGrid = false;
    std::vector<engine::Weak<NumGrid>> mMultiSelectedGrids;
    std::int32_t mCurrAddRowsCount = 1;
    QuendraGame::GameState mGameState = QuendraGame::GameState::None;
    QuendraGame::OperationType mOpType = QuendraGame::OperationType::None;
    std::int32_t mScore = 0;
    std::int32_t mStage = 1;
    std::int32_t mLeftAddTimes = 6;
    std::int32_t mCurClearRowScore = 0;
    std::int32_t mContinuousAddTimes = 0;
    std::int32_t mClearablePairsCount = 0;
    float mGameTime = 0;
    float mStageTime = 0;
    QuendraGame::GameType mGameType = QuendraGame::GameType::None;
    QuendraGame::GameMode mGameMode = QuendraGame::GameMode::None;
    std::int32_t mInitGridRows = 11;

    std::vector<Quendra::EventSubscription> mEventSubscriptions;
    // The delayed steps of the running game, and the touch locks they hold.
    rx::CompositeDisposable mGameSteps;
    int mTouchLocksHeld = 0;
    std::int64_t mGameId = 0;
    // Ids of the recorded undo steps of this game, parallel to the top of the undo stack.
    std::vector<std::int64_t> mStepIds;
    std::int64_t mNextStepId = 0;
    std::int64_t mCurrentStepId = -1;
    std::vector<PendingGain> mPendingGains;
    std::vector<std::string> mWindowRequests;
};

}  // namespace QuendraGame
