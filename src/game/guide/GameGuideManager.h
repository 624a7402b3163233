#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "frame/EventManager.h"
#include "frame/NumGridData.h"
#include "frame/Singleton.h"
#include "platform/engine/Object.h"

namespace QuendraGame {

class GuideNumGrid;
class GuideNumGridRow;

// The first-run tutorial's controller: its own 3 x 5 board (the row views of the tutorial window),
// the current step, the cells each step lets the player pick, its own pair rule, the removal of
// cleared rows and the scripted added row. It never touches the running game.
class GameGuideManager : public Quendra::Singleton<GameGuideManager> {
public:
    using Row = std::vector<GuideNumGrid*>;
    using Matrix = std::vector<Row>;
    // (row, column) pairs.
    using XYList = std::vector<std::pair<std::int32_t, std::int32_t>>;

    static constexpr std::int32_t X_NUM = 5;
    static constexpr const char* GAME_GUIDE = "Quendra.UI.GameGuide";
    // The row the scripted added row is written into, and its digits from column 0.
    static constexpr std::int32_t ADDED_ROW = 2;
    static constexpr std::int32_t ADDED_DIGITS[] = {5, 8, 9};

    // The current step; 0 only after StartGuideGame.
    std::int32_t guideStep = 0;

    void Init() override;
    void OnSingletonCreate() override;
    ~GameGuideManager() override;

    // The live instance, or null; never makes one (for cells destroyed at shutdown).
    static GameGuideManager* Existing();

    void StartGuideGame();
    void Reset();
    void ClearGame() { Reset(); }

    // ---- board
    const Matrix& GridMatrix() const { return mGridMatrix; }
    // The cell at a board position, or null.
    GuideNumGrid* GetGrid(std::int32_t row, std::int32_t column) const;
    // The row view behind a board row, or null.
    GuideNumGridRow* GetRowView(std::size_t row) const;
    void InitGuideGridFromTop(const std::vector<Quendra::NumGridData>& stepList);
    void AddGridRow(GuideNumGridRow* gridRow);
    // Trims the board from the bottom to `remains` rows; each removed row view goes back to its pool.
    void RemoveGridRows(std::int32_t remains);
    // Drops a destroyed cell from the board.
    void ForgetGrid(const GuideNumGrid* grid);

    // ---- steps and taps
    // The allowed cells of the current step (empty: any cell); null when the step allows none.
    const XYList* GetCanClickXYList() const;
    const std::map<std::int32_t, XYList>& CanClickGuideGrids() const { return mCanClickGuideGrids; }
    void SelectGrid(GuideNumGrid* grid);
    GuideNumGrid* SelectedGrid() const { return mSelectedGrid.get(); }
    void HandleNextGuideStep();
    void AddNewRows();
    void CancelHilightTips();
    // Nothing sends the tutorial's hint and undo events; they do nothing.
    void Hint() {}
    void Undo() {}

    std::int32_t CurrAddRowsCount() const { return mCurrAddRowsCount; }
    void SetCurrAddRowsCount(std::int32_t v) { mCurrAddRowsCount = v; }

    // ---- the tutorial's pair rule; a is the cell tapped, b the one selected
    bool CheckNumClear(const GuideNumGrid* a, const GuideNumGrid* b) const;
    bool CheckGridStateIsClearInSameY(const GuideNumGrid* a, const GuideNumGrid* b) const;
    bool CheckGridStateIsClearInSameX(const GuideNumGrid* a, const GuideNumGrid* b) const;
    bool DigonalNumClear(const GuideNumGrid* a, const GuideNumGrid* b) const;
    std::vector<GuideNumGrid*> GetDiagonalNumGrids(const GuideNumGrid* a, const GuideNumGrid* b) const;
    bool CheckGridStateIsClearInCrossGrids(const GuideNumGrid* a, const GuideNumGrid* b) const;
    bool CheckHeadTailClear(const GuideNumGrid* a, const GuideNumGrid* b) const;
    // Rows that still hold digits: all-empty rows are not counted, nor a last counted row that is all clear.
    std::int32_t ExistNumRows() const;
    // Removes every fully cleared row, from the top, telling the window about each.
    void CheckRowsClearCompleted();

private:
    friend class Quendra::Singleton<GameGuideManager>;
    GameGuideManager();

    bool IsClearAt(std::int32_t row, std::int32_t column) const;
    bool RowHasLiveDigit(std::int32_t row) const;
    void ClearPair(GuideNumGrid* selected, GuideNumGrid* tapped);

    Matrix mGridMatrix;
    std::vector<engine::Weak<GuideNumGridRow>> mRowViews;
    engine::Weak<GuideNumGrid> mSelectedGrid;
    std::int32_t mCurrAddRowsCount = 1;
    std::map<std::int32_t, XYList> mCanClickGuideGrids;
    std::vector<Quendra::EventSubscription> mEventSubscriptions;
};

}  // namespace QuendraGame
