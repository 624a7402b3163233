/*
 * Holds the state changes shared by board cells and leaves the drawing to CellLook. A value of -1
 * marks an empty cell.
 */
#include "BoardCell.h"

#include "frame/ConstDefine.h"

namespace QuendraGame {

using Quendra::ConstDefine;

void BoardCell::Selected() {
    if (mIsSelected || value == -1 || mCleared) return;
    mIsSelected = true;
    CellLook::ShowSelection(selectedBg, gridHintBg);
}

tween::Tween BoardCell::FadeAnim(bool isClearRow) {
    // An empty tween is returned for a clear cell; isClearRow lets cleared cells flash along with
    // their row.
    if (!isClearRow && IsClear()) return {};
    engine::Weak<BoardCell> self(this);
    // Selection is looked up when the flash ends, so a cell selected during it keeps its
    // background active.
    return CellLook::SelectionFlash(selectedBg, [self] {
        BoardCell* c = self.get();
        return c && c->mIsSelected;
    });
}

bool BoardCell::TakeGridData(const Quendra::NumGridData* data, std::int32_t row, std::int32_t column) {
    if (!data) return false;
    mCleared = data->cleared;
    value = data->value;
    mColor = data->color;
    // Rows map to y and columns to x.
    y = row;
    x = column;
    return true;
}

void BoardCell::ResetParts(bool dark) {
    ShowImage(selectedBg, false);
    if (gridBg) {
        ShowImage(gridBg, true);
        gridBg->SetColor(dark ? ConstDefine::DARK_GRID_COLOR : ConstDefine::LIGHT_GRID_COLOR);
    }
    // Re-skinning works on hidden images too, so the backgrounds already match when a selection or
    // hint is shown later.
    CellLook::SkinBackgrounds(selectedBg, gridHintBg, dark);
    ShowDigit(false);
    ShowImage(gridHintBg, false);
    mCleared = false;
    // A hidden selection must not stay marked, or the cell could never be selected again.
    mIsSelected = false;
    x = y = -1;
}

void BoardCell::HideSelection() {
    mIsSelected = false;
    ShowImage(gridHintBg, false);
    ShowImage(selectedBg, false);
}

}  // namespace QuendraGame
