/*
 * Collects totals and records for each game mode in one map, loaded at Init. An update finds the
 * mode's entry, adds to a total or replaces a record it beats, and saves at once. The getters only
 * look up and fall back to 0 for a mode without entry. Load must come before the first update,
 * since that update's save would otherwise write fresh defaults over the stored numbers.
 */
#include "StatisticManager.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace QuendraGame {

namespace {
// Totals stop at the 32-bit limit instead of wrapping.
template <class T>
void AddTo(T& total, T add) {
    if constexpr (std::is_integral_v<T>) {
        // The sum is taken in 64 bits, where two 32-bit values cannot overflow, and then clamped:
        // 2147483647 + 1 gives 2147483648, stored as 2147483647.
        const std::int64_t sum = static_cast<std::int64_t>(total) + add;
        total = static_cast<T>(std::clamp<std::int64_t>(sum, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else {
        total += add;
    }
}
}  // namespace

StatisticManager::StatisticManager() {
    // These entries let the updates find a mode before anything has been stored.
    for (GameMode m : {GameMode::Classic, GameMode::Dynamic, GameMode::Survival, GameMode::Diagonal})
        mStatisticDict[m] = StatisticData();
}

void StatisticManager::Init() {
    Singleton::Init();
    Load();
}

void StatisticManager::Load() {
    if (!save::SaveFile::KeyExists(SAVE_GAME_STATISTICS_DATA)) return;
    auto stored = save::SaveFile::Load<std::map<GameMode, StatisticData>>(SAVE_GAME_STATISTICS_DATA, {});
    // Stored entries replace the present ones mode by mode, so a mode absent from the file keeps
    // what it had.
    for (auto& [mode, data] : stored) mStatisticDict[mode] = data;
}

void StatisticManager::Save() { save::SaveFile::Save(SAVE_GAME_STATISTICS_DATA, mStatisticDict); }

// The pointer leads into the map itself, so changes through it are what Save writes.
StatisticData* StatisticManager::Find(GameMode mode) {
    auto it = mStatisticDict.find(mode);
    return it == mStatisticDict.end() ? nullptr : &it->second;
}

const StatisticData* StatisticManager::Find(GameMode mode) const {
    auto it = mStatisticDict.find(mode);
    return it == mStatisticDict.end() ? nullptr : &it->second;
}

bool StatisticManager::UpdateFinishCountByMode(GameMode mode, std::int32_t addCount) {
    StatisticData* d = Find(mode);
    if (!d) return false;
    AddTo(d->FinishCount, addCount);
    Save();
    return true;
}

bool StatisticManager::UpdateMaxScoreByMode(GameMode mode, std::int32_t newMaxScore) {
    StatisticData* d = Find(mode);
    // An equal score counts as no improvement and costs no write.
    if (!d || d->MaxScore >= newMaxScore) return false;
    d->MaxScore = newMaxScore;
    Save();
    return true;
}

bool StatisticManager::UpdateMinTimeByMode(GameMode mode, float newMinTime) {
    StatisticData* d = Find(mode);
    // A negative MinTime means no time is kept yet, so the first time is taken as it comes. From
    // -1, a time of 80 is stored, then 95 is refused and 60 replaces it.
    if (!d || !(d->MinTime < 0 || newMinTime < d->MinTime)) return false;
    d->MinTime = newMinTime;
    Save();
    return true;
}

bool StatisticManager::UpdateTotalTimeByMode(GameMode mode, float newAddTime) {
    StatisticData* d = Find(mode);
    if (!d) return false;
    AddTo(d->TotalTime, newAddTime);
    Save();
    return true;
}

bool StatisticManager::UpdateTotalPairsByMode(GameMode mode, std::int32_t newAddPairs) {
    StatisticData* d = Find(mode);
    if (!d) return false;
    AddTo(d->TotalClearedPairs, newAddPairs);
    Save();
    return true;
}

bool StatisticManager::UpdateTotalScoreByMode(GameMode mode, std::int32_t addScore) {
    StatisticData* d = Find(mode);
    if (!d) return false;
    AddTo(d->TotalScore, addScore);
    Save();
    return true;
}

bool StatisticManager::UpdateMaxStageByMode(GameMode mode, std::int32_t curStage) {
    if (mode != GameMode::Diagonal) return false;
    StatisticData* d = Find(mode);
    if (!d || d->MaxStage >= curStage) return false;
    d->MaxStage = curStage;
    Save();
    return true;
}

std::int32_t StatisticManager::GetFinishCountByMode(GameMode mode) const {
    const StatisticData* d = Find(mode);
    return d ? d->FinishCount : 0;
}
std::int32_t StatisticManager::GetMaxScoreByMode(GameMode mode) const {
    const StatisticData* d = Find(mode);
    return d ? d->MaxScore : 0;
}
float StatisticManager::GetTotalTimeByMode(GameMode mode) const {
    const StatisticData* d = Find(mode);
    return d ? d->TotalTime : 0;
}
float StatisticManager::GetClearedPairsByMode(GameMode mode) const {
    const StatisticData* d = Find(mode);
    return d ? static_cast<float>(d->TotalClearedPairs) : 0;
}
// A negative result means no time is kept yet; 0 is the answer for a mode without entry.
float StatisticManager::GetMinTimeByMode(GameMode mode) const {
    const StatisticData* d = Find(mode);
    return d ? d->MinTime : 0;
}
std::int32_t StatisticManager::GetTotalScoreByMode(GameMode mode) const {
    const StatisticData* d = Find(mode);
    return d ? d->TotalScore : 0;
}
std::int32_t StatisticManager::GetMaxStageByMode(GameMode mode) const {
    if (mode != GameMode::Diagonal) return 0;
    const StatisticData* d = Find(mode);
    return d ? d->MaxStage : 0;
}

}  // namespace QuendraGame
