/*
 * Keeps one challenge record per date in a map and writes the whole map to a save file. The
 * entered date picks the record that GenerateChallenge and Save work on, so it must be set before
 * either is called. Save first pulls the running game's progress into that record, then writes.
 */
#include "CalendarChallengeManager.h"

#include <algorithm>
#include <cstdio>

#include "events/RecordJson.h"
#include "game/GameManager.h"

namespace QuendraGame {

// The board starts empty, not absent, since an absent board is the mark of a completed date.
CalendarChallengeStruct::CalendarChallengeStruct(const std::string& key)
    : dateKey(key), targetScore(GameManager::Instance()->GetChallengeTarget()), matrixData(GridRows{}) {}

void CalendarChallengeStruct::UpdateChallengeState(bool completed, const GameProgress& progress) {
    if (isCompleted) {
        // A won date keeps its crown and its best score, and has no board to keep.
        earnScore = std::max(earnScore, progress.score);
        matrixData.reset();
        return;
    }
    // Only a date still open gets here, so a replay that passes completed = false cannot clear the
    // flag.
    detail::TakeProgress(*this, progress, completed);
}

void CalendarChallengeStruct::ResetRedundant() {
    leftAddTimes = 0;
    matrixData.reset();
}

void CalendarChallengeStruct::Reset() { detail::ResetProgress(*this); }

void CalendarChallengeStruct::CopyGameMatrix(const GameProgress& progress) {
    matrixData = progress.board;
}

void CalendarChallengeManager::Init() {
    Singleton::Init();
    Load();
}

void CalendarChallengeManager::Load() {
    // When the key is not on file, the map in memory is left as it is.
    if (save::SaveFile::KeyExists(SAVE_KEY, mChallengeSaveSetting))
        mCalendarData = save::SaveFile::Load<std::map<std::string, CalendarChallengeStruct>>(SAVE_KEY, {}, mChallengeSaveSetting);
}

// 7 March 2024 gives "20240307"; the padding makes the map's string order the date order for
// four-digit years.
std::string CalendarChallengeManager::GetDataKey(const Quendra::TimeTool::Date& date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d%02d%02d", date.Year, date.Month, date.Day);
    return buf;
}

// The pointer leads into the map: adding other dates leaves it valid, but Load can replace the
// records, so it should not be kept across that call.
CalendarChallengeStruct* CalendarChallengeManager::GetCalendarChallengeStruct(const std::string& key) {
    auto it = mCalendarData.find(key);
    return it == mCalendarData.end() ? nullptr : &it->second;
}

bool CalendarChallengeManager::IsCompleted(const Quendra::TimeTool::Date& date) {
    const CalendarChallengeStruct* record = GetCalendarChallengeStruct(date);
    return record && record->isCompleted;
}

bool CalendarChallengeManager::TodayIsCompleted() { return IsCompleted(Quendra::TimeTool::GetDate()); }

CalendarChallengeStruct* CalendarChallengeManager::GenerateChallenge() {
    if (!mHasEnterDate) {
        std::fprintf(stderr, "CalendarChallengeManager: no date entered\n");
        return nullptr;
    }
    const std::string key = GetDataKey(*mHasEnterDate);
    if (CalendarChallengeStruct* record = GetCalendarChallengeStruct(key)) return record;
    return AddCalendarChallenge(key, CalendarChallengeStruct(key));
}

std::int32_t CalendarChallengeManager::GetCompletedNum(std::int32_t year, std::int32_t month) {
    if (month < 1 || month > 12) return 0;
    std::int32_t n = 0;
    const std::int32_t days = Quendra::TimeTool::GetDays(year, month);
    for (std::int32_t day = 1; day <= days; ++day)
        if (IsCompleted({year, month, day})) ++n;
    return n;
}

CalendarChallengeStruct* CalendarChallengeManager::GetSelectDateCalendarChallengeStruct() {
    return mHasEnterDate ? GetCalendarChallengeStruct(GetDataKey(*mHasEnterDate)) : nullptr;
}

CalendarChallengeStruct* CalendarChallengeManager::AddCalendarChallenge(const std::string& key,
                                                                        const CalendarChallengeStruct& record) {
    mCalendarData[key] = record;
    // Save finds its record by the entered date, not by key, so the new record is filled from the
    // game only when the two agree, as they do in GenerateChallenge.
    Save(false);
    return GetCalendarChallengeStruct(key);
}

void CalendarChallengeManager::Save(bool isCompleted) {
    // Noted before the null check, so calls that write nothing are listed too.
    mSaveCalls.push_back(isCompleted);
    CalendarChallengeStruct* record = GetSelectDateCalendarChallengeStruct();
    if (!record) return;
    record->UpdateChallengeState(isCompleted, GameManager::Instance()->Progress());
    save::SaveFile::Save(SAVE_KEY, mCalendarData, mChallengeSaveSetting);
}

}  // namespace QuendraGame
