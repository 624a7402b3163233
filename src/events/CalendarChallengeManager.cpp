#include "CalendarChallengeManager.h"

#include <cstdio>

#include "events/RecordJson.h"
#include "game/GameManager.h"

namespace QuendraGame {

CalendarChallengeStruct::CalendarChallengeStruct(const std::string& key)
    : dateKey(key), targetScore(GameManager::Instance()->GetChallengeTarget()), matrixData(GridRows{}) {}

void CalendarChallengeStruct::UpdateChallengeState(bool completed, const GameProgress& progress) {
    detail::TakeProgress(*this, progress, completed);
}

void CalendarChallengeStruct::ResetRedundant() {
    leftAddTimes = 0;
    matrixData.reset();
}

void CalendarChallengeStruct::Reset() {
    earnScore = 0;
    stage = 1;
    leftAddTimes = 5;
    if (matrixData) matrixData->clear();
    isCompleted = false;
    stageTime = 0;
}

void CalendarChallengeStruct::CopyGameMatrix(const GameProgress& progress) {
    matrixData = progress.board;
}

void CalendarChallengeManager::Init() {
    Singleton::Init();
    Load();
}

void CalendarChallengeManager::Load() {
    if (save::SaveFile::KeyExists(SAVE_KEY, mChallengeSaveSetting))
        mCalendarData = save::SaveFile::Load<std::map<std::string, CalendarChallengeStruct>>(SAVE_KEY, {}, mChallengeSaveSetting);
}

std::string CalendarChallengeManager::GetDataKey(const Quendra::TimeTool::Date& date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d%02d%02d", date.Year, date.Month, date.Day);
    return buf;
}

CalendarChallengeStruct* CalendarChallengeManager::GetCalendarChallengeStruct(const std::string& key) {
    auto it = mCalendarData.find(key);
    return it == mCalendarData.end() ? nullptr : &it->second;
}

CalendarChallengeStruct* CalendarChallengeManager::GetSelectDateCalendarChallengeStruct() {
    return mHasEnterDate ? GetCalendarChallengeStruct(GetDataKey(*mHasEnterDate)) : nullptr;
}

CalendarChallengeStruct* CalendarChallengeManager::AddCalendarChallenge(const std::string& key,
                                                                        const CalendarChallengeStruct& record) {
    mCalendarData[key] = record;
    Save(false);
    return GetCalendarChallengeStruct(key);
}

void CalendarChallengeManager::Save(bool isCompleted) {
    mSaveCalls.push_back(isCompleted);
    CalendarChallengeStruct* record = GetSelectDateCalendarChallengeStruct();
    if (!record) return;
    record->UpdateChallengeState(isCompleted, GameManager::Instance()->Progress());
    save::SaveFile::Save(SAVE_KEY, mCalendarData, mChallengeSaveSetting);
}

bool CalendarChallengeManager::TodayIsCompleted() {
    const CalendarChallengeStruct* today = GetCalendarChallengeStruct(GetDataKey(Quendra::TimeTool::GetDate()));
    return today && today->IsCompleted();
}

}  // namespace QuendraGame
