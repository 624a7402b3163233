#include "EventActivityManager.h"

#include "frame/ForwardCalls.h"

#include "events/RecordJson.h"
#include "frame/GameFacade.h"
#include "game/GameManager.h"
#include "profile/UserProxy.h"

namespace QuendraGame {

void EventActivityDataStruct::UpdateEventDataState(bool completed, const GameProgress& progress) {
    detail::TakeProgress(*this, progress, completed);
}

void EventActivityDataStruct::ResetRedundant() {
    leftAddTimes = 0;
    matrixData.reset();
}

void EventActivityDataStruct::CopyGameMatrix(const GameProgress& progress) {
    matrixData = progress.board;
}

void EventActivityManager::Init() {
    Singleton::Init();
    LoadEventProgData();
}

void EventActivityManager::LoadEventProgData() {
    if (save::SaveFile::KeyExists(CUR_EVENT_PROG_SAVE_KEY, mEventCurProgSetting))
        mCurEventProgData = save::SaveFile::Load<std::map<std::string, EventActivityDataStruct>>(
            CUR_EVENT_PROG_SAVE_KEY, {}, mEventCurProgSetting);
}

void EventActivityManager::SetCurEventLevelId(std::int32_t level) {
    curEventLevelIdId = level;
    auto* facade = Quendra::GameFacade::Instance();
    if (auto* user = facade ? facade->UserProxy() : nullptr) user->SetCurEventLevelId(level);
}

std::string EventActivityManager::GetEventDataKey(std::int32_t level) const {
    return (mCurEventParam ? mCurEventParam->eventName : std::string()) + "_" + std::to_string(level);
}

EventActivityDataStruct* EventActivityManager::GetEventDataStruct(std::int32_t level) {
    auto it = mCurEventProgData.find(GetEventDataKey(level));
    return it == mCurEventProgData.end() ? nullptr : &it->second;
}

EventActivityDataStruct* EventActivityManager::AddEventData(std::int32_t level, const EventActivityDataStruct& record) {
    if (EventActivityDataStruct* existing = GetEventDataStruct(level)) return existing;
    mCurEventProgData[GetEventDataKey(level)] = record;
    SaveEventProgData(false);
    return GetEventDataStruct(level);
}

void EventActivityManager::SaveEventProgData(bool isCompleted) {
    mSaveCalls.push_back(isCompleted);
    EventActivityDataStruct* record = GetEventDataStruct(curEventLevelIdId);
    if (!record) return;
    record->UpdateEventDataState(isCompleted, GameManager::Instance()->Progress());
    save::SaveFile::Save(CUR_EVENT_PROG_SAVE_KEY, mCurEventProgData, mEventCurProgSetting);
}

bool EventActivityManager::PopEventEndView() {
    Quendra::ForwardCalls::Note("EventActivityManager.PopEventEndView");
    return false;
}

void EventActivityManager::PopEventStartView() { Quendra::ForwardCalls::Note("EventActivityManager.PopEventStartView"); }

void EventActivityManager::CheckCurEventParam() { Quendra::ForwardCalls::Note("EventActivityManager.CheckCurEventParam"); }

engine::SpritePtr EventActivityManager::GetEventEntryIcon() { return nullptr; }

}  // namespace QuendraGame
