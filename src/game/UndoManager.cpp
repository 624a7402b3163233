#include "UndoManager.h"

#include "game/GameManager.h"

namespace QuendraGame {

void UndoManager::Init() {
    Singleton::Init();
    LoadDiagonal();
}

void UndoManager::LoadDiagonal() {
    if (save::SaveFile::KeyExists(DIAGONAL_MODE_UNDO_KEY, mUndoSetting))
        mDiagonalStack = save::SaveFile::Load<std::vector<DiagonalModeSnapshot>>(DIAGONAL_MODE_UNDO_KEY, {}, mUndoSetting);
}

void UndoManager::RecordDiagonal(const DiagonalModeSnapshot* dms) {
    if (dms) mDiagonalStack.push_back(*dms);
}

std::optional<DiagonalModeSnapshot> UndoManager::GetLastDiagonalStep() {
    if (mDiagonalStack.empty()) return std::nullopt;
    DiagonalModeSnapshot top = std::move(mDiagonalStack.back());
    mDiagonalStack.pop_back();
    return top;
}

void UndoManager::Save() {
    if (GameManager::Instance()->GameMode() == GameMode::Diagonal) SaveDiagonal();
}

void UndoManager::SaveDiagonal() { save::SaveFile::Save(DIAGONAL_MODE_UNDO_KEY, mDiagonalStack, mUndoSetting); }

void UndoManager::ClearSave() {
    if (GameManager::Instance()->GameMode() != GameMode::Diagonal) return;
    mDiagonalStack.clear();
    SaveDiagonal();
}

}  // namespace QuendraGame
