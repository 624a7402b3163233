/*
 * Runs the timed events: it picks the active one from a fixed schedule, keeps the player's level
 * records and unlocked cards, pays for won cards and opens the start and end pop-ups. Picking an
 * event also hands its card layout to CardMapManager, and the counts for the current card read it
 * from there. Records of different events share one map, told apart by the event name at the start
 * of the key. When an event has ended, its won cards are settled first, then the end is marked as
 * seen and its records are erased.
 */
#include "EventActivityManager.h"

#include "events/CardMapManager.h"
#include "events/RecordJson.h"
#include "frame/GameFacade.h"
#include "frame/TimeTool.h"
#include "frame/assets/AssetLoader.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "game/GameManager.h"
#include "profile/UserProxy.h"
#include "progression/ItemManager.h"

namespace QuendraGame {

using Parlow::Scripts::Game::CardMapManager;

namespace {

// Null while there is no facade, so callers test the result before use.
Quendra::UserProxy* Profile() {
    auto* facade = Quendra::GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}

// When s is shorter than the prefix, compare takes what there is and reports a difference, so no
// length check is needed.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Every event of the schedule: 16:00 UTC to 12:00 UTC 236 hours later, three cards of 3, 3 and 4 per side.
std::vector<EventParam> Schedule() {
    struct Row {
        const char* name;
        std::int64_t start, end;
        const char* title;
    };
    // Listed by start time without overlap, so at most one event is active at a time, and
    // PopEventEndView meets the oldest ended event first.
    static const Row rows[] = {
        {"20250302_easter", 1742659200, 1743508800, "UI_EASTER_EVENT_TITLE"},
        {"20250401_traveltime", 1743868800, 1744718400, "UI_TRAVEL_TIME_EVENT_TITLE"},
        {"20250402_flowerworld", 1744992000, 1745841600, "UI_FLOWERWORLD_EVENT_TITLE"},
        {"20250501_mothersday", 1746201600, 1747051200, "UI_MOTHERSDAY_EVENT_TITLE"},
        {"20250502_happypets", 1747843200, 1748692800, "UI_HAPPY_PETS_EVENT_TITLE"},
        {"20250601_fathersday", 1749139200, 1749988800, "UI_FATHHERSDAY_EVENT_TITLE"},
        {"20250602_outdoorgrill", 1750348800, 1751198400, "UI_OUTDOOR_GRIILL_EVENT_TITLE"},
        {"20250701_cityholidays", 1751558400, 1752408000, "UI_CITY_HOLIDAYS_EVENT_TITLE"},
        {"20250702_rainyseason", 1752768000, 1753617600, "UI_RAINY_SEASON_EVENT_TITLE"},
        {"20250801_happylife", 1753977600, 1754827200, "UI_HAPPYLIFE_EVENT_TITLE"},
        {"20250802_summerbeach", 1755187200, 1756036800, "UI_SUMMER_BEACH_EVENT_TITLE"},
    };
    // The first levels follow from the sides: 3 x 3 puts card 1 at level 9, another 3 x 3 puts
    // card 2 at 18, and its 4 x 4 cells run to level 33. A changed side means changing the later
    // first levels too.
    std::vector<EventParam> events;
    for (const Row& r : rows)
        events.emplace_back(r.name, r.start, r.end, r.title, std::map<std::int32_t, std::int32_t>{{0, 3}, {1, 3}, {2, 4}},
                            std::map<std::int32_t, std::int32_t>{{0, 0}, {1, 9}, {2, 18}});
    return events;
}

// A missing key leaves the map as it is instead of replacing it with an empty one.
template <class Map>
void LoadMap(const char* key, Map& into, const save::Settings& file) {
    if (save::SaveFile::KeyExists(key, file)) into = save::SaveFile::Load<Map>(key, {}, file);
}

}  // namespace

// "20250302_easter_4" belongs to "20250302_easter". The underscore keeps a name from matching a
// longer one that merely begins with it. An empty name is refused because its prefix "_" would
// match keys built while no event was running.
bool IsEventProgressKey(const std::string& key, const std::string& eventName) {
    return !eventName.empty() && StartsWith(key, eventName + "_");
}

// The prefix has to agree with what CardNameOf builds, such as "tex_20250302_easter_card_0"; a
// change to one needs the same change in the other.
bool IsEventCardName(const std::string& cardName, const std::string& eventName) {
    return !eventName.empty() && StartsWith(cardName, "tex_" + eventName + "_card_");
}

// ---- level records

EventActivityDataStruct::EventActivityDataStruct(std::int32_t lvl) : level(lvl), matrixData(GridRows{}) {
    // Row ids are one above the level, so level 0 reads row 1. The row comes from the running
    // event's table, so the event must be chosen before a record is made.
    if (auto row = CardMapManager::Instance()->GetConfigById(lvl + 1)) targetScore = row->target;
}

void EventActivityDataStruct::UpdateEventDataState(bool completed, const GameProgress& progress) {
    // A lower score saved later never takes a win back.
    detail::TakeProgress(*this, progress, completed || isCompleted);
}

void EventActivityDataStruct::ResetRedundant() {
    leftAddTimes = 0;
    matrixData.reset();
}

void EventActivityDataStruct::Reset() { detail::ResetProgress(*this); }

void EventActivityDataStruct::CopyGameMatrix(const GameProgress& progress) { matrixData = progress.board; }

// ---- the manager

EventActivityManager::EventActivityManager() : mEvents(Schedule()) {}

void EventActivityManager::Init() {
    Singleton::Init();
    LoadEventViewStart();
    LoadEventViewEnd();
    // Needs the end marks loaded above, since an event whose end was already seen is not picked
    // again.
    CheckCurEventParam();
    LoadEventProgData();
    LoadUnlockCards();
}

void EventActivityManager::LoadEventViewStart() { LoadMap(VIEW_EVENT_START_SAVE_KEY, mIsViewEventStartDict, mEventCurProgSetting); }
void EventActivityManager::LoadEventViewEnd() { LoadMap(VIEW_EVENT_END_SAVE_KEY, mIsViewEventEndDict, mEventCurProgSetting); }
void EventActivityManager::LoadEventProgData() { LoadMap(CUR_EVENT_PROG_SAVE_KEY, mCurEventProgData, mEventCurProgSetting); }
void EventActivityManager::LoadUnlockCards() {
    LoadMap(ALL_EVENT_UNLOCK_CARD_NAME_SAVE_KEY, mAllUnlockCardData, mEventCurProgSetting);
}

// Both limits are exclusive: at the exact start or end second the event is not active. The result
// is a copy, independent of the schedule.
std::optional<EventParam> EventActivityManager::GetActiveEventParam() {
    const std::int64_t now = Quendra::TimeTool::GetCurTimeStamp();
    for (const EventParam& e : mEvents)
        if (e.startTimestamp < now && now < e.endTimestamp && !IsViewEventEnd(e.eventName)) return e;
    return std::nullopt;
}

void EventActivityManager::CheckCurEventParam() {
    // Taken before the event is replaced, to notice a change. On the first pick it is empty and no
    // recount follows; during Init the level records are not loaded yet, so a recount would miss
    // the saved wins.
    const std::string before = mCurEventParam ? mCurEventParam->eventName : std::string();
    mCurEventParam = GetActiveEventParam();
    InitCardMapParam();
    // Another event's cards: its own current card, not the last event's.
    if (mCurEventParam && mCurEventParam->eventName != before && !before.empty())
        CardMapManager::Instance()->UpdateCardMapIndex();
}

// Without a running event the card maps keep the last layout they were given.
void EventActivityManager::InitCardMapParam() {
    if (!mCurEventParam) return;
    auto* cards = CardMapManager::Instance();
    cards->mapLevelDict = mCurEventParam->cardGridNums;
    cards->mapStartLevel = mCurEventParam->cardStartLevels;
}

// The level is kept here for the records and in the profile, where CardMapManager reads it to find
// the place on the card.
void EventActivityManager::SetCurEventLevelId(std::int32_t level) {
    curEventLevelIdId = level;
    if (auto* user = Profile()) user->SetCurEventLevelId(level);
}

// Level 4 of "20250302_easter" gives "20250302_easter_4". IsEventProgressKey and IsLevelCompleted
// depend on this form.
std::string EventActivityManager::GetEventDataKey(std::int32_t level) const {
    return (mCurEventParam ? mCurEventParam->eventName : std::string()) + "_" + std::to_string(level);
}

// The pointer leads into the map: adding other records leaves it valid, but erasing this one in
// ClearOutDateEventProgData does not.
EventActivityDataStruct* EventActivityManager::GetEventDataStruct(std::int32_t level) {
    auto it = mCurEventProgData.find(GetEventDataKey(level));
    return it == mCurEventProgData.end() ? nullptr : &it->second;
}

// Takes the event's name so that an ended event, which is no longer the running one, can still be
// checked.
bool EventActivityManager::IsLevelCompleted(const std::string& eventName, std::int32_t level) const {
    auto it = mCurEventProgData.find(eventName + "_" + std::to_string(level));
    return it != mCurEventProgData.end() && it->second.isCompleted;
}

bool EventActivityManager::IsCompleted(std::int32_t level) const {
    return mCurEventParam && IsLevelCompleted(mCurEventParam->eventName, level);
}

// The new record is only a candidate; AddEventData drops it when the level already has one, so
// saved progress is not overwritten.
EventActivityDataStruct* EventActivityManager::GenerateEventLevelData() {
    return AddEventData(curEventLevelIdId, EventActivityDataStruct(curEventLevelIdId));
}

EventActivityDataStruct* EventActivityManager::AddEventData(std::int32_t level, const EventActivityDataStruct& record) {
    if (EventActivityDataStruct* existing = GetEventDataStruct(level)) return existing;
    // Stored before the save, because SaveEventProgData looks the record up and writes nothing
    // when the current level has none.
    mCurEventProgData[GetEventDataKey(level)] = record;
    SaveEventProgData(false);
    return GetEventDataStruct(level);
}

// Refreshes the current level's record from the running game, then writes the records of all
// events together.
void EventActivityManager::SaveEventProgData(bool isCompleted) {
    mSaveCalls.push_back(isCompleted);
    EventActivityDataStruct* record = GetEventDataStruct(curEventLevelIdId);
    if (!record) return;
    record->UpdateEventDataState(isCompleted, GameManager::Instance()->Progress());
    SaveEventProgDataDirectly();
}

void EventActivityManager::SaveEventProgDataDirectly() {
    save::SaveFile::Save(CUR_EVENT_PROG_SAVE_KEY, mCurEventProgData, mEventCurProgSetting);
}

// ---- counts

std::int32_t EventActivityManager::GetNextUnlockLevel() const {
    // Looks for the first level not yet won on the current card. Card 1 with side 3 covers levels
    // 9 to 17, so with 9 and 10 won the answer is 11. A card that is unknown or fully won gives 0.
    const auto* cards = CardMapManager::Instance();
    auto start = cards->mapStartLevel.find(cards->mCurCardIndex);
    auto side = cards->mapLevelDict.find(cards->mCurCardIndex);
    if (start == cards->mapStartLevel.end() || side == cards->mapLevelDict.end()) return 0;
    for (std::int32_t level = start->second; level < start->second + side->second * side->second; ++level)
        if (!IsCompleted(level)) return level;
    return 0;
}

// Counts wins by position on the given card, unlike UpdateCardMapIndex, which goes by the total.
// For card 2 of the schedule it checks levels 18 to 33.
std::int32_t EventActivityManager::GetCompletedNumByCardIndex(std::int32_t cardIndex) const {
    const auto* cards = CardMapManager::Instance();
    auto start = cards->mapStartLevel.find(cardIndex);
    auto side = cards->mapLevelDict.find(cardIndex);
    if (start == cards->mapStartLevel.end() || side == cards->mapLevelDict.end()) return 0;
    std::int32_t won = 0;
    for (std::int32_t level = start->second; level < start->second + side->second * side->second; ++level)
        if (IsCompleted(level)) ++won;
    return won;
}

// With sides 3, 3 and 4 this is 9 + 9 + 16 = 34.
std::int32_t EventActivityManager::GetEventLevelNum() const {
    if (!mCurEventParam) return 0;
    std::int32_t n = 0;
    for (const auto& [card, side] : mCurEventParam->cardGridNums) n += side * side;
    return n;
}

bool EventActivityManager::IsAllCompleted() const {
    if (!mCurEventParam) return false;
    const std::int32_t total = GetEventLevelNum();
    std::int32_t keys = 0, won = 0;
    for (const auto& [key, record] : mCurEventProgData) {
        // The map can still hold records of an earlier event, and these must not count toward this
        // one.
        if (!IsEventProgressKey(key, mCurEventParam->eventName)) continue;
        ++keys;
        if (record.isCompleted) ++won;
    }
    return keys >= total && won >= total;
}

// ---- cards

std::string EventActivityManager::CardNameOf(const std::string& eventName, std::int32_t cardIndex) {
    return "tex_" + eventName + "_card_" + std::to_string(cardIndex);
}

std::string EventActivityManager::GetCardName(std::int32_t cardIndex) const {
    return mCurEventParam ? CardNameOf(mCurEventParam->eventName, cardIndex) : std::string();
}

// The first unlock keeps its date. Nothing is written here, so a caller can record several cards
// and save once.
void EventActivityManager::RecordCard(const std::string& cardName, const std::string& titleKey) {
    if (!mAllUnlockCardData.count(cardName))
        mAllUnlockCardData.emplace(cardName,
                                   UnlockCardParam(cardName, Quendra::TimeTool::GetDate().ToString(), titleKey));
}

// Uses the running event's title; SettleCompletedCards calls RecordCard with the title of the
// event it was given, which may have ended.
void EventActivityManager::UnlockCard(const std::string& cardName) {
    RecordCard(cardName, mCurEventParam ? mCurEventParam->eventDisplayName : std::string());
    SaveUnockCards();
}

void EventActivityManager::SaveUnockCards() {
    save::SaveFile::Save(ALL_EVENT_UNLOCK_CARD_NAME_SAVE_KEY, mAllUnlockCardData, mEventCurProgSetting);
}

std::int32_t EventActivityManager::GetUnlockCardNumByEventName(const std::string& eventName) const {
    std::int32_t n = 0;
    for (const auto& [name, card] : mAllUnlockCardData)
        if (IsEventCardName(name, eventName)) ++n;
    return n;
}

std::int32_t EventActivityManager::GetEventProgDataNum(const std::string& eventName) const {
    std::int32_t n = 0;
    for (const auto& [key, record] : mCurEventProgData)
        if (IsEventProgressKey(key, eventName)) ++n;
    return n;
}

// A side of 0 or less is refused because the loop would then check nothing and report the card as
// won.
bool EventActivityManager::IsCardCompleted(const EventParam& event, std::int32_t cardIndex) const {
    auto start = event.cardStartLevels.find(cardIndex);
    auto side = event.cardGridNums.find(cardIndex);
    if (start == event.cardStartLevels.end() || side == event.cardGridNums.end() || side->second <= 0) return false;
    for (std::int32_t level = start->second; level < start->second + side->second * side->second; ++level)
        if (!IsLevelCompleted(event.eventName, level)) return false;
    return true;
}

// Records each fully won card that is not yet unlocked and pays for it. A card already recorded is
// skipped, so calling this again gives no second reward.
int EventActivityManager::SettleCompletedCards(const EventParam& event) {
    int unlocked = 0;
    for (const auto& [card, side] : event.cardGridNums) {
        const std::string name = CardNameOf(event.eventName, card);
        if (mAllUnlockCardData.count(name) || !IsCardCompleted(event, card)) continue;
        RecordCard(name, event.eventDisplayName);
        ++unlocked;
    }
    // Without a new card there is no write, no award mark and no hints.
    if (unlocked == 0) return 0;
    // The card and its reward are written together, before anything is shown.
    SaveUnockCards();
    if (auto* user = Profile()) user->SetHasNewAward(true);
    // One call pays for all new cards: two cards settled together give twice CARD_REWARD_HINTS.
    Parlow::Scripts::Game::ItemManager::Instance()->AddItem(Parlow::Scripts::Game::ItemType::Hint,
                                                            static_cast<std::uint16_t>(CARD_REWARD_HINTS * unlocked));
    return unlocked;
}

int EventActivityManager::SettleCompletedCards() { return mCurEventParam ? SettleCompletedCards(*mCurEventParam) : 0; }

engine::SpritePtr EventActivityManager::GetEventEntryIcon() const {
    if (!mCurEventParam) return nullptr;
    const bool dark = Quendra::UI::UIHelper::IsDarkMode();
    // For "20250302_easter" in dark mode the sprite is "tex_20250302_easter_entry_d"; in light
    // mode it ends in "_l".
    return Quendra::AssetLoader::LoadSprite("tex_" + mCurEventParam->eventName + "_entry" + (dark ? "_d" : "_l"), "");
}

// ---- the start and end marks

bool EventActivityManager::IsViewEventStart(const std::string& eventName) const {
    if (eventName.empty()) return false;
    auto it = mIsViewEventStartDict.find(eventName);
    // A stored false counts the same as no entry: not seen yet.
    return it != mIsViewEventStartDict.end() && it->second;
}

bool EventActivityManager::IsViewEventEnd(const std::string& eventName) const {
    if (eventName.empty()) return false;
    auto it = mIsViewEventEndDict.find(eventName);
    return it != mIsViewEventEndDict.end() && it->second;
}

// Written at once, so the start pop-up does not return after a restart.
void EventActivityManager::SetEventViewStart(const std::string& eventName) {
    mIsViewEventStartDict[eventName] = true;
    SaveEventViewStart();
}

void EventActivityManager::SetEventViewEnd(const std::string& eventName) {
    mIsViewEventEndDict[eventName] = true;
    SaveEventViewEnd();
}

void EventActivityManager::SaveEventViewStart() {
    save::SaveFile::Save(VIEW_EVENT_START_SAVE_KEY, mIsViewEventStartDict, mEventCurProgSetting);
}

void EventActivityManager::SaveEventViewEnd() {
    save::SaveFile::Save(VIEW_EVENT_END_SAVE_KEY, mIsViewEventEndDict, mEventCurProgSetting);
}

// ---- the pop-ups

void EventActivityManager::PopEventStartView() {
    if (!mCurEventParam || Quendra::TimeTool::IsOutEventEnd(mCurEventParam->endTimestamp)) return;
    auto* user = Profile();
    // The player must have passed at least 2 stages; until then the event is left unmarked, so the
    // pop-up can still come later.
    if (!user || user->PassStageNum() < 2 || IsViewEventStart(mCurEventParam->eventName)) return;
    if (auto* ui = Quendra::UI::UIManager::Find()) ui->OpenUIWindow(EVENT_START_VIEW, true);
    SetEventViewStart(mCurEventParam->eventName);
}

// Deals with one ended event per call, the earliest in the schedule whose end is not marked. True
// means an event was closed, even if no window was shown; further ended events wait for the next
// call.
bool EventActivityManager::PopEventEndView() {
    const EventParam* ended = nullptr;
    for (const EventParam& e : mEvents)
        if (Quendra::TimeTool::IsOutEventEnd(e.endTimestamp) && !IsViewEventEnd(e.eventName)) {
            ended = &e;
            break;
        }
    if (!ended) return false;
    const std::string name = ended->eventName;
    // Won cards are the player's before the records go.
    SettleCompletedCards(*ended);
    // The end window is for a player who has records but missed a card. With all three cards
    // unlocked, or without any record, the event closes silently. The test has to run before the
    // records are erased, as it counts them.
    if (GetUnlockCardNumByEventName(name) < static_cast<std::int32_t>(ended->cardGridNums.size()) &&
        GetEventProgDataNum(name) > 0)
        if (auto* ui = Quendra::UI::UIManager::Find())
            if (Quendra::UI::UIWindowBase* view = ui->OpenUIWindow(EVENT_END_VIEW, true)) view->Refresh({name});
    // From here on the event is skipped both by this search and by GetActiveEventParam.
    SetEventViewEnd(name);
    ClearOutDateEventProgData(name);
    return true;
}

void EventActivityManager::ClearOutDateEventProgData(const std::string& eventName) {
    // The loop header has no step: erase returns the iterator after the removed record, and
    // std::next moves past a kept one.
    for (auto it = mCurEventProgData.begin(); it != mCurEventProgData.end();)
        it = IsEventProgressKey(it->first, eventName) ? mCurEventProgData.erase(it) : std::next(it);
    // Writes the map as it stands. SaveEventProgData would first pull the running game into the
    // current level's record, and would write nothing if that record had just been erased.
    SaveEventProgDataDirectly();
}

}  // namespace QuendraGame
