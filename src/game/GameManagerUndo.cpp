// Undo steps, board copies and the continuation of saved games.
#include "events/CalendarChallengeManager.h"
#include "events/EventActivityManager.h"
#include "events/RecordJson.h"
#include "frame/NotiName.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "game/UndoManager.h"
#include "progression/ItemManager.h"

namespace QuendraGame {

using Parlow::Scripts::Game::ItemManager;
using Parlow::Scripts::Game::ItemType;
using Quendra::NotiName;

// Saves score, additions left and the whole board as one step, then gives the step an id.
// Clear2Grids calls it before it changes anything.
void GameManager::RecordUndoStep() {
    DiagonalModeSnapshot snap;
    // Gains still on their way to the screen belong to the board as it is now.
    snap.score = ScoreWithPending();
    snap.leftAddTimes = mLeftAddTimes;
    snap.step.reserve(mGridMatrix.size());
    for (const auto& row : mGridMatrix) {
        std::vector<NumGridData> cells;
        cells.reserve(row.size());
        // A missing cell is saved as an empty one, so that column numbers in the step match those
        // on the board.
        for (const NumGrid* cell : row) cells.push_back(cell ? cell->ToGridData() : NumGridData(-1, MTColor::yellow, false));
        snap.step.push_back(std::move(cells));
    }
    UndoManager::Instance()->RecordDiagonal(&snap);
    // Ids rise with each step. The id is set before the clear sends its gain, and Undo compares
    // ids to tell gains of the undone step from earlier ones.
    mCurrentStepId = mNextStepId++;
    mStepIds.push_back(mCurrentStepId);
}

void GameManager::Undo() {
    // In the second after a cleared board or a stuck end nothing may change or be spent.
    if (!IsPlaying() || mGameMode != QuendraGame::GameMode::Diagonal) return;
    // Without a step it returns before anything changes, so no undo item is spent.
    std::optional<DiagonalModeSnapshot> step = UndoManager::Instance()->GetLastDiagonalStep();
    if (!step) return;
    // After a saved game is loaded there can be steps without ids. The id is then -1, and the loop
    // below keeps no pending gain.
    const std::int64_t undone = mStepIds.empty() ? -1 : mStepIds.back();
    if (!mStepIds.empty()) mStepIds.pop_back();
    // Gains of the undone step never count; earlier ones still on their way stay, and the restored
    // score leaves room for them.
    std::int32_t stillComing = 0;
    std::vector<PendingGain> kept;
    // If step 7 is undone, a pending gain of step 6 stays and one of step 7 is dropped.
    for (const auto& g : mPendingGains) {
        if (undone >= 0 && g.stepId < undone) {
            kept.push_back(g);
            stillComing += g.score;
        }
    }
    mPendingGains = std::move(kept);
    ApplyDiagonalUndo(*step);
    // The saved score already includes gains that were pending at that time. With 100 saved and 12
    // still coming, the score becomes 88 and reaches 100 when the gain arrives. Must follow
    // ApplyDiagonalUndo, which overwrites mScore.
    mScore -= stillComing;
    ItemManager::Instance()->ConsumeItem(ItemType::Undo, 1);
}

void GameManager::ApplyDiagonalUndo(const DiagonalModeSnapshot& step) {
    mScore = step.score;
    mLeftAddTimes = step.leftAddTimes;
    Notify(NotiName::UPDATE_SCORE_TEXT);
    Notify(NotiName::UPDATE_DIAGONAL_STAGE_STATE);
    const std::int32_t stepRows = static_cast<std::int32_t>(step.step.size());
    const std::int32_t boardRows = static_cast<std::int32_t>(mGridMatrix.size());
    // A clear may have removed rows since the step, so missing ones are added first: 9 saved and 8
    // on the board asks for one.
    if (boardRows < stepRows) Notify(NotiName::ADD_NEW_ROW, stepRows - boardRows);
    for (std::size_t i = 0; i < mGridMatrix.size(); ++i) {
        for (std::size_t j = 0; j < mGridMatrix[i].size(); ++j) {
            NumGrid* cell = mGridMatrix[i][j];
            if (!cell) continue;
            // Cells inside the saved board get its data together with their coordinates. Cells
            // outside it are emptied and renumbered, so position and index agree everywhere.
            if (i < step.step.size() && j < step.step[i].size()) {
                cell->ApplyNumGridData(&step.step[i][j], static_cast<std::int32_t>(i), static_cast<std::int32_t>(j));
            } else {
                cell->Reset();
                cell->SetX(static_cast<std::int32_t>(j));
                cell->SetY(static_cast<std::int32_t>(i));
            }
        }
    }
    // Extra rows go only when the saved board fits within the initial row count; a taller one
    // keeps what it needs.
    if (mInitGridRows >= stepRows && static_cast<std::int32_t>(mGridMatrix.size()) > mInitGridRows) RemoveGridRows(mInitGridRows);
    // The stuck check must not see the pairs of the board that was undone.
    FindClearableGrids();
}

// The target is emptied first, so a reused buffer keeps no old rows. Null cells are left out, not
// saved as empty ones.
void GameManager::CopyMatrix(GridRows& data) const {
    for (auto& row : data) row.clear();
    data.clear();
    for (const auto& row : mGridMatrix) {
        std::vector<NumGridData> cells;
        for (const NumGrid* cell : row)
            if (cell) cells.push_back(cell->ToGridData());
        data.push_back(std::move(cells));
    }
}

// Asks for the rows first, then fills as far as both the data and the board reach, and sets the
// game running.
void GameManager::FillMatrix(const GridRows& data) {
    Notify(NotiName::INIT_ROWS, static_cast<std::int32_t>(data.size()));
    for (std::size_t i = 0; i < data.size() && i < mGridMatrix.size(); ++i)
        for (std::size_t j = 0; j < data[i].size() && j < mGridMatrix[i].size(); ++j)
            if (NumGrid* cell = mGridMatrix[i][j])
                cell->InitWithGridData(&data[i][j], static_cast<std::int32_t>(i), static_cast<std::int32_t>(j));
    mGameState = QuendraGame::GameState::Running;
}

// The score includes gains still on their way, so a game saved during an animation loses none of
// them. The total game time is not part of it; the loaders for the normal game restore that
// separately.
GameProgress GameManager::Progress() const {
    GameProgress p;
    p.score = ScoreWithPending();
    p.stage = mStage;
    p.leftAddTimes = mLeftAddTimes;
    p.stageTime = mStageTime;
    CopyMatrix(p.board);
    return p;
}

void GameManager::RestoreProgress(const GameProgress& progress, bool withBoard) {
    // The board comes first, so that nothing done by the listeners of INIT_ROWS can overwrite the
    // restored numbers.
    if (withBoard) FillMatrix(progress.board);
    mScore = progress.score;
    mStage = progress.stage;
    mLeftAddTimes = progress.leftAddTimes;
    mStageTime = progress.stageTime;
}

void GameManager::FillHasLoadedGame() {
    if (mGameMode != QuendraGame::GameMode::Diagonal) return;
    UndoManager::Instance()->LoadDiagonal();
    // The ids belong to steps made before the load and would not match the loaded ones.
    mStepIds.clear();
    const auto& saved = SaveManager::Instance()->DiagonalModeData();
    RestoreProgress(saved.Progress(), true);
    mGameTime = saved.time;
    // A game saved with its board already cleared continues at the stage change window.
    if (IsMatrixEmpty()) OpenWindow(STAGE_CHANGE_VIEW, false);
    Notify(NotiName::ENABLE_GAME_ZONE_SCROLL, false);
}

// Restores score, stage, additions and times but leaves the board as it stands.
void GameManager::FillHasLoadedGameExceptGridsData() {
    if (mGameMode != QuendraGame::GameMode::Diagonal) return;
    const auto& saved = SaveManager::Instance()->DiagonalModeData();
    RestoreProgress(saved.Progress(), false);
    mGameTime = saved.time;
    Notify(NotiName::ENABLE_GAME_ZONE_SCROLL, false);
}

// Null data leaves the running game unchanged. mGameTime is not touched here, nor in
// FillLoadedEventGame.
void GameManager::FillLoadedChallengeGame(const CalendarChallengeStruct* st) {
    if (!st) return;
    RestoreProgress(detail::ProgressOf(*st), true);
    Notify(NotiName::ENABLE_GAME_ZONE_SCROLL, false);
}

void GameManager::FillLoadedEventGame(const EventActivityDataStruct* st) {
    if (!st) return;
    RestoreProgress(detail::ProgressOf(*st), true);
    Notify(NotiName::ENABLE_GAME_ZONE_SCROLL, false);
}

void GameManager::ResetGridMatrix() {
    for (auto& row : mGridMatrix)
        for (NumGrid* cell : row)
            if (cell) cell->Reset();
}

}  // namespace QuendraGame
