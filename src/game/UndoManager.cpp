/*
 * Keeps the undo steps of a Diagonal game as a stack of packed boards and moves them between
 * memory and the save file. Recording packs a snapshot and pushes it at the back; undoing unpacks
 * the back one and removes it. Both first make sure the stored stack has been read, and mStackRead
 * also decides whether a save writes anything. Stored steps pass through ReadStack, which checks
 * them and limits their number and size.
 */
#include "UndoManager.h"

#include <algorithm>

#include "game/GameManager.h"

namespace QuendraGame {

namespace {

constexpr int kColors = 9;

// Value -1 or 1..9, colour 0..8, cleared: 180 cells, each a byte.
bool PackCell(const NumGridData& d, char& out) {
    const int color = static_cast<int>(d.color);
    if (color < 0 || color >= kColors || !(d.value == -1 || (d.value >= 1 && d.value <= 9))) return false;
    const int value = d.value == -1 ? 0 : d.value;
    // The largest code is value 9, colour 8, cleared: (9 * 9 + 8) * 2 + 1 = 179. Value 5, colour
    // 3, not cleared gives (45 + 3) * 2 = 96.
    out = static_cast<char>((value * kColors + color) * 2 + (d.cleared ? 1 : 0));
    return true;
}

NumGridData UnpackCell(char c) {
    // Plain char may be signed, and codes from 128 up would then turn negative. For 96, half is
    // 48, so the value is 48 / 9 = 5, the colour 48 % 9 = 3, and bit 0 says not cleared.
    const int b = static_cast<unsigned char>(c);
    const int value = b / 2 / kColors;
    return NumGridData(value == 0 ? -1 : value, static_cast<MTColor>(b / 2 % kColors), (b & 1) != 0);
}

}  // namespace

PackedUndoStep::PackedUndoStep(const DiagonalModeSnapshot& s) : score(s.score), leftAddTimes(s.leftAddTimes) {
    std::size_t cells = 0;
    bool even = true;
    for (const auto& row : s.step) {
        cells += row.size();
        even = even && row.size() == kRowCells;
    }
    // mRows has 16 bits, so a step with more rows is kept whole instead.
    if (s.step.size() > UINT16_MAX) {
        mUnusual = s;
        return;
    }
    mCells.resize(cells);
    std::size_t i = 0;
    for (const auto& row : s.step) {
        if (!even) mWidths.push_back(static_cast<std::uint16_t>(row.size()));
        for (const NumGridData& d : row)
            if (!PackCell(d, mCells[i++])) {
                // A cell that does not fit the byte code voids the cells packed so far; their
                // memory is released and the snapshot is kept whole.
                mCells.clear();
                mCells.shrink_to_fit();
                mWidths.clear();
                mWidths.shrink_to_fit();
                mUnusual = s;
                return;
            }
    }
    mRows = static_cast<std::uint16_t>(s.step.size());
}

DiagonalModeSnapshot PackedUndoStep::Unpack() const {
    if (mUnusual) return *mUnusual;
    DiagonalModeSnapshot s;
    s.score = score;
    s.leftAddTimes = leftAddTimes;
    s.step.resize(mRows);
    std::size_t i = 0;
    for (std::size_t r = 0; r < mRows; ++r) {
        const std::size_t width = mWidths.empty() ? kRowCells : mWidths[r];
        s.step[r].reserve(width);
        for (std::size_t c = 0; c < width; ++c) s.step[r].push_back(UnpackCell(mCells[i++]));
    }
    return s;
}

void SaveWriteJson(std::string& out, const PackedUndoStep& s) { save::WriteJson(out, s.Unpack()); }

void UndoManager::Init() {
    Singleton::Init();
    mDiagonalStack.clear();
    mStackRead = false;
}

std::size_t UndoManager::StackBytes() const {
    std::size_t bytes = mDiagonalStack.capacity() * sizeof(PackedUndoStep);
    // Bytes() counts the object itself, which the capacity above already covers, so only its
    // buffers are added.
    for (const auto& s : mDiagonalStack) bytes += s.Bytes() - sizeof(PackedUndoStep);
    return bytes;
}

std::vector<PackedUndoStep> UndoManager::ReadStack(save::Reader& r, const nlohmann::json& j) {
    if (!j.is_array()) {
        r.Fail("is " + save::KindOf(j) + ", not a list of undo steps");
        r.Report("using no undo steps");
        return {};
    }
    // Read from the top: a bad step ends the stack there, so undo never skips a step.
    std::vector<PackedUndoStep> kept;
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
        kept.emplace_back(step);
    }
    r.SetStrict(false);
    // Gathered top first, but the stack is pushed and popped at its back, so the newest step must
    // end up last.
    std::reverse(kept.begin(), kept.end());
    return kept;
}

void UndoManager::LoadDiagonal() {
    mStackRead = true;
    if (save::SaveFile::KeyExists(DIAGONAL_MODE_UNDO_KEY, mUndoSetting))
        mDiagonalStack = save::SaveFile::LoadWith(DIAGONAL_MODE_UNDO_KEY, mUndoSetting, std::vector<PackedUndoStep>{},
                                                  &UndoManager::ReadStack);
}

void UndoManager::RecordDiagonal(const DiagonalModeSnapshot* dms) {
    if (!dms) return;
    // The read must come before the push: a later first read would replace the stack and lose this
    // step.
    ReadOnFirstUse();
    mDiagonalStack.emplace_back(*dms);
}

std::optional<DiagonalModeSnapshot> UndoManager::GetLastDiagonalStep() {
    ReadOnFirstUse();
    if (mDiagonalStack.empty()) return std::nullopt;
    DiagonalModeSnapshot top = mDiagonalStack.back().Unpack();
    mDiagonalStack.pop_back();
    return top;
}

void UndoManager::Save() {
    if (GameManager::Instance()->GameMode() == GameMode::Diagonal) SaveDiagonal();
}

void UndoManager::SaveDiagonal() {
    // A stack never read is the one in the file already.
    if (!mStackRead) return;
    save::SaveFile::Save(DIAGONAL_MODE_UNDO_KEY, mDiagonalStack, mUndoSetting);
}

void UndoManager::ClearSave() {
    if (GameManager::Instance()->GameMode() != GameMode::Diagonal) return;
    // Clearing also sets mStackRead, without which SaveDiagonal would return and leave the old
    // steps in the file.
    ClearDiagonalStack();
    SaveDiagonal();
}

}  // namespace QuendraGame
