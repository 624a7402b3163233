/*
 * Holds one Diagonal game in memory and mirrors it to the save file. Readers go through
 * DiagonalModeData(), which loads the file on first need; writers replace the copy in memory, mark
 * it loaded and then write it out, so a later first-need read cannot bring older data back. Other
 * modes are ignored or get a fixed answer.
 */
#include "SaveManager.h"

#include "game/GameManager.h"

namespace QuendraGame {

void SaveManager::Init() {
    Singleton::Init();
    mLoaded = false;
}

void SaveManager::LoadDiagonalData() {
    // Set before the lookup, so a missing save also counts as read and is not looked up at every
    // access.
    mLoaded = true;
    if (save::SaveFile::KeyExists(SAVE_DIAGONAL_MODE_KEY, mSaveSetting))
        mDiagonalModeData = save::SaveFile::Load<QuendraGame::DiagonalModeData>(SAVE_DIAGONAL_MODE_KEY, {}, mSaveSetting);
}

bool SaveManager::IsGridsValid(GameMode mode) const {
    return mode == GameMode::Diagonal && GridDataIsValid(&DiagonalModeData().matrixData);
}

// One live cell is enough: a board without rows, or with only empty and cleared cells, gives
// false.
bool SaveManager::GridDataIsValid(const GridRows* matrixData) {
    if (!matrixData) return false;
    for (const auto& row : *matrixData)
        for (const auto& cell : row)
            if (cell.value != -1 && !cell.cleared) return true;
    return false;
}

std::int32_t SaveManager::GetSavedStage(GameMode mode) const {
    return mode == GameMode::Diagonal ? DiagonalModeData().stage : -1;
}

void SaveManager::SaveGame() {
    GameManager* game = GameManager::Instance();
    if (game->GameMode() != GameMode::Diagonal) return;
    // Before a game is restored or started its board is empty; saving it would erase the saved game.
    if (game->GameState() == GameState::None || game->GameState() == GameState::Init) return;
    // Copied from the kept game, so fields the next lines leave alone keep their saved values.
    QuendraGame::DiagonalModeData dmd = DiagonalModeData();
    dmd.TakeProgress(game->Progress());
    dmd.time = game->GameTime();
    SaveDiagonalData(dmd);
}

void SaveManager::SaveDiagonalData(const QuendraGame::DiagonalModeData& dmd) {
    mDiagonalModeData = dmd;
    mLoaded = true;
    save::SaveFile::Save(SAVE_DIAGONAL_MODE_KEY, mDiagonalModeData, mSaveSetting);
}

void SaveManager::ClearLocalByMode(GameMode mode) {
    if (mode != GameMode::Diagonal) return;
    // Every field is set here: the kept game need not be read first.
    mLoaded = true;
    mDiagonalModeData.matrixData.clear();
    mDiagonalModeData.score = 0;
    mDiagonalModeData.time = 0;
    mDiagonalModeData.stageTime = 0;
    mDiagonalModeData.stage = 0;
    mDiagonalModeData.leftAddTimes = 0;
    save::SaveFile::Save(SAVE_DIAGONAL_MODE_KEY, mDiagonalModeData, mSaveSetting);
}

}  // namespace QuendraGame
