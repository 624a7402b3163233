#include "UndoManager.h"

#include <algorithm>

#include "game/GameManager.h"

namespace QuendraGame {

void UndoManager::Init() {
    Singleton::Init();
    LoadDiagonal();
}

std::vector<DiagonalModeSnapshot> UndoManager::ReadStack(save::Reader& r, const nlohmann::json& j) {
    if (!j.is_array()) {
        r.Fail("is " + save::KindOf(j) + ", not a list of undo steps");
        r.Report("using no undo steps");
        return {};
    }
    // Read from the top: a bad step ends the stack there, so undo never skips a step.
    std::vector<DiagonalModeSnapshot> kept;
    std::size_t cells = 0;
    r.SetStrict(true);
    for (std::size_t i = j.size(); i-- > 0;) {
        auto part = r.Index(i);
        DiagonalModeSnapshot step;
        bool ok = kept.size() < kMaxUndoSteps || r.Fail("is beyond the " + std::to_string(kMaxUndoSteps) + " steps kept");
        ok = ok && save::ReadValue(r, j[i], step);
        if (ok) {
            for (const auto& row : step.step) cells += row.size();
            ok = cells <= kMaxUndoCells || r.Fail("makes the steps hold more than " + std::to_string(kMaxUndoCells) + " cells");
        }
        if (!ok) {
            r.Report(i == 0 ? "dropped" : "dropped with the " + std::to_string(i) + " older steps");
            break;
        }
        kept.push_back(std::move(step));
    }
    r.SetStrict(false);
    std::reverse(kept.begin(), kept.end());
    return kept;
}

void UndoManager::LoadDiagonal() {
    if (save::SaveFile::KeyExists(DIAGONAL_MODE_UNDO_KEY, mUndoSetting))
        mDiagonalStack = save::SaveFile::LoadWith(DIAGONAL_MODE_UNDO_KEY, mUndoSetting, std::vector<DiagonalModeSnapshot>{},
                                                  &UndoManager::ReadStack);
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
