#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/Singleton.h"
#include "events/RecordJson.h"
#include "events/UnlockCardParam.h"
#include "game/GameRecords.h"
#include "platform/engine/Sprite.h"
#include "platform/save/SaveFile.h"

namespace QuendraGame {

// One scheduled seasonal event.
struct EventParam {
    std::string eventName;
    std::int64_t startTimestamp = 0;
    std::int64_t endTimestamp = 0;
    std::string eventDisplayName;
    std::map<std::int32_t, std::int32_t> cardGridNums;
    std::map<std::int32_t, std::int32_t> cardStartLevels;

    EventParam() = default;
    EventParam(std::string name, std::int64_t start, std::int64_t end, std::string displayName,
               std::map<std::int32_t, std::int32_t> gridNums, std::map<std::int32_t, std::int32_t> startLevels)
        : eventName(std::move(name)),
          startTimestamp(start),
          endTimestamp(end),
          eventDisplayName(std::move(displayName)),
          cardGridNums(std::move(gridNums)),
          cardStartLevels(std::move(startLevels)) {}
};

// The saved state of one level of one event.
struct EventActivityDataStruct {
    std::int32_t level = 0;
    std::int32_t earnScore = 0;
    std::int32_t targetScore = 0;
    std::int32_t stage = 1;
    std::int32_t leftAddTimes = 5;
    // Absent once the level is finished.
    std::optional<GridRows> matrixData;
    bool isCompleted = false;
    float stageTime = 0;

    // Takes the game's score and, unless the level is now done, its board, stage, additions and stage time.
    void UpdateEventDataState(bool completed, const GameProgress& progress);
    void ResetRedundant();
    void CopyGameMatrix(const GameProgress& progress);
    bool IsCompleted() const { return isCompleted; }
};
// Stored by field names; an absent board is null.
SAVE_RULES(EventActivityDataStruct, QUENDRA_PROGRESS_RULES)
SAVE_RECORD(EventActivityDataStruct, level, earnScore, targetScore, stage, leftAddTimes, matrixData, isCompleted, stageTime)

// Seasonal event progress in "/CurEventProgSetting". Only what the running game needs is here so
// far: the chosen level, its record and its save; the schedule and the cards come with the events.
// forward: the schedule and the cards come with the seasonal events.
class EventActivityManager : public Quendra::Singleton<EventActivityManager> {
public:
    static constexpr const char* CUR_EVENT_PROG_SAVE_KEY = "current.event.progress.save.key";
    static constexpr const char* SAVE_FILE = "/CurEventProgSetting";

    void Init() override;
    void LoadEventProgData();

    const std::optional<EventParam>& CurEventParam() const { return mCurEventParam; }
    void SetCurEventParam(std::optional<EventParam> param) { mCurEventParam = std::move(param); }
    std::int32_t CurEventLevelId() const { return curEventLevelIdId; }
    // Also stored in the player profile.
    void SetCurEventLevelId(std::int32_t level);

    // "<event name>_<level>" of the running event.
    std::string GetEventDataKey(std::int32_t level) const;
    EventActivityDataStruct* GetEventDataStruct(std::int32_t level);
    // The existing record of the level, else the new one stored and saved.
    EventActivityDataStruct* AddEventData(std::int32_t level, const EventActivityDataStruct& record);
    // Updates the chosen level's record from the running game and writes the map; nothing without a record.
    void SaveEventProgData(bool isCompleted);

    // forward: the home page's and the start-up chain's questions, until the event schedule comes.
    // Settles one ended event; true when one was settled.
    bool PopEventEndView();
    // Opens the running event's start pop-up once per event.
    void PopEventStartView();
    // Chooses the running event again.
    void CheckCurEventParam();
    // The running event's home entry picture; none without one.
    engine::SpritePtr GetEventEntryIcon();
    // forward: card name -> the unlocked card, in the map's order; filled by the card store.
    const std::map<std::string, UnlockCardParam>& AllUnlockCardData() const { return mAllUnlockCardData; }
    std::map<std::string, UnlockCardParam>& MutableAllUnlockCardData() { return mAllUnlockCardData; }

    // Every SaveEventProgData call's argument, in order.
    const std::vector<bool>& SaveCalls() const { return mSaveCalls; }

private:
    friend class Quendra::Singleton<EventActivityManager>;
    EventActivityManager() = default;

    save::Settings mEventCurProgSetting{SAVE_FILE};
    std::map<std::string, EventActivityDataStruct> mCurEventProgData;
    std::int32_t curEventLevelIdId = -1;
    std::optional<EventParam> mCurEventParam;
    std::vector<bool> mSaveCalls;
    std::map<std::string, UnlockCardParam> mAllUnlockCardData;
};

}  // namespace QuendraGame
