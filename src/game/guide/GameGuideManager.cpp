/*
 * Holds the rules and state of the tutorial: the cell matrix, the current step, the selected cell
 * and the test for whether two cells may clear. Events start and reset the run or write the added
 * digits. A tap enters at SelectGrid, which filters it by step, pairs it through CheckNumClear and
 * passes a match to ClearPair; that clears the cells, removes full rows and moves the step on. The
 * window hears of this through notifications and supplies the row views. The matrix and the list
 * of views run in parallel, so a change to one needs the same change to the other.
 */
#include "GameGuideManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "frame/ConstDefine.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/UIManager.h"
#include "game/PairRule.h"
#include "game/guide/GuideNumGrid.h"
#include "game/guide/GuideNumGridRow.h"

namespace QuendraGame {

namespace {

// Lets Existing answer whether there is an instance without creating one.
GameGuideManager* gLive = nullptr;

// The body travels as std::any, which is read back by its exact type. Callers therefore build a
// std::string or a GameObject pointer explicitly instead of passing a literal or a bare nullptr.
void Notify(const char* name, std::any body = {}) {
    if (auto* facade = Quendra::GameFacade::Instance()) facade->SendNotification(name, std::move(body));
}

// Pairs are row first, then column, so callers pass Y before X.
bool Contains(const GameGuideManager::XYList& list, std::int32_t row, std::int32_t column) {
    return std::find(list.begin(), list.end(), std::make_pair(row, column)) != list.end();
}

}  // namespace

// Maps each step to the cells that may be tapped in it, as row and column. The window's PointAt
// calls name the same pairs. Step 6 has an empty list, which SelectGrid treats as no restriction.
GameGuideManager::GameGuideManager()
    : mCanClickGuideGrids{
          {0, {{0, 2}, {0, 3}}}, {1, {{0, 0}, {1, 0}}}, {2, {{1, 1}, {1, 2}}}, {3, {{1, 3}, {2, 4}}},
          {4, {{0, 1}, {2, 3}}}, {5, {{1, 4}, {2, 0}}}, {6, {}},                 {7, {{1, 2}, {2, 2}}},
          {8, {{1, 1}, {2, 1}}}, {9, {{0, 4}, {1, 0}}},
      } {}

void GameGuideManager::OnSingletonCreate() { gLive = this; }

GameGuideManager::~GameGuideManager() {
    // The handlers capture this, so they must be gone before the object is.
    for (auto& s : mEventSubscriptions) s.Dispose();
    if (gLive == this) gLive = nullptr;
}

GameGuideManager* GameGuideManager::Existing() { return gLive; }

void GameGuideManager::Init() {
    Singleton::Init();
    GuideNumGrid::RegisterType();
    GuideNumGridRow::RegisterType();
    Reset();
    // A repeated Init would otherwise subscribe twice and handle each event twice.
    for (auto& s : mEventSubscriptions) s.Dispose();
    mEventSubscriptions.clear();
    using Quendra::EventManager;
    using Quendra::GameEvents;
    mEventSubscriptions.push_back(
        EventManager::Register<GameEvents::GuideGameStart>().Subscribe([this](const auto&) { StartGuideGame(); }));
    mEventSubscriptions.push_back(EventManager::Register<GameEvents::ResetGame>().Subscribe([this](const auto&) { Reset(); }));
    mEventSubscriptions.push_back(
        EventManager::Register<GameEvents::GuideAddRows>().Subscribe([this](const auto&) { AddNewRows(); }));
    mEventSubscriptions.push_back(EventManager::Register<GameEvents::GuideHint>().Subscribe([this](const auto&) { Hint(); }));
    mEventSubscriptions.push_back(EventManager::Register<GameEvents::GuideUndo>().Subscribe([this](const auto&) { Undo(); }));
}

void GameGuideManager::StartGuideGame() {
    // Reset leaves the step number alone, so it is set back here.
    guideStep = 0;
    Reset();
    if (auto* ui = Quendra::UI::UIManager::Instance()) ui->OpenUIWindow(GAME_GUIDE, false);
}

// Empties the cells but keeps the rows in the matrix; RemoveGridRows is what takes rows away.
void GameGuideManager::Reset() {
    mSelectedGrid.reset();
    mCurrAddRowsCount = 0;
    for (const Row& row : mGridMatrix)
        for (GuideNumGrid* cell : row)
            if (cell) cell->Reset();
}

// ---------------------------------------------------------------- board

GuideNumGrid* GameGuideManager::GetGrid(std::int32_t row, std::int32_t column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= mGridMatrix.size()) return nullptr;
    const Row& r = mGridMatrix[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < r.size() ? r[static_cast<std::size_t>(column)] : nullptr;
}

// Null for an index past the end and also for a view that has been destroyed.
GuideNumGridRow* GameGuideManager::GetRowView(std::size_t row) const {
    return row < mRowViews.size() ? mRowViews[row].get() : nullptr;
}

// Deals the list out row by row from the top left. If it runs out early, the error is logged and
// the remaining cells keep what they had: 12 items on three rows of five stop at row 2, column 2.
// Surplus items are ignored.
void GameGuideManager::InitGuideGridFromTop(const std::vector<Quendra::NumGridData>& stepList) {
    std::size_t next = 0;
    for (std::size_t y = 0; y < mGridMatrix.size(); ++y) {
        for (std::size_t x = 0; x < mGridMatrix[y].size(); ++x) {
            if (next >= stepList.size()) {
                Quendra::LogManager::LogError("[第", guideStep, "]步引导，已初始化Grid个数:", next);
                return;
            }
            // A missing cell keeps its item, so every later cell still gets the digit of its place.
            const Quendra::NumGridData& data = stepList[next++];
            GuideNumGrid* cell = mGridMatrix[y][x];
            if (!cell) {
                Quendra::LogManager::LogError("引导格子初始化出错: 坐标:", x, ", ", y);
                continue;
            }
            cell->InitWithGridData(&data, static_cast<std::int32_t>(y), static_cast<std::int32_t>(x));
        }
    }
}

void GameGuideManager::AddGridRow(GuideNumGridRow* gridRow) {
    if (!gridRow) return;
    // The matrix gets its own copy of the row's cell pointers, so ForgetGrid can blank an entry
    // here without touching the view's list.
    mGridMatrix.push_back(gridRow->row);
    mRowViews.emplace_back(gridRow);
}

// Takes rows from the bottom until the given number remains; a negative number counts as 0. A view
// that has died leaves both lists but has nothing to return to the pool.
void GameGuideManager::RemoveGridRows(std::int32_t remains) {
    auto* pools = Quendra::Pool::PoolManager::Instance();
    while (static_cast<std::int32_t>(mGridMatrix.size()) > std::max(0, remains)) {
        GuideNumGridRow* view = mRowViews.back().get();
        mGridMatrix.pop_back();
        mRowViews.pop_back();
        if (!view) continue;
        view->StopTweens();
        if (pools) pools->Return(Quendra::ParlowConst::Res::PREFAB_GUIDE_GRID_ROW, view->gameObject());
    }
}

// The slot is set to null, not erased, so the cells after it keep their column index.
void GameGuideManager::ForgetGrid(const GuideNumGrid* grid) {
    for (Row& row : mGridMatrix)
        for (GuideNumGrid*& cell : row)
            if (cell == grid) cell = nullptr;
}

// ---------------------------------------------------------------- steps and taps

const GameGuideManager::XYList* GameGuideManager::GetCanClickXYList() const {
    // Null means the step has no entry and taps are refused, while an empty list allows any cell.
    auto it = mCanClickGuideGrids.find(guideStep);
    return it == mCanClickGuideGrids.end() ? nullptr : &it->second;
}

void GameGuideManager::SelectGrid(GuideNumGrid* grid) {
    // Tapping the selected cell again is ignored, so it stays selected. A refused tap also leaves
    // the earlier selection in place.
    if (!grid || grid->Cleared() || grid->Value() == -1 || grid->IsSelected()) return;
    const XYList* allowed = GetCanClickXYList();
    if (!allowed) return;
    if (!allowed->empty() && !Contains(*allowed, grid->Y(), grid->X())) return;
    Notify(Quendra::NotiName::STOP_GUIDE_ANIM);
    Notify(Quendra::NotiName::PLAY_SOUND, std::string(Quendra::ParlowConst::Res::SND_GAME_NUM_CLICK_W));
    GuideNumGrid* selected = mSelectedGrid.get();
    if (selected && CheckNumClear(grid, selected)) {
        // The selection is dropped before the pair clears, so the next tap can't be matched
        // against a cleared cell.
        mSelectedGrid.reset();
        ClearPair(selected, grid);
        return;
    }
    // No match: the new cell takes over as the selection, ready to be paired with the next tap.
    if (selected) selected->UnSelected();
    grid->Selected();
    mSelectedGrid = grid;
}

void GameGuideManager::ClearPair(GuideNumGrid* selected, GuideNumGrid* tapped) {
    // Only the tapped cell gets the callback, so one pair moves the tutorial on by one step.
    selected->Clear();
    selected->UnSelected();
    // The step moves on when the tapped cell's clear effect starts, not when its fade ends.
    tapped->Clear([] { GameGuideManager::Instance()->HandleNextGuideStep(); });
    tapped->UnSelected();
    // Runs after both cells are cleared, since the pair may complete a row, or two rows at once.
    CheckRowsClearCompleted();
}

void GameGuideManager::HandleNextGuideStep() {
    // Step 6 is left by the add-rows button; from step 10 on the end window is up.
    if (guideStep < 0 || guideStep > 9 || guideStep == 6) return;
    const std::int32_t done = guideStep;
    // Raised before the notification goes out, so a listener that reads the step sees the new one.
    // Finishing step 0 sends guide.step.0 with guideStep already 1.
    guideStep = done + 1;
    if (done == 4) CancelHilightTips();
    Notify(("guide.step." + std::to_string(done)).c_str());
}

// Fills a row that is already on the board and adds none: the first cells take the fixed digits
// and the rest are reset. The step number is not changed here.
void GameGuideManager::AddNewRows() {
    // Written only into a board that has the row, all five cells of it.
    if (mGridMatrix.size() <= static_cast<std::size_t>(ADDED_ROW)) return;
    const Row& row = mGridMatrix[ADDED_ROW];
    if (row.size() < static_cast<std::size_t>(X_NUM) || std::count(row.begin(), row.end(), nullptr) > 0) return;
    for (std::int32_t x = 0; x < X_NUM; ++x) {
        GuideNumGrid* cell = row[static_cast<std::size_t>(x)];
        if (x < static_cast<std::int32_t>(std::size(ADDED_DIGITS))) {
            const Quendra::NumGridData data(ADDED_DIGITS[x], Quendra::MTColor::yellow, false);
            cell->InitWithGridData(&data, ADDED_ROW, x);
        } else {
            cell->Reset();
        }
    }
}

void GameGuideManager::CancelHilightTips() {
    for (const Row& row : mGridMatrix)
        for (GuideNumGrid* cell : row)
            if (cell) cell->HideTips();
}

// ---------------------------------------------------------------- pair rule

bool GameGuideManager::IsClearAt(std::int32_t row, std::int32_t column) const {
    return PairRule::IsClear(PairRule::At(mGridMatrix, row, column));
}

bool GameGuideManager::RowHasLiveDigit(std::int32_t row) const {
    for (std::int32_t x = 0; x < X_NUM; ++x)
        if (!IsClearAt(row, x)) return true;
    return false;
}

// Both cells must be live, distinct and of matching values before position counts. In one row or
// column they must touch or have only cleared cells between, with the head and tail rule as a
// fallback. Cells (0,2) and (0,3) pass because the columns differ by 1; (0,4) and (1,0) share
// neither line and go to the three tests at the end.
bool GameGuideManager::CheckNumClear(const GuideNumGrid* a, const GuideNumGrid* b) const {
    if (!a || !b || a == b || !a->IsLive() || !b->IsLive()) return false;
    if (!PairRule::ValuesPair(a->Value(), b->Value())) return false;
    if (a->Y() == b->Y()) {
        if (std::abs(a->X() - b->X()) == 1 || CheckGridStateIsClearInSameY(a, b)) return true;
        return CheckHeadTailClear(a, b);
    }
    if (a->X() == b->X()) {
        if (std::abs(a->Y() - b->Y()) == 1 || CheckGridStateIsClearInSameX(a, b)) return true;
        return CheckHeadTailClear(a, b);
    }
    return CheckHeadTailClear(a, b) || DigonalNumClear(a, b) || CheckGridStateIsClearInCrossGrids(a, b);
}

bool GameGuideManager::CheckGridStateIsClearInSameY(const GuideNumGrid* a, const GuideNumGrid* b) const {
    return PairRule::CheckGridStateIsClearInSameY(mGridMatrix, a, b);
}

bool GameGuideManager::CheckGridStateIsClearInSameX(const GuideNumGrid* a, const GuideNumGrid* b) const {
    return PairRule::CheckGridStateIsClearInSameX(mGridMatrix, a, b);
}

std::vector<GuideNumGrid*> GameGuideManager::GetDiagonalNumGrids(const GuideNumGrid* a, const GuideNumGrid* b) const {
    return PairRule::GetDiagonalNumGrids(mGridMatrix, a, b);
}

bool GameGuideManager::DigonalNumClear(const GuideNumGrid* a, const GuideNumGrid* b) const {
    // The check for different rows comes first, so the diagonal tests never see two cells of one
    // row.
    return a->Y() != b->Y() && PairRule::IsDigonal(a, b) && PairRule::DigonalNumClear(mGridMatrix, a, b);
}

bool GameGuideManager::CheckGridStateIsClearInCrossGrids(const GuideNumGrid* a, const GuideNumGrid* b) const {
    return PairRule::CheckGridStateIsClearInCrossGrids(mGridMatrix, a, b);
}

// Counts rows holding at least one digit, cleared or not. Only the last such row is left out when
// it has no live digit: three rows with the third fully cleared give 2, while a cleared row in the
// middle still counts.
std::int32_t GameGuideManager::ExistNumRows() const {
    std::int32_t count = 0;
    std::int32_t lastCounted = -1;
    for (std::size_t y = 0; y < mGridMatrix.size(); ++y) {
        const Row& row = mGridMatrix[y];
        const bool allEmpty = std::all_of(row.begin(), row.end(), [](const GuideNumGrid* c) { return !c || c->Value() == -1; });
        if (allEmpty) continue;
        ++count;
        lastCounted = static_cast<std::int32_t>(y);
    }
    if (lastCounted >= 0 && !RowHasLiveDigit(lastCounted)) --count;
    return count;
}

bool GameGuideManager::CheckHeadTailClear(const GuideNumGrid* a, const GuideNumGrid* b) const {
    const std::int32_t n = ExistNumRows();
    // With one row in play, the pair closes around the row's ends, so the cells outside it must be
    // clear. For columns 1 and 3 of five, columns 0 and 4 are checked.
    if (n == 1 || (n == 2 && !RowHasLiveDigit(1))) {
        const std::int32_t left = std::min(a->X(), b->X());
        const std::int32_t right = std::max(a->X(), b->X());
        for (std::int32_t x = 0; x < left; ++x)
            if (!IsClearAt(0, x)) return false;
        for (std::int32_t x = right + 1; x < X_NUM; ++x)
            if (!IsClearAt(0, x)) return false;
        return true;
    }
    // Otherwise one cell must be in row 0 and the other in the last counted row, with only cleared
    // cells before the first and after the second. With three rows, (0,1) and (2,3) need (0,0) and
    // (2,4) clear. Using n - 1 as a row index relies on empty rows lying below the filled ones.
    const GuideNumGrid* head = a->Y() == 0 ? a : (b->Y() == 0 ? b : nullptr);
    const GuideNumGrid* tail = head == a ? b : a;
    if (!head || tail->Y() != n - 1 || tail->Y() == 0) return false;
    for (std::int32_t x = 0; x < head->X(); ++x)
        if (!IsClearAt(0, x)) return false;
    for (std::int32_t x = tail->X() + 1; x < X_NUM; ++x)
        if (!IsClearAt(tail->Y(), x)) return false;
    return true;
}

void GameGuideManager::CheckRowsClearCompleted() {
    for (;;) {
        // The matrix size stands for no full row found. One row is removed per pass and the scan
        // starts over, because the rows below have moved up.
        std::size_t full = mGridMatrix.size();
        for (std::size_t y = 0; y < mGridMatrix.size() && full == mGridMatrix.size(); ++y) {
            const Row& row = mGridMatrix[y];
            // An empty cell counts as not cleared, so a row with a hole stays.
            if (!row.empty() && std::all_of(row.begin(), row.end(), [](const GuideNumGrid* c) { return c && c->Cleared() && c->Value() != -1; }))
                full = y;
        }
        if (full == mGridMatrix.size()) return;
        GuideNumGridRow* view = mRowViews[full].get();
        // The window appends a fresh row at the bottom and plays the row's clear effect.
        Notify(Quendra::NotiName::GUIDE_RELAYOUT_MATRIX, view ? view->gameObject() : static_cast<engine::GameObject*>(nullptr));
        // Cells store their own row number, which must follow the matrix. When row 1 goes, the
        // cells of row 2 change from 2 to 1; otherwise taps and pair tests would use the wrong
        // row.
        for (std::size_t y = full + 1; y < mGridMatrix.size(); ++y)
            for (GuideNumGrid* cell : mGridMatrix[y])
                if (cell) cell->SetY(cell->Y() - 1);
        // The view is not returned to the pool here, because the window keeps it until its clear
        // effect is over.
        mGridMatrix.erase(mGridMatrix.begin() + static_cast<std::ptrdiff_t>(full));
        mRowViews.erase(mRowViews.begin() + static_cast<std::ptrdiff_t>(full));
    }
}

}  // namespace QuendraGame
