/*
 * Loads the saved records when the proxy is registered, applies the start rules and writes later
 * changes back. A profile setter goes through SetUser and a settings setter through SetSetting;
 * both assign the field and call the save method of that record. Setters that also notify or
 * report add that step around the save. During Init the profile saves are held back by two flags
 * and let go as one write at the end. The revenue record travels with its own save settings, on
 * loading as on saving.
 */
#include "UserProxy.h"

#include <algorithm>

#include "RecordFields.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "frame/TimeTool.h"
#include "services/BasePlatform.h"
#include "services/GameLogManager.h"

namespace Quendra {

namespace {
// Replaces `record` if something is stored under the key, and leaves it alone otherwise, so a
// first start keeps the defaults of the struct. Without `settings` the default ones are used.
template <class T>
void LoadRecord(const char* key, T& record, const save::Settings& settings = {}) {
    if (save::SaveFile::KeyExists(key, settings)) record = save::SaveFile::Load<T>(key, T{}, settings);
}
}  // namespace

// The settings for the separate revenue file are built here, so they are ready when OnRegister
// loads from it.
UserProxy::UserProxy() : mvc::Proxy(NAME), mGoogleAdsTaichiSettings(GOOGLEADS_TAICHI_FILE) {}

void UserProxy::OnRegister() {
    LoadRecord(USER_DATA_SAVE_KEY, userData);
    LoadRecord(SETTING_DATA_SAVE_KEY, settingData);
    LoadRecord(LOG_DATA_SAVE_KEY, logData);
    LoadRecord(GOOGLEADS_TAICHI_DATA_SAVE_KEY, taichiData, mGoogleAdsTaichiSettings);
    // Has to follow the loads: before them regTimeStamp would still be 0, each player would look
    // new, and the loaded profile would then overwrite what Init had set.
    Init();
}

void UserProxy::Init() {
    // What a start sets goes to disk in one write, not one per field.
    mHoldUserSaves = true;
    // Read once, so a new player's registration and first login carry the same time.
    const std::int64_t now = TimeTool::GetCurTimeStamp();
    // Must come before the comparison below: an unset stamp of 0 would pass it and make a new
    // player count as an early one.
    if (userData.regTimeStamp <= 0) SetRegTimeStamp(now);
    if (userData.regTimeStamp <= LEGACY_PLAYER_REG_TIME) {
        // Only raises the stage: 1 or 2 becomes 3, while 5 stays 5.
        if (userData.passStageNum <= 2) SetPassStageNum(3);
        SetGuideSessionEnd(true);
        // Belongs to the settings record, which the hold does not cover, so this one writes to
        // disk at once.
        SetPopGDPR(true);
    }
    // A stored id is kept for good; the platform is asked only while there is none.
    if (userData.userId.empty()) SetUserId(BasePlatform::Instance()->GetUdid());
    // Runs on each start, so the held save below always has something to write.
    SetLastLoginTimeStamp(now);
    // Lowered before SaveUserData is called; with the hold still on, that call would just mark the
    // save as held again and write nothing.
    mHoldUserSaves = false;
    if (mUserSaveHeld) {
        mUserSaveHeld = false;
        SaveUserData();
    }
}

// ---- profile

void UserProxy::SetUserId(const std::string& v) { SetUser(&UserData::userId, v); }
void UserProxy::SetRegTimeStamp(std::int64_t v) { SetUser(&UserData::regTimeStamp, v); }
void UserProxy::SetLastLoginTimeStamp(std::int64_t v) { SetUser(&UserData::lastLoginTimeStamp, v); }
void UserProxy::SetCurLevel(std::int32_t v) { SetUser(&UserData::curLevel, v); }
void UserProxy::SetChrisLevel(std::int32_t v) { SetUser(&UserData::chrisLevel, v); }
void UserProxy::SetCurEventLevelId(std::int32_t v) { SetUser(&UserData::curEventLevelId, v); }
// The wide parameter lets a result outside the 16-bit range arrive intact and be limited here: -1
// stores 0 and 65540 stores 65535, where a plain conversion would wrap to 65535 and 4.
void UserProxy::SetUndoItemNum(std::int64_t v) { SetUser(&UserData::undoItemNum, SaturateItemCount(v)); }
void UserProxy::SetHintItemNum(std::int64_t v) { SetUser(&UserData::hintItemNum, SaturateItemCount(v)); }
void UserProxy::SetBombItemNum(std::int64_t v) { SetUser(&UserData::bombItemNum, SaturateItemCount(v)); }
void UserProxy::SetSwapItemNum(std::int64_t v) { SetUser(&UserData::swapItemNum, SaturateItemCount(v)); }
void UserProxy::SetStatisticData(const nlohmann::json& v) { SetUser(&UserData::statisticData, v); }
void UserProxy::SetWinCount(std::int32_t v) { SetUser(&UserData::winCount, v); }
void UserProxy::SetInterAdWatched(std::int32_t v) { SetUser(&UserData::interAdWatched, v); }
void UserProxy::SetRvAdWatched(std::int32_t v) { SetUser(&UserData::rvAdWatched, v); }
void UserProxy::SetCanAdsShow(bool v) { SetUser(&UserData::canAdsShow, v); }
void UserProxy::SetFirstEnterGame(bool v) { SetUser(&UserData::firstEnterGame, v); }
void UserProxy::SetLastGetDailyBonusTime(std::int64_t v) { SetUser(&UserData::lastGetDailyBonusTime, v); }
void UserProxy::SetLastOpenWheelTime(std::int64_t v) { SetUser(&UserData::lastOpenWheelTime, v); }
void UserProxy::SetFreeWheelCount(std::int32_t v) { SetUser(&UserData::freeWheelCount, v); }
void UserProxy::SetUsedWheelCount(std::int32_t v) { SetUser(&UserData::usedWheelCount, v); }
void UserProxy::SetIsUpgradeWheel(bool v) { SetUser(&UserData::isUpgradeWheel, v); }
void UserProxy::SetWheelWeights(const std::map<std::int32_t, std::int32_t>& v) { SetUser(&UserData::wheelWeights, v); }
void UserProxy::SetWheelRewardCount(const std::vector<std::int32_t>& v) { SetUser(&UserData::wheelRewardCount, v); }
void UserProxy::SetDiffControlWinCnt(std::int32_t v) { SetUser(&UserData::diffControlWinCnt, v); }
void UserProxy::SetPassStageNum(std::int32_t v) { SetUser(&UserData::passStageNum, v); }
void UserProxy::SetGuideSessionEnd(bool v) { SetUser(&UserData::guideSessionEnd, v); }

// Does not use SetUser because the notification goes between the assignment and the save. Whoever
// receives it can already read the new value from the proxy.
void UserProxy::SetIsViewChrisEnd(bool v) {
    userData.isViewChrisEnd = v;
    if (v) SendNotification(NotiName::UPDATE_EVENT_ENTRY_WHEN_END);
    SaveUserData();
}

void UserProxy::SetViewNormalWinCount(std::int32_t v) { SetUser(&UserData::viewNormalWinCount, v); }
void UserProxy::SetUseHintCount(std::int32_t v) { SetUser(&UserData::useHintCount, v); }
void UserProxy::SetUseUndoCount(std::int32_t v) { SetUser(&UserData::useUndoCount, v); }
void UserProxy::SetChallengeStartCount(std::int32_t v) { SetUser(&UserData::challengeStartCount, v); }
void UserProxy::SetLastContinueGameLogTimeStamp(std::int64_t v) { SetUser(&UserData::lastContinueGameLogTimeStamp, v); }
void UserProxy::SetTempMaxScore(std::int32_t v) { SetUser(&UserData::tempMaxScore, v); }

// ---- settings

void UserProxy::SetSoundOpened(bool v) {
    // Saved first, then reported. The report goes out on each call, even if the value did not
    // change.
    SetSetting(&SettingData::soundOpened, v);
    Parlow::Scripts::Log::GameLogManager::Instance()->LogSoundState(v);
}

void UserProxy::SetMusicOpened(bool v) {
    SetSetting(&SettingData::musicOpened, v);
    Parlow::Scripts::Log::GameLogManager::Instance()->LogMusicState(v);
}

// The flag is set before the notification, so a receiver that asks HasNewAward gets the new state.
void UserProxy::SetHasNewAward(bool v) {
    settingData.hasNewAwards = v;
    SendNotification(NotiName::UPDATE_AWARD_RED_TIP);
    SaveSettingData();
}

void UserProxy::SetGuideDiagonal(bool v) { SetSetting(&SettingData::isGuideDiagonal, v); }
void UserProxy::SetPopGDPR(bool v) { SetSetting(&SettingData::popGDPR, v); }
void UserProxy::SetShakeOpened(bool v) { SetSetting(&SettingData::shakeOpened, v); }
void UserProxy::SetPopNoti(bool v) { SetSetting(&SettingData::popNoti, v); }
void UserProxy::SetStageHintGuideCount(std::int32_t v) { SetSetting(&SettingData::stageHintGuideCount, v); }
void UserProxy::SetDarkMode(bool v) { SetSetting(&SettingData::darkMode, v); }

// ---- saving

void UserProxy::SaveUserData() {
    // While Init holds the saves, the request is just remembered; Init makes the one real write
    // afterwards.
    if (mHoldUserSaves) {
        mUserSaveHeld = true;
        return;
    }
    save::SaveFile::Save(USER_DATA_SAVE_KEY, userData);
}
// This save and the two below ignore the hold and write at once.
void UserProxy::SaveSettingData() { save::SaveFile::Save(SETTING_DATA_SAVE_KEY, settingData); }
void UserProxy::SaveLogData() { save::SaveFile::Save(LOG_DATA_SAVE_KEY, logData); }
void UserProxy::SaveGoogleAdsTaichiData() {
    // The same settings as for the load in OnRegister; with others, the revenue would be written
    // to one place and looked for in another.
    save::SaveFile::Save(GOOGLEADS_TAICHI_DATA_SAVE_KEY, taichiData, mGoogleAdsTaichiSettings);
}

// ---- ad revenue

void UserProxy::AddTaichiRevenue(float adRevenue) { taichiData.taichiAdsRevenue += adRevenue; }

// Saves the zero at once, so the next start does not bring the cleared sum back from disk.
void UserProxy::ClearTaichiRevenue() {
    taichiData.taichiAdsRevenue = 0.0f;
    SaveGoogleAdsTaichiData();
}

// ---- one-shot log keys

namespace {
// Exact, case-sensitive comparison, one entry after another.
bool Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}
}  // namespace

bool UserProxy::HasGuideLog(const std::string& eventKey) const { return Contains(logData.guideLog, eventKey); }

// Keeps the list free of duplicates: a key added a second time logs an error, and neither the list
// nor the file changes. Callers are expected to ask HasGuideLog first.
void UserProxy::AddGuideLog(const std::string& eventKey) {
    if (HasGuideLog(eventKey)) {
        LogManager::LogError("Add guide log error: ", eventKey);
        return;
    }
    logData.guideLog.push_back(eventKey);
    // Writes both lists, as they share one record.
    SaveLogData();
}

bool UserProxy::HasLoginLog(const std::string& eventKey) const { return Contains(logData.loginLog, eventKey); }

// As AddGuideLog, but against its own list: the same key may stand once in each.
void UserProxy::AddLoginLog(const std::string& eventKey) {
    if (HasLoginLog(eventKey)) {
        LogManager::LogError("Add login log error: ", eventKey);
        return;
    }
    logData.loginLog.push_back(eventKey);
    SaveLogData();
}

}  // namespace Quendra
