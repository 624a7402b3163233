#pragma once
#include <cstdint>
#include <map>

#include "frame/Singleton.h"
#include "game/GameRecords.h"

namespace QuendraGame {

// Statistics per game mode in the default save file; of them only the best score is read back.
// Every update writes the whole map and answers true; false and nothing changes for a mode without entry.
class StatisticManager : public Quendra::Singleton<StatisticManager> {
public:
    static constexpr const char* SAVE_GAME_STATISTICS_DATA = "save.game.statistics.data";

    void Init() override;
    void Load();
    void Save();

    bool UpdateFinishCountByMode(QuendraGame::GameMode mode, std::int32_t addCount);
    // Only a higher score is kept; otherwise false and nothing is written.
    bool UpdateMaxScoreByMode(QuendraGame::GameMode mode, std::int32_t newMaxScore);
    bool UpdateMinTimeByMode(QuendraGame::GameMode mode, float newMinTime);
    bool UpdateTotalTimeByMode(QuendraGame::GameMode mode, float newAddTime);
    bool UpdateTotalPairsByMode(QuendraGame::GameMode mode, std::int32_t newAddPairs);
    bool UpdateTotalScoreByMode(QuendraGame::GameMode mode, std::int32_t addScore);
    // Diagonal only.
    bool UpdateMaxStageByMode(QuendraGame::GameMode mode, std::int32_t curStage);

    std::int32_t GetFinishCountByMode(QuendraGame::GameMode mode) const;
    std::int32_t GetMaxScoreByMode(QuendraGame::GameMode mode) const;
    float GetTotalTimeByMode(QuendraGame::GameMode mode) const;
    float GetClearedPairsByMode(QuendraGame::GameMode mode) const;
    float GetMinTimeByMode(QuendraGame::GameMode mode) const;
    std::int32_t GetTotalScoreByMode(QuendraGame::GameMode mode) const;
    std::int32_t GetMaxStageByMode(QuendraGame::GameMode mode) const;

    const std::map<QuendraGame::GameMode, StatisticData>& StatisticDict() const { return mStatisticDict; }

private:
    friend class Quendra::Singleton<StatisticManager>;
    StatisticManager();
    StatisticData* Find(QuendraGame::GameMode mode);
    const StatisticData* Find(QuendraGame::GameMode mode) const;

    std::map<QuendraGame::GameMode, StatisticData> mStatisticDict;
};

}  // namespace QuendraGame
