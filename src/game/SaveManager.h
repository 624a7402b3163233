#pragma once
#include <cstdint>

#include "frame/Singleton.h"
#include "game/GameRecords.h"
#include "platform/save/SaveFile.h"

namespace QuendraGame {

// Keeps the normal game in progress in "/GameSaveSetting", so the player can leave and continue later.
class SaveManager : public Quendra::Singleton<SaveManager> {
public:
    static constexpr const char* SAVE_FILE = "/GameSaveSetting";
    static constexpr const char* SAVE_CLASSIC_MODE_KEY = "save.classic.mode.key";
    static constexpr const char* SAVE_DYNAMIC_MODE_KEY = "save.dynamic.mode.key";
    static constexpr const char* SAVE_SURVIVAL_MODE_KEY = "save.survival.mode.key";
    static constexpr const char* SAVE_DIAGONAL_MODE_KEY = "save.diagonal.mode.key";

    void Init() override;
    // Reads the kept game now. Otherwise it is read on first need: a start that goes no further than the
    // home page, or straight to a new game, never parses a long kept board.
    void LoadDiagonalData();

    const QuendraGame::DiagonalModeData& DiagonalModeData() const {
        EnsureLoaded();
        return mDiagonalModeData;
    }
    // The saved board still holds a live digit (Diagonal only).
    bool IsGridsValid(QuendraGame::GameMode mode) const;
    static bool GridDataIsValid(const GridRows* matrixData);
    // The saved stage (Diagonal), -1 for any other mode.
    std::int32_t GetSavedStage(QuendraGame::GameMode mode) const;
    // Writes the running game, while it is a Diagonal game.
    void SaveGame();
    void SaveDiagonalData(const QuendraGame::DiagonalModeData& dmd);
    // Empties the saved game of the mode (Diagonal only) and writes it.
    void ClearLocalByMode(QuendraGame::GameMode mode);

    const save::Settings& SaveSetting() const { return mSaveSetting; }

private:
    friend class Quendra::Singleton<SaveManager>;
    SaveManager() = default;
    void EnsureLoaded() const {
        if (!mLoaded) const_cast<SaveManager*>(this)->LoadDiagonalData();
    }

    save::Settings mSaveSetting{SAVE_FILE};
    QuendraGame::DiagonalModeData mDiagonalModeData;
    bool mLoaded = false;
};

}  // namespace QuendraGame
