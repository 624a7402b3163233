// The board of the running game: the pair rule, taps, hints, clearing, scoring and rows.
#include <algorithm>

#include "frame/CommonUtils.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIManager.h"
#include "game/GameManager.h"
#include "game/NumGridRow.h"
#include "game/PairRule.h"
#include "game/StatisticManager.h"
#include "platform/rx/Timers.h"
#include "profile/UserProxy.h"
#include "progression/ItemManager.h"

namespace QuendraGame {

using Parlow::Scripts::Game::ItemManager;
using Parlow::Scripts::Game::ItemType;
using Quendra::NotiName;
using Quendra::ParlowConst;

namespace {

engine::Vector3 WorldPos(const engine::Component* c) { return c ? c->transform()->position() : engine::Vector3{}; }

// Goes by the first cell that exists: its parentRef if set, otherwise its parent object. A row
// with no cells gives null.
engine::GameObject* RowObject(const std::vector<NumGrid*>& row) {
    for (NumGrid* cell : row) {
        if (!cell) continue;
        if (cell->parentRef) return cell->parentRef;
        return cell->gameObject()->parent();
    }
    return nullptr;
}

}  // namespace

// ---- pair rule

bool GameManager::CheckNumClear(const NumGrid* grid1, const NumGrid* grid2) const {
    // The last argument is true in Diagonal mode alone. FindClearableGrids passes the same flag,
    // so taps and hints judge pairs by the same mode.
    return PairRule::CheckNumClear(mGridMatrix, grid1, grid2, mGameMode == QuendraGame::GameMode::Diagonal);
}

std::vector<NumGrid*> GameManager::GetGridsBetween2Grids(const NumGrid* grid1, const NumGrid* grid2) const {
    return PairRule::GetGridsBetween2Grids(mGridMatrix, grid1, grid2);
}

// Besides returning the pairs it stores their number in mClearablePairsCount. Clear2Grids,
// AddNewRows and ApplyDiagonalUndo call it for that count and drop the result, so it has to run
// again after a change to the board.
std::vector<ClearableGridPair> GameManager::FindClearableGrids() {
    std::vector<std::pair<NumGrid*, NumGrid*>> pairs;
    PairRule::FindClearablePairs(mGridMatrix, mGameMode == QuendraGame::GameMode::Diagonal, pairs);
    std::vector<ClearableGridPair> out;
    out.reserve(pairs.size());
    for (auto& [a, b] : pairs) out.push_back({a, b});
    mClearablePairsCount = static_cast<std::int32_t>(out.size());
    return out;
}

// Null cells are skipped, and a board without rows counts as empty.
bool GameManager::IsAllGridEmpty() const {
    for (const auto& row : mGridMatrix)
        for (const NumGrid* cell : row)
            if (cell && cell->IsLive()) return false;
    return true;
}

bool GameManager::IsMatrixEmpty() const { return IsAllGridEmpty(); }

bool GameManager::HasHintGrids() const {
    for (const auto& row : mGridMatrix)
        for (const NumGrid* cell : row)
            if (cell && cell->IsHintState()) return true;
    return false;
}

void GameManager::RefreshNumGridColor() {
    if (mGameMode != QuendraGame::GameMode::Classic) return;
    for (auto& row : mGridMatrix)
        for (NumGrid* cell : row)
            if (cell) cell->RefreshNumColor();
}

// The message carries the opposite of the flag: a clicked cell (true) sends false.
void GameManager::SetHasClickGrid(bool value) {
    mHasClickGrid = value;
    Notify(NotiName::UPDATE_SCROLL_STATE, !value);
}

// The list holds weak handles, so cells that no longer exist are passed over and the list ends up
// empty either way.
void GameManager::CancelMultiSelected() {
    for (auto& w : mMultiSelectedGrids)
        if (NumGrid* cell = w.get()) cell->UnSelected();
    mMultiSelectedGrids.clear();
}

// ---- taps

void GameManager::SelectGrid(NumGrid* grid) {
    // A tap ends in one of four ways: it becomes the selection, it takes the selection back, it
    // clears a pair after a short delay, or it meets a cell it does not pair with and either
    // shakes the cells between or moves the selection.
    if (!grid || engine::IsNull(grid)) return;
    // Cleared and empty cells ignore taps, except while a bomb target is being chosen.
    if ((grid->Cleared() || grid->Value() == -1) && mOpType != QuendraGame::OperationType::BombSelect) return;
    PlaySound(ParlowConst::Res::SND_GAME_NUM_CLICK_W);
    NumGrid* selected = mSelectedGrid.get();
    if (!selected) {
        // Running shakes stop when a new selection begins, not on the second tap of a pair.
        for (auto& row : mGridMatrix)
            for (NumGrid* cell : row)
                if (cell) cell->StopShake();
        grid->Selected();
        mSelectedGrid = grid;
        return;
    }
    if (selected == grid) {
        grid->UnSelected();
        mSelectedGrid.reset();
        return;
    }
    if (CheckNumClear(grid, selected)) {
        grid->Selected();
        // The delayed call holds the tapped cell weakly, because the cell may be gone when the
        // timer fires. mSelectedGrid stays set until then, since the callback reads the other cell
        // from it.
        engine::Weak<NumGrid> tapped(grid);
        // The board may change in between (an undo, an addition, a new game): test again.
        After(0.1, [this, tapped] {
            NumGrid* first = tapped.get();
            NumGrid* other = mSelectedGrid.get();
            if (first && other && CheckNumClear(first, other)) {
                Clear2Grids(first, other);
                mSelectedGrid.reset();
            }
        });
        return;
    }
    auto* facade = Quendra::GameFacade::Instance();
    auto* user = facade ? facade->UserProxy() : nullptr;
    // A missing facade or user profile counts as the shake setting being off, and the selection
    // then simply moves to the tapped cell.
    if (user && user->ShakeOpened()) {
        ShakeNumber(grid, selected);
        return;
    }
    selected->UnSelected();
    grid->Selected();
    mSelectedGrid = grid;
}

// Shows why two matching digits cannot be cleared by shaking the cells between them. The blocking
// cells are looked up only when both ends are live and their values pair; in other cases the list
// stays empty.
void GameManager::ShakeNumber(NumGrid* tapped, NumGrid* selected) {
    std::vector<NumGrid*> blocking;
    if (tapped && selected && tapped != selected && tapped->IsLive() && selected->IsLive() &&
        PairRule::ValuesPair(tapped->Value(), selected->Value()))
        blocking = GetGridsBetween2Grids(tapped, selected);
    // With nothing to shake, the tap acts as it does with the setting off: the tapped cell becomes
    // the selection.
    if (blocking.empty()) {
        if (tapped) tapped->Selected();
        if (selected) selected->UnSelected();
        mSelectedGrid = tapped;
        return;
    }
    tapped->Selected();
    // The selection is dropped at once, so the next tap starts a new pair, while both cells stay
    // highlighted until the last shake has ended.
    mSelectedGrid.reset();
    std::vector<tween::Tween> shakes;
    for (NumGrid* cell : blocking) shakes.push_back(cell->Shake());
    engine::Weak<NumGrid> a(tapped), b(selected);
    Quendra::CommonUtils::WhenAllComplete(shakes, [a, b] {
        if (NumGrid* c = a.get()) c->UnSelected();
        if (NumGrid* c = b.get()) c->UnSelected();
    });
}

// Highlights one random clearable pair and spends one hint. Without a pair nothing is spent, and
// the add button is animated to point the player there.
void GameManager::Hint() {
    if (!IsPlaying()) return;
    std::vector<ClearableGridPair> pairs = FindClearableGrids();
    if (pairs.empty()) {
        PlaySound(ParlowConst::Res::SND_GAME_ADD_SHAKE);
        Notify(NotiName::PLAY_ADD_BTN_ANIM);
        return;
    }
    const ClearableGridPair& pick = Quendra::QuendraAPIExtension::GetRandom(pairs);
    // An open selection is given up first, so the next tap counts as the first of a pair.
    if (NumGrid* selected = mSelectedGrid.get()) {
        selected->UnSelected();
        mSelectedGrid.reset();
    }
    pick.grid1->HilightTips();
    pick.grid2->HilightTips();
    ItemManager::Instance()->ConsumeItem(ItemType::Hint, 1);
}

// ---- clearing and scoring

std::int32_t GameManager::GetScoreByDiagonal(const NumGrid* grid1, const NumGrid* grid2) const {
    return grid1 && grid2 ? PairRule::GetScoreByDiagonal(mGridMatrix, grid1, grid2) : 0;
}

std::int32_t GameManager::GetScore(const NumGrid* grid1, const NumGrid* grid2) const {
    return PairRule::GetScore(mGridMatrix, grid1, grid2);
}

// Runs a clear from start to end: undo step, cells, score, full rows, pair count, statistics.
// Callers must have checked the pair already, as only null is tested here.
void GameManager::Clear2Grids(NumGrid* grid1, NumGrid* grid2) {
    if (!grid1 || !grid2) return;
    // Must come before any change, so that the step holds both digits uncleared and the score
    // without this gain.
    RecordUndoStep();
    mSingleUseData->clearPairs += 1;
    const bool survival = mGameMode == QuendraGame::GameMode::Survival;
    grid2->Clear();
    if (survival) grid2->UnSelected();
    // grid1's callback takes the highlight off both cells, through weak handles since it may run
    // after they are gone. Survival has already unselected grid2 above.
    engine::Weak<NumGrid> a(grid1), b(grid2);
    grid1->Clear([a, b] {
        if (NumGrid* c = b.get()) c->UnSelected();
        if (NumGrid* c = a.get()) c->UnSelected();
    });
    // Positions and pair score are taken before the row check, which can erase rows from the
    // matrix and lower the Y of the cells below them.
    const engine::Vector3 p1 = WorldPos(grid1), p2 = WorldPos(grid2);
    // The stage multiplies the pair's base score: a base of 4 at stage 3 gives 12.
    const std::int32_t pairScore = GetScore(grid1, grid2) * mStage;
    const std::int32_t rows = CheckRowsClearCompleted(mStage * 10, pairScore);
    FindClearableGrids();
    // When rows went, CheckRowsClearCompleted has already sent the pair's score within its total,
    // so sending it here too would count it twice. Otherwise the label shows midway between the
    // two cells.
    if (rows == 0)
        SendGain(pairScore, {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2}, p1);
    auto* stats = StatisticManager::Instance();
    stats->UpdateTotalScoreByMode(mGameMode, pairScore + 10 * rows);
    stats->UpdateTotalPairsByMode(mGameMode, 1);
    Notify(NotiName::CHECK_HINT_GUIDE);
}

// Full means no live digit and at least one cleared one. The second condition keeps rows that were
// never filled from being removed and scored.
bool GameManager::RowIsFull(const std::vector<NumGrid*>& row) const {
    bool anyCleared = false;
    for (const NumGrid* cell : row) {
        if (cell && cell->IsLive()) return false;
        if (cell && cell->Cleared()) anyCleared = true;
    }
    return anyCleared;
}

// Removes full rows one at a time and sends a single gain for pair, rows and board bonus. Returns
// the number of rows removed; at 0 it sends no gain and the caller sends the pair's score.
std::int32_t GameManager::CheckRowsClearCompleted(std::int32_t clearRowScore, std::int32_t clearGridScore) {
    engine::Vector3 slots[2] = {};
    std::int32_t removed = 0;
    for (bool again = true; again;) {
        again = false;
        // Counted anew in each pass, since a removal shortens the board. The count serves as an
        // index limit, which relies on the empty rows lying at the bottom.
        const std::int32_t count = ExistRows();
        if (count < 1) break;
        for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(mGridMatrix.size()); ++i) {
            if (!RowIsFull(mGridMatrix[static_cast<std::size_t>(i)])) continue;
            engine::GameObject* rowObject = RowObject(mGridMatrix[static_cast<std::size_t>(i)]);
            // A third full row in one clear cannot happen; its position would not count.
            if (removed < 2 && rowObject) slots[removed] = rowObject->transform()->position();
            // Sent while the row is still in the matrix, so listeners get the row object before
            // the board closes the gap.
            Notify(NotiName::RELAYOUT_MATRIX, rowObject);
            ++removed;
            // Keeps each cell's Y equal to its row index: when row 4 goes, the cells of row 5 get
            // Y 4.
            for (std::size_t r = static_cast<std::size_t>(i) + 1; r < mGridMatrix.size(); ++r)
                for (NumGrid* cell : mGridMatrix[r])
                    if (cell) cell->SetY(cell->Y() - 1);
            // The next row slides into index i, so the scan starts over; going on with i + 1 would
            // skip it.
            mGridMatrix.erase(mGridMatrix.begin() + i);
            mSingleUseData->clearRows += 1;
            Notify(NotiName::ENABLE_GAME_ZONE_SCROLL);
            again = true;
            break;
        }
        if (!again) Notify(NotiName::ENABLE_GAME_ZONE_SCROLL);
    }
    if (removed == 0) return 0;
    // Clearing the last digit adds 150 times the stage. At stage 3 a pair worth 12 that completes
    // one row gives 12 + 30 = 42, or 492 if the board is then empty.
    const std::int32_t bonus = GetLeftNumber().empty() ? mStage * 150 : 0;
    const std::int32_t total = clearGridScore + removed * clearRowScore + bonus;
    // The label goes to the mean of the remembered row positions, at most two: rows at y 100 and y
    // 60 put it at 80.
    const int kept = std::min(removed, 2);
    engine::Vector3 pos{};
    for (int k = 0; k < kept; ++k) {
        pos.x += slots[k].x / static_cast<float>(kept);
        pos.y += slots[k].y / static_cast<float>(kept);
        pos.z += slots[k].z / static_cast<float>(kept);
    }
    SendGain(total, pos, {0, 0, 0});
    return removed;
}

// ---- rows

std::vector<std::int32_t> GameManager::GetLeftNumber() const {
    // Collects uncleared digits in reading order, the order in which AddNewRows writes them back.
    std::vector<std::int32_t> digits;
    for (const auto& row : mGridMatrix)
        for (const NumGrid* cell : row)
            if (cell && cell->Value() > 0 && !cell->Cleared()) digits.push_back(cell->Value());
    return digits;
}

// Counts rows with at least one value other than -1. A cleared digit that keeps its value still
// makes its row count.
std::int32_t GameManager::ExistRows() const {
    std::int32_t empty = 0;
    for (const auto& row : mGridMatrix)
        empty += std::all_of(row.begin(), row.end(), [](const NumGrid* c) { return !c || c->Value() == -1; });
    return static_cast<std::int32_t>(mGridMatrix.size()) - empty;
}

// Leaves out the last used row when nothing in it is live, so that new digits can overwrite it. At
// most one row is left out, and none in Survival.
std::int32_t GameManager::ExistNumRowsExceptHalfRows() const {
    const std::int32_t e = ExistRows();
    if (e >= 1 && mGameMode != QuendraGame::GameMode::Survival && e <= static_cast<std::int32_t>(mGridMatrix.size())) {
        const auto& row = mGridMatrix[static_cast<std::size_t>(e - 1)];
        const bool allClear = std::all_of(row.begin(), row.end(), [](const NumGrid* c) { return !c || !c->IsLive(); });
        if (allClear) return e - 1;
    }
    return e;
}

// Gives the place after the last digit as row, then column. With 5 rows in use, a last digit in
// column 3 gives {4, 4}, and one in column 8, the last of nine, gives {5, 0}.
std::pair<std::int32_t, std::int32_t> GameManager::GetLastPutNumXY() const {
    const std::int32_t a = ExistNumRowsExceptHalfRows();
    if (a >= 1 && static_cast<std::int32_t>(mGridMatrix.size()) >= a) {
        const auto& row = mGridMatrix[static_cast<std::size_t>(a - 1)];
        for (std::int32_t x = std::min<std::int32_t>(8, static_cast<std::int32_t>(row.size()) - 1); x >= 0; --x) {
            const NumGrid* cell = row[static_cast<std::size_t>(x)];
            if (!cell || cell->Value() <= 0) continue;
            return x == 8 ? std::pair{a, 0} : std::pair{a - 1, x + 1};
        }
    }
    return {a, 0};
}

// Writes the digits in reading order from the given place; startX applies to the first row alone.
// Digits that do not fit on the board are dropped, so callers must add rows beforehand.
void GameManager::FillNumToMatrixFromTop(const std::vector<std::int32_t>& numList, std::int32_t startY,
                                         std::int32_t startX) {
    std::size_t next = 0;
    for (std::int32_t y = std::max(startY, 0); y < static_cast<std::int32_t>(mGridMatrix.size()); ++y) {
        const auto& row = mGridMatrix[static_cast<std::size_t>(y)];
        for (std::int32_t x = y == startY ? std::max(startX, 0) : 0; x < static_cast<std::int32_t>(row.size()); ++x) {
            NumGrid* cell = row[static_cast<std::size_t>(x)];
            if (!cell) continue;
            // Tested before the cell is touched, so cells after the last digit keep their state.
            if (next >= numList.size()) return;
            cell->ResetState();
            cell->SetX(x);
            cell->SetY(y);
            cell->SetValue(numList[next++]);
        }
    }
}

void GameManager::AddGridRow(NumGridRow* gridRow) {
    if (!gridRow) return;
    mGridMatrix.push_back(gridRow->row);
}

// Takes rows from the bottom until remains are left: 12 rows with remains 9 loses three. A
// negative value counts as 0, and a board already short enough is left alone.
void GameManager::RemoveGridRows(std::int32_t remains) {
    const std::int32_t beyond = static_cast<std::int32_t>(mGridMatrix.size()) - std::max(remains, 0);
    for (std::int32_t k = 0; k < beyond; ++k) {
        // The row leaves the matrix before its object returns to the pool, so the board keeps no
        // pointers to pooled cells.
        std::vector<NumGrid*> last = std::move(mGridMatrix.back());
        mGridMatrix.pop_back();
        engine::GameObject* rowObject = RowObject(last);
        if (!rowObject) continue;
        if (auto* pools = Quendra::Pool::PoolManager::Instance()) pools->Return(ParlowConst::Res::PREFAB_GRID_ROW, rowObject);
    }
}

// Appends a copy of all remaining digits after the last one. In Diagonal mode each use takes one
// of the additions left, and with none left nothing happens.
void GameManager::AddNewRows() {
    if (mGameMode == QuendraGame::GameMode::Diagonal) {
        if (mLeftAddTimes <= 0) return;
        --mLeftAddTimes;
        Notify(NotiName::UPDATE_DIAGONAL_STAGE_STATE);
    }
    ++mCurrAddRowsCount;
    ++mContinuousAddTimes;
    // Taken now and captured by value, so the callback writes the digits that were on the board at
    // the press. Touch stays locked in between.
    const std::vector<std::int32_t> digits = GetLeftNumber();
    // Rows in use, plus the rows the digits need rounded up, plus two spare, less the rows
    // present. With 10 in use, 20 digits and 12 present: 10 + 3 + 2 - 12 = 3 rows to add.
    const std::int32_t need = ExistNumRowsExceptHalfRows() + static_cast<std::int32_t>((digits.size() + 8) / 9) + 2 -
                              static_cast<std::int32_t>(mGridMatrix.size());
    LockTouch();
    const std::int32_t rows = std::min<std::int32_t>(ExistRows(), static_cast<std::int32_t>(mGridMatrix.size()));
    for (std::int32_t i = 0; i < rows; ++i)
        Quendra::UI::UIAnimationHelper::Instance()->RollFadeAnim(mGridMatrix[static_cast<std::size_t>(i)], [] {}, false);
    After(1.5, [this, digits, need] {
        PlaySound(ParlowConst::Res::SND_GAME_ADD);
        UnlockTouch(false);
        // Rows have to be added before the fill, which drops digits that find no cell.
        if (need > 0) {
            Notify(NotiName::ADD_NEW_ROW, need);
            Notify(NotiName::SCROLL_GAMEZONE_BOTTOM);
        }
        const auto [row, column] = GetLastPutNumXY();
        FillNumToMatrixFromTop(digits, row, column);
        // Recounts the pairs before GameLoseHandler runs, so the stored count describes the filled
        // board.
        FindClearableGrids();
        GameLoseHandler();
    });
}

}  // namespace QuendraGame
