#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/Singleton.h"
#include "game/GameRecords.h"
#include "platform/save/SaveFile.h"

namespace QuendraGame {

// One undo step as it waits in memory: a byte a cell instead of a cell record, because a long stage
// keeps hundreds of steps of a board of almost two hundred rows.
class PackedUndoStep {
public:
    explicit PackedUndoStep(const DiagonalModeSnapshot& s);
    DiagonalModeSnapshot Unpack() const;
    std::size_t Bytes() const { return sizeof(*this) + mCells.capacity() + mWidths.capacity() * sizeof(std::uint16_t); }

    std::int32_t score = 0;
    std::int32_t leftAddTimes = 0;

private:
    std::string mCells;                 // row after row
    std::vector<std::uint16_t> mWidths;  // cells of each row; empty when every row has kRowCells
    std::uint16_t mRows = 0;
    std::optional<DiagonalModeSnapshot> mUnusual;  // a step holding a cell no byte stands for
};
// Written as the step it stands for, so files are the same either way.
void SaveWriteJson(std::string& out, const PackedUndoStep& s);

// The stack of undo steps of the game on the board; the normal game's stack is also kept in
// "/GameUndoSetting". The step recorded last comes back first, also after a write and a read.
class UndoManager : public Quendra::Singleton<UndoManager> {
public:
    static constexpr const char* UNDO_FILE = "/GameUndoSetting";
    static constexpr const char* CLASSIC_MODE_UNDO_KEY = "classic.mode.undo.key";
    static constexpr const char* DYNAMIC_MODE_UNDO_KEY = "dynamic.mode.undo.key";
    static constexpr const char* SURVIVAL_MODE_UNDO_KEY = "survival.mode.undo.key";
    static constexpr const char* DIAGONAL_MODE_UNDO_KEY = "diagonal.mode.undo.key";

    void Init() override;
    // The stack becomes the stored one, when the file holds one. Until this or a clear, the stack is
    // read from the file the first time it is used: a new game never reads the steps of the old one.
    void LoadDiagonal();
    // A stored stack: from the top down to the first step that is malformed or beyond what play
    // makes (kMaxUndoSteps steps, kMaxUndoCells cells in all), which is dropped with those below it.
    static std::vector<PackedUndoStep> ReadStack(save::Reader& r, const nlohmann::json& j);
    // A missing step is ignored.
    void RecordDiagonal(const DiagonalModeSnapshot* dms);
    // Takes the top step off the stack; none when it is empty.
    std::optional<DiagonalModeSnapshot> GetLastDiagonalStep();
    // Writes the stack, while the running game is a Diagonal game.
    void Save();
    void SaveDiagonal();
    // Empties the stack and writes it, while the running game is a Diagonal game.
    void ClearSave();
    // Empties the stack in memory only: a new game never sees the steps of another.
    void ClearDiagonalStack() {
        mDiagonalStack.clear();
        mStackRead = true;
    }

    // Bottom first, top last.
    const std::vector<PackedUndoStep>& DiagonalStack() {
        ReadOnFirstUse();
        return mDiagonalStack;
    }
    // What the stack takes in memory.
    std::size_t StackBytes() const;
    const save::Settings& UndoSetting() const { return mUndoSetting; }

private:
    friend class Quendra::Singleton<UndoManager>;
    UndoManager() = default;
    void ReadOnFirstUse() {
        if (!mStackRead) LoadDiagonal();
    }

    save::Settings mUndoSetting{UNDO_FILE};
    std::vector<PackedUndoStep> mDiagonalStack;
    bool mStackRead = false;
};

}  // namespace QuendraGame
