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

    EventActivityDataStruct() = default;
    // A fresh record of the level: empty board, target from the level table.
    explicit EventActivityDataStruct(std::int32_t lvl);

    // Takes the game's score and, unless the level is now done, its board, stage, additions and stage
    // time. A won level stays won: only Reset clears it.
    void UpdateEventDataState(bool completed, const GameProgress& progress);
    void ResetRedundant();
    // A restart of a started level.
    void Reset();
    void CopyGameMatrix(const GameProgress& progress);
    bool IsCompleted() const { return isCompleted; }
};
// Stored by field names; an absent board is null.
SAVE_RULES(EventActivityDataStruct, QUENDRA_PROGRESS_RULES)
SAVE_RECORD(EventActivityDataStruct, level, earnScore, targetScore, stage, leftAddTimes, matrixData, isCompleted, stageTime)

// The schedule of seasonal events, the running one, its level records, the unlocked cards and the
// marks of the start and end pop-ups, all in "/CurEventProgSetting".
class EventActivityManager : public Quendra::Singleton<EventActivityManager> {
public:
    static constexpr const char* CUR_EVENT_PROG_SAVE_KEY = "current.event.progress.save.key";
    static constexpr const char* ALL_EVENT_UNLOCK_CARD_NAME_SAVE_KEY = "all.event.unlock.card.name.save.key";
    static constexpr const char* VIEW_EVENT_END_SAVE_KEY = "view.event.end.save.key";
    static constexpr const char* VIEW_EVENT_START_SAVE_KEY = "view.event.start.save.key";
    static constexpr const char* SAVE_FILE = "/CurEventProgSetting";
    static constexpr const char* EVENT_START_VIEW = "Quendra.UI.EventStartView";
    static constexpr const char* EVENT_END_VIEW = "Quendra.UI.EventEndView";
    // What a completed card earns.
    static constexpr std::uint16_t CARD_REWARD_HINTS = 5;

    void Init() override;
    void LoadEventViewStart();
    void LoadEventViewEnd();
    void LoadEventProgData();
    void LoadUnlockCards();

    // The first scheduled event strictly between its start and end whose end mark is not set.
    std::optional<EventParam> GetActiveEventParam();
    // Takes the running event again; when it is another event than before, its card map and current card too.
    void CheckCurEventParam();
    void InitCardMapParam();

    const std::optional<EventParam>& CurEventParam() const { return mCurEventParam; }
    void SetCurEventParam(std::optional<EventParam> param) { mCurEventParam = std::move(param); }
    std::int32_t CurEventLevelId() const { return curEventLevelIdId; }
    // Also stored in the player profile.
    void SetCurEventLevelId(std::int32_t level);
    // Card name -> the unlocked card, in the map's order.
    const std::map<std::string, UnlockCardParam>& AllUnlockCardData() const { return mAllUnlockCardData; }
    std::map<std::string, UnlockCardParam>& MutableAllUnlockCardData() { return mAllUnlockCardData; }
    const std::vector<EventParam>& Events() const { return mEvents; }

    // "<event name>_<level>" of the running event.
    std::string GetEventDataKey(std::int32_t level) const;
    EventActivityDataStruct* GetEventDataStruct(std::int32_t level);
    bool IsCompleted(std::int32_t level) const;
    // The record of the chosen level, made and saved when missing.
    EventActivityDataStruct* GenerateEventLevelData();
    // The existing record of the level, else the new one stored and saved.
    EventActivityDataStruct* AddEventData(std::int32_t level, const EventActivityDataStruct& record);
    // Updates the chosen level's record from the running game and writes the map; nothing without a record.
    void SaveEventProgData(bool isCompleted);
    void SaveEventProgDataDirectly();

    // First unfinished level of the current card, or 0.
    std::int32_t GetNextUnlockLevel() const;
    std::int32_t GetCompletedNumByCardIndex(std::int32_t cardIndex) const;
    std::int32_t GetEventLevelNum() const;
    bool IsAllCompleted() const;
    // "tex_<event name>_card_<index>" of the running event; "" with none.
    std::string GetCardName(std::int32_t cardIndex) const;
    static std::string CardNameOf(const std::string& eventName, std::int32_t cardIndex);
    // Records the card once (today's date, the running event's title) and writes the card map.
    void UnlockCard(const std::string& cardName);
    void SaveUnockCards();
    std::int32_t GetUnlockCardNumByEventName(const std::string& eventName) const;
    std::int32_t GetEventProgDataNum(const std::string& eventName) const;
    // The running event's home entry picture in the player's skin; null with none.
    engine::SpritePtr GetEventEntryIcon() const;

    bool IsViewEventStart(const std::string& eventName) const;
    bool IsViewEventEnd(const std::string& eventName) const;
    void SetEventViewStart(const std::string& eventName);
    void SetEventViewEnd(const std::string& eventName);
    void SaveEventViewStart();
    void SaveEventViewEnd();

    // Opens the start pop-up of the running event once per event, for players past stage 1.
    void PopEventStartView();
    // Settles the first ended event not yet settled: its won cards first, then the end pop-up when
    // cards stay locked and it has progress, its end mark and the purge of its records. True when one was.
    bool PopEventEndView();
    void ClearOutDateEventProgData(const std::string& eventName);

    // Every card of the event whose levels are all won and that is not unlocked yet is unlocked, with
    // the award mark and the card's hints, all saved at once. Safe to run any number of times.
    // Answers the number of cards it unlocked.
    int SettleCompletedCards(const EventParam& event);
    int SettleCompletedCards();


    // Every SaveEventProgData call's argument, in order.
    const std::vector<bool>& SaveCalls() const { return mSaveCalls; }

private:
    friend class Quendra::Singleton<EventActivityManager>;
    EventActivityManager();

    bool IsLevelCompleted(const std::string& eventName, std::int32_t level) const;
    bool IsCardCompleted(const EventParam& event, std::int32_t cardIndex) const;
    void RecordCard(const std::string& cardName, const std::string& titleKey);

    save::Settings mEventCurProgSetting{SAVE_FILE};
    std::map<std::string, EventActivityDataStruct> mCurEventProgData;
    std::map<std::string, UnlockCardParam> mAllUnlockCardData;
    std::map<std::string, bool> mIsViewEventEndDict;
    std::map<std::string, bool> mIsViewEventStartDict;
    std::vector<EventParam> mEvents;
    std::int32_t curEventLevelIdId = -1;
    std::optional<EventParam> mCurEventParam;
    std::vector<bool> mSaveCalls;
};

// Whether a progress key ("<event>_<level>") or card name ("tex_<event>_card_<i>") is the event's own:
// by its prefix, so an event whose name begins another's never counts the other's entries.
bool IsEventProgressKey(const std::string& key, const std::string& eventName);
bool IsEventCardName(const std::string& cardName, const std::string& eventName);

}  // namespace QuendraGame
