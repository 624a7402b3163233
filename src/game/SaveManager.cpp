#include "SaveManager.h"

#include "game/GameManager.h"

namespace QuendraGame {

void SaveManager::Init() {
    Singleton::Init();
    LoadDiagonalData();
}

void SaveManager::LoadDiagonalData() {
    if (save::SaveFile::KeyExists(SAVE_DIAGONAL_MODE_KEY, mSaveSetting))
        mDiagonalModeData = save::SaveFile::Load<QuendraGame::DiagonalModeData>(SAVE_DIAGONAL_MODE_KEY, {}, mSaveSetting);
}

bool SaveManager::IsGridsValid(GameMode mode) const {
    return mode == GameMode::Diagonal && GridDataIsValid(&mDiagonalModeData.matrixData);
}

bool SaveManager::GridDataIsValid(const GridRows* matrixData) {
    if (!matrixData) return false;
    for (const auto& row : *matrixData)
        for (const auto& cell : row)
            if (cell.value != -1 && !cell.cleared) return true;
    return false;
}

std::int32_t SaveManager::GetSavedStage(GameMode mode) const {
    return mode == GameMode::Diagonal ? mDiagonalModeData.stage : -1;
}

void SaveManager::SaveGame() {
    GameManager* game = GameManager::Instance();
    if (game->GameMode() != GameMode::Diagonal) return;
    // Before a game is restored or started its board is empty; saving it would erase the saved game.
    if (game->GameState() == GameState::None || game->GameState() == GameState::Init) return;
    QuendraGame::DiagonalModeData dmd = mDiagonalModeData;
    dmd.TakeProgress(game->Progress());
    dmd.time = game->GameTime();
    SaveDiagonalData(dmd);
}

void SaveManager::SaveDiagonalData(const QuendraGame::DiagonalModeData& dmd) {
    mDiagonalModeData = dmd;
    save::SaveFile::Save(SAVE_DIAGONAL_MODE_KEY, mDiagonalModeData, mSaveSetting);
}

void SaveManager::ClearLocalByMode(GameMode mode) {
    if (mode != GameMode::Diagonal) return;
    mDiagonalModeData.matrixData.clear();
    mDiagonalModeData.score = 0;
    mDiagonalModeData.time = 0;
    mDiagonalModeData.stageTime = 0;
    mDiagonalModeData.stage = 0;
    mDiagonalModeData.leftAddTimes = 0;
    save::SaveFile::Save(SAVE_DIAGONAL_MODE_KEY, mDiagonalModeData, mSaveSetting);
}

}  // namespace QuendraGame
