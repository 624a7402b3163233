#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "frame/Singleton.h"
#include "frame/TimeTool.h"
#include "events/RecordJson.h"
#include "game/GameRecords.h"
#include "platform/save/SaveFile.h"

namespace QuendraGame {

// The saved state of one date's challenge.
struct CalendarChallengeStruct {
    std::string dateKey;
    std::int32_t earnScore = 0;
    std::int32_t targetScore = 0;
    std::int32_t stage = 1;
    std::int32_t leftAddTimes = 5;
    // Absent once the date is completed.
    std::optional<GridRows> matrixData;
    bool isCompleted = false;
    float stageTime = 0;

    CalendarChallengeStruct() = default;
    // A new record: its target comes from the running game's generator now.
    explicit CalendarChallengeStruct(const std::string& key);

    // Takes the game's score and, unless the date is now completed, its board, stage, additions and stage time.
    // A completed date stays completed: a later, lower score (a replay) never takes the crown away.
    void UpdateChallengeState(bool completed, const GameProgress& progress);
    // No additions left and no board: the state of a date whose target was reached.
    void ResetRedundant();
    void Reset();
    void CopyGameMatrix(const GameProgress& progress);
    bool IsCompleted() const { return isCompleted; }
};
// Stored by field names; an absent board is null.
SAVE_RULES(CalendarChallengeStruct, QUENDRA_PROGRESS_RULES)
SAVE_RECORD(CalendarChallengeStruct, dateKey, earnScore, targetScore, stage, leftAddTimes, matrixData, isCompleted, stageTime)

// The daily calendar challenge's store: one record per date in "/ChallengeDataSetting", and the date
// whose game is being played.
class CalendarChallengeManager : public Quendra::Singleton<CalendarChallengeManager> {
public:
    static constexpr const char* SAVE_KEY = "calendar.challenge.match.save";
    static constexpr const char* SAVE_FILE = "/ChallengeDataSetting";

    void Init() override;
    void Load();

    const std::optional<Quendra::TimeTool::Date>& HasEnterDate() const { return mHasEnterDate; }
    void SetHasEnterDate(const std::optional<Quendra::TimeTool::Date>& date) { mHasEnterDate = date; }
    // "yyyyMMdd": the year as it is, month and day padded to two digits.
    static std::string GetDataKey(const Quendra::TimeTool::Date& date);
    CalendarChallengeStruct* GetCalendarChallengeStruct(const std::string& key);
    CalendarChallengeStruct* GetCalendarChallengeStruct(const Quendra::TimeTool::Date& date) {
        return GetCalendarChallengeStruct(GetDataKey(date));
    }
    // A record exists for the date and it is completed.
    bool IsCompleted(const Quendra::TimeTool::Date& date);
    bool TodayIsCompleted();
    // The entered date's record, made (and saved with the running game's state) when absent; null
    // without an entered date.
    CalendarChallengeStruct* GenerateChallenge();
    // Completed days of that month; 0 for a month outside 1 to 12.
    std::int32_t GetCompletedNum(std::int32_t year, std::int32_t month);
    // The record of the entered date, or null.
    CalendarChallengeStruct* GetSelectDateCalendarChallengeStruct();
    // Stores the record under the key, saves (which fills it from the running game) and returns it.
    CalendarChallengeStruct* AddCalendarChallenge(const std::string& key, const CalendarChallengeStruct& record);
    // Updates the entered date's record from the running game and writes the map; nothing without a record.
    void Save(bool isCompleted);

    // Every Save call's argument, in order.
    const std::vector<bool>& SaveCalls() const { return mSaveCalls; }

private:
    friend class Quendra::Singleton<CalendarChallengeManager>;
    CalendarChallengeManager() = default;

    save::Settings mChallengeSaveSetting{SAVE_FILE};
    std::map<std::string, CalendarChallengeStruct> mCalendarData;
    std::optional<Quendra::TimeTool::Date> mHasEnterDate;
    std::vector<bool> mSaveCalls;
};

}  // namespace QuendraGame
