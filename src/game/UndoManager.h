#pragma once
#include <optional>
#include <vector>

#include "frame/Singleton.h"
#include "game/GameRecords.h"
#include "platform/save/SaveFile.h"

namespace QuendraGame {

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
    // The stack becomes the stored one, when the file holds one.
    void LoadDiagonal();
    // A stored stack: from the top down to the first step that is malformed or beyond what play
    // makes (kMaxUndoSteps steps, kMaxUndoCells cells in all), which is dropped with those below it.
    static std::vector<DiagonalModeSnapshot> ReadStack(save::Reader& r, const nlohmann::json& j);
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
    void ClearDiagonalStack() { mDiagonalStack.clear(); }

    // Bottom first, top last.
    const std::vector<DiagonalModeSnapshot>& DiagonalStack() const { return mDiagonalStack; }
    const save::Settings& UndoSetting() const { return mUndoSetting; }

private:
    friend class Quendra::Singleton<UndoManager>;
    UndoManager() = default;

    save::Settings mUndoSetting{UNDO_FILE};
    std::vector<DiagonalModeSnapshot> mDiagonalStack;
};

}  // namespace QuendraGame
