/*
 * Keeps the progress of each level and the unlock dates of the cards as two maps, stored under
 * separate keys of one save file. A level's record is created for the current level, refreshed
 * from the running game on each save and read back by Load. Creating and saving both go by
 * curChrisLevel, which starts at -1, so SetCurChrisLevel has to come first.
 */
#include "ChrisManager.h"

#include "frame/GameFacade.h"
#include "frame/TimeTool.h"
#include "game/GameManager.h"
#include "profile/UserProxy.h"
#include "tables/TableManager.h"

namespace QuendraGame {

namespace {
Quendra::UserProxy* User() {
    auto* facade = Quendra::GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}
}  // namespace

// Table ids are one above the level, so level 0 reads row 1. The record starts with an empty board
// rather than with none.
ChrisDataStruct::ChrisDataStruct(std::int32_t lvl) : level(lvl), matrixData(GridRows{}) {
    if (auto row = Quendra::Table::TableManager::GetEventlevelByID(lvl + 1)) targetScore = row->TargetScore;
}

// Reaching the target wins even when completed is false: a score of 500 against a target of 480 is
// a win. A won level drops its board and keeps its last stage and additions.
void ChrisDataStruct::UpdateChrisDataState(bool completed) {
    GameManager* game = GameManager::Instance();
    earnScore = game->ScoreWithPending();
    isCompleted = completed || earnScore >= targetScore;
    if (isCompleted) {
        matrixData.reset();
        return;
    }
    // An earlier win or ResetRedundant may have dropped the board, and CopyMatrix needs one to
    // write into.
    if (!matrixData) matrixData.emplace();
    game->CopyMatrix(*matrixData);
    stage = game->Stage();
    leftAddTimes = game->LeftAddTimes();
}

void ChrisDataStruct::Reset() {
    earnScore = 0;
    stage = 1;
    leftAddTimes = 5;
    if (matrixData) matrixData->clear();
    isCompleted = false;
}

void ChrisDataStruct::ResetRedundant() {
    leftAddTimes = 0;
    matrixData.reset();
}

void ChrisManager::Init() {
    Singleton::Init();
    Load();
    LoadUnlockCards();
}

// Without a saved key the map keeps what it holds.
void ChrisManager::Load() {
    if (save::SaveFile::KeyExists(SAVE_KEY, mChrisSaveSetting))
        mChrisData = save::SaveFile::Load<std::map<std::int32_t, ChrisDataStruct>>(SAVE_KEY, {}, mChrisSaveSetting);
}

void ChrisManager::LoadUnlockCards() {
    if (save::SaveFile::KeyExists(SAVE_UNLOCK_KEY, mChrisSaveSetting))
        mCardIdUnlockDateDict = save::SaveFile::Load<std::map<std::int32_t, std::string>>(SAVE_UNLOCK_KEY, {}, mChrisSaveSetting);
}

// Only the current level's record is refreshed, but the whole map is written, even when that level
// has no record.
void ChrisManager::Save(bool isCompleted) {
    if (ChrisDataStruct* record = GetChrisDataStruct(curChrisLevel)) record->UpdateChrisDataState(isCompleted);
    save::SaveFile::Save(SAVE_KEY, mChrisData, mChrisSaveSetting);
}

void ChrisManager::UnlockCard(std::int32_t cardId) {
    // A card unlocked again keeps its first date.
    if (!mCardIdUnlockDateDict.count(cardId)) mCardIdUnlockDateDict[cardId] = Quendra::TimeTool::GetDate().ToString();
    save::SaveFile::Save(SAVE_UNLOCK_KEY, mCardIdUnlockDateDict, mChrisSaveSetting);
}

ChrisDataStruct* ChrisManager::GenerateChrisLeveData() { return AddChrisData(curChrisLevel, ChrisDataStruct(curChrisLevel)); }

// The record goes into the map before Save, which looks the current level up there and fills it
// from the running game.
ChrisDataStruct* ChrisManager::AddChrisData(std::int32_t level, const ChrisDataStruct& record) {
    if (ChrisDataStruct* existing = GetChrisDataStruct(level)) return existing;
    mChrisData[level] = record;
    Save(false);
    return GetChrisDataStruct(level);
}

ChrisDataStruct* ChrisManager::GetChrisDataStruct(std::int32_t level) {
    auto it = mChrisData.find(level);
    return it == mChrisData.end() ? nullptr : &it->second;
}

bool ChrisManager::IsCompleted(std::int32_t level) {
    const ChrisDataStruct* record = GetChrisDataStruct(level);
    return record && record->isCompleted;
}

// Fewer than 34 records can't hold 34 wins, so the count is skipped.
bool ChrisManager::IsAllCompleted() const {
    if (mChrisData.size() < static_cast<std::size_t>(LEVEL_COUNT)) return false;
    int done = 0;
    for (const auto& [level, record] : mChrisData)
        if (record.isCompleted) ++done;
    return done > LEVEL_COUNT - 1;
}

bool ChrisManager::IsInChris() const {
    Quendra::UserProxy* user = User();
    return Quendra::TimeTool::IsInChris() && !(user && user->IsViewChrisEnd());
}

// Marks the end as seen for a player without any level record once the event is over; with records
// the mark is left alone.
void ChrisManager::CheckOutChris() {
    Quendra::UserProxy* user = User();
    if (user && Quendra::TimeTool::IsOutChris() && mChrisData.empty() && !user->IsViewChrisEnd()) user->SetIsViewChrisEnd(true);
}

void ChrisManager::SetCurChrisLevel(std::int32_t level) {
    curChrisLevel = level;
    if (Quendra::UserProxy* user = User()) user->SetChrisLevel(level);
}

}  // namespace QuendraGame
