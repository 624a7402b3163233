#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "frame/Singleton.h"
#include "game/GameRecords.h"
#include "platform/save/Record.h"
#include "platform/save/SaveFile.h"

namespace QuendraGame {

// One level of the older Christmas card-map event, saved by field names.
struct ChrisDataStruct {
    std::int32_t level = 0;
    std::int32_t earnScore = 0;
    std::int32_t targetScore = 0;
    std::int32_t stage = 1;
    std::int32_t leftAddTimes = 5;
    std::optional<GridRows> matrixData;
    bool isCompleted = false;

    ChrisDataStruct() = default;
    // A new level: its target is the "eventlevel" row of level + 1 (0 without the table).
    explicit ChrisDataStruct(std::int32_t lvl);

    // Takes the running game's score and, unless the level is now done, its board, stage and additions.
    void UpdateChrisDataState(bool completed);
    void Reset();
    void ResetRedundant();
    bool IsCompleted() const { return isCompleted; }
};
SAVE_RULES(ChrisDataStruct, (earnScore, save::Between(0, kMaxScore)), (targetScore, save::Between(0, kMaxScore)),
           (stage, save::Between(0, kMaxStage)), (leftAddTimes, save::Between(0, kMaxAdditions)), (matrixData, kBoardRule))
SAVE_RECORD(ChrisDataStruct, level, earnScore, targetScore, stage, leftAddTimes, matrixData, isCompleted)

// The store of the older Christmas event in "/ChrisEventSetting". Only its card map is read (by the
// awards gallery); nothing initialises the store, so that map stays empty.
class ChrisManager : public Quendra::Singleton<ChrisManager> {
public:
    static constexpr const char* SAVE_KEY = "chris.event.match.save";
    static constexpr const char* SAVE_UNLOCK_KEY = "chris.event.match.unlock.card";
    static constexpr const char* SAVE_FILE = "/ChrisEventSetting";
    static constexpr int LEVEL_COUNT = 34;

    void Init() override;
    void Load();
    void LoadUnlockCards();
    void Save(bool isCompleted);
    // Adds the card with today's date ("2025-8-3") when absent; writes the card map every time.
    void UnlockCard(std::int32_t cardId);
    ChrisDataStruct* GenerateChrisLeveData();
    // The level's existing record, or the given one stored and saved.
    ChrisDataStruct* AddChrisData(std::int32_t level, const ChrisDataStruct& record);
    ChrisDataStruct* GetChrisDataStruct(std::int32_t level);
    bool IsCompleted(std::int32_t level);
    bool IsAllCompleted() const;
    bool IsInChris() const;
    void CheckOutChris();

    const std::map<std::int32_t, std::string>& CardIdUnlockDateDict() const { return mCardIdUnlockDateDict; }
    std::int32_t CurChrisLevel() const { return curChrisLevel; }
    // Also kept in the player profile.
    void SetCurChrisLevel(std::int32_t level);

private:
    friend class Quendra::Singleton<ChrisManager>;
    ChrisManager() = default;

    save::Settings mChrisSaveSetting{SAVE_FILE};
    std::map<std::int32_t, ChrisDataStruct> mChrisData;
    std::map<std::int32_t, std::string> mCardIdUnlockDateDict;
    std::int32_t curChrisLevel = -1;
};

}  // namespace QuendraGame
