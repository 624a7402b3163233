/*
 * Declares the proxy that keeps the profile, settings, log keys and ad revenue in memory and on
 * disk. Getters read straight from the records; setters go through the two private templates at
 * the end, which assign a field and save its record. OnRegister has to run before the values mean
 * anything, since until then the records hold just their defaults. Related changes made through
 * several setters cause one write each, except for profile changes inside Init, which are
 * gathered.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GoogleAdsTaichiData.h"
#include "LogData.h"
#include "SettingData.h"
#include "UserData.h"
#include "platform/mvc/Proxy.h"
#include "platform/save/SaveFile.h"

namespace Quendra {

// The one store of the player's state. Registering it loads the saved records and applies the
// start-of-run rules; every setter writes its whole record through to disk before it returns
// (only AddTaichiRevenue waits for the next save of the revenue file).
//
// Accessors: a property Name reads through Name() and writes through SetName(value).
class UserProxy : public mvc::Proxy {
public:
    static constexpr const char* NAME = "UserProxy";
    // The keys are part of the saved format. After changing one, the old record is no longer found
    // and the player starts that record from its defaults.
    static constexpr const char* USER_DATA_SAVE_KEY = "user.data.save.key";
    static constexpr const char* SETTING_DATA_SAVE_KEY = "setting.data.save.key";
    static constexpr const char* LOG_DATA_SAVE_KEY = "log.data.save.key";
    static constexpr const char* GOOGLEADS_TAICHI_DATA_SAVE_KEY = "googleads.taichi.data.save.key";
    // The revenue record has a file of its own, so saving it does not touch the other records.
    static constexpr const char* GOOGLEADS_TAICHI_FILE = "/GoogleAdsTaichiData";
    // Players registered at or before this moment skip the early stages and the consent window.
    static constexpr std::int64_t LEGACY_PLAYER_REG_TIME = 1648133999;

    UserProxy();

    // Loads the four records, then runs Init on them.
    void OnRegister() override;
    // The start-of-run rules; run by OnRegister.
    void Init();

    // ---- profile
    const std::string& UserId() const { return userData.userId; }
    // Init calls this only while the id is empty.
    void SetUserId(const std::string& v);
    std::int64_t RegTimeStamp() const { return userData.regTimeStamp; }
    // Init calls this only while the stored time is zero or less. The value also decides the
    // early-player rule and IsNewUserForNumberColor.
    void SetRegTimeStamp(std::int64_t v);
    std::int64_t LastLoginTimeStamp() const { return userData.lastLoginTimeStamp; }
    // Init sets this on each start, so the time of the earlier login is gone once registration is
    // done.
    void SetLastLoginTimeStamp(std::int64_t v);
    std::int32_t CurLevel() const { return userData.curLevel; }
    void SetCurLevel(std::int32_t v);
    std::int32_t ChrisLevel() const { return userData.chrisLevel; }
    void SetChrisLevel(std::int32_t v);
    std::int32_t CurEventLevelId() const { return userData.curEventLevelId; }
    void SetCurEventLevelId(std::int32_t v);

    // Item counts: a value below 0 stores 0, one above 65535 stores 65535.
    std::uint16_t UndoItemNum() const { return userData.undoItemNum; }
    // Takes 64 bits so that callers can pass plain arithmetic: UndoItemNum() - 1 with none left is
    // -1, which is stored as 0.
    void SetUndoItemNum(std::int64_t v);
    std::uint16_t HintItemNum() const { return userData.hintItemNum; }
    void SetHintItemNum(std::int64_t v);
    std::uint16_t BombItemNum() const { return userData.bombItemNum; }
    void SetBombItemNum(std::int64_t v);
    std::uint16_t SwapItemNum() const { return userData.swapItemNum; }
    void SetSwapItemNum(std::int64_t v);

    // A reference into the live record, not a snapshot: it shows later writes. Copy it to keep the
    // old state.
    const nlohmann::json& StatisticData() const { return userData.statisticData; }
    // Replaces the whole document; nothing is merged.
    void SetStatisticData(const nlohmann::json& v);
    std::int32_t WinCount() const { return userData.winCount; }
    void SetWinCount(std::int32_t v);
    std::int32_t InterAdWatched() const { return userData.interAdWatched; }
    void SetInterAdWatched(std::int32_t v);
    std::int32_t RvAdWatched() const { return userData.rvAdWatched; }
    void SetRvAdWatched(std::int32_t v);
    bool CanAdsShow() const { return userData.canAdsShow; }
    void SetCanAdsShow(bool v);
    bool FirstEnterGame() const { return userData.firstEnterGame; }
    void SetFirstEnterGame(bool v);
    std::int64_t LastGetDailyBonusTime() const { return userData.lastGetDailyBonusTime; }
    void SetLastGetDailyBonusTime(std::int64_t v);

    std::int64_t LastOpenWheelTime() const { return userData.lastOpenWheelTime; }
    void SetLastOpenWheelTime(std::int64_t v);
    std::int32_t FreeWheelCount() const { return userData.freeWheelCount; }
    void SetFreeWheelCount(std::int32_t v);
    std::int32_t UsedWheelCount() const { return userData.usedWheelCount; }
    void SetUsedWheelCount(std::int32_t v);
    bool IsUpgradeWheel() const { return userData.isUpgradeWheel; }
    void SetIsUpgradeWheel(bool v);
    // Refers to the live map. To change one weight, copy the map, edit the copy and hand it to
    // SetWheelWeights, or the change is not saved.
    const std::map<std::int32_t, std::int32_t>& WheelWeights() const { return userData.wheelWeights; }
    void SetWheelWeights(const std::map<std::int32_t, std::int32_t>& v);
    const std::vector<std::int32_t>& WheelRewardCount() const { return userData.wheelRewardCount; }
    // Replaces the whole list, as SetWheelWeights does with the map.
    void SetWheelRewardCount(const std::vector<std::int32_t>& v);

    std::int32_t DiffControlWinCnt() const { return userData.diffControlWinCnt; }
    void SetDiffControlWinCnt(std::int32_t v);
    std::int32_t PassStageNum() const { return userData.passStageNum; }
    // Stores the value as given, lower ones too. For early players Init lifts 1 or 2 back to 3 on
    // the next start.
    void SetPassStageNum(std::int32_t v);
    bool GuideSessionEnd() const { return userData.guideSessionEnd; }
    void SetGuideSessionEnd(bool v);
    bool IsViewChrisEnd() const { return userData.isViewChrisEnd; }
    // Writing true also sends "update.event.entry.when.end", before saving.
    void SetIsViewChrisEnd(bool v);
    std::int32_t ViewNormalWinCount() const { return userData.viewNormalWinCount; }
    void SetViewNormalWinCount(std::int32_t v);
    std::int32_t UseHintCount() const { return userData.useHintCount; }
    void SetUseHintCount(std::int32_t v);
    std::int32_t UseUndoCount() const { return userData.useUndoCount; }
    void SetUseUndoCount(std::int32_t v);
    std::int32_t ChallengeStartCount() const { return userData.challengeStartCount; }
    void SetChallengeStartCount(std::int32_t v);
    std::int64_t LastContinueGameLogTimeStamp() const { return userData.lastContinueGameLogTimeStamp; }
    void SetLastContinueGameLogTimeStamp(std::int64_t v);
    std::int32_t TempMaxScore() const { return userData.tempMaxScore; }
    void SetTempMaxScore(std::int32_t v);

    // Read only.
    std::int32_t CurAbility() const { return userData.curAbility; }
    // These have no setter: they come from the saved record and go back into it unchanged with
    // each profile save.
    std::int32_t CurAbilityRounds() const { return userData.curAbilityRounds; }
    std::int32_t CurAbilityWinRounds() const { return userData.curAbilityWinRounds; }
    std::int32_t CurAbilityPlayTime() const { return userData.curAbilityPlayTime; }
    // Strictly later: 1635490800 itself gives false and 1635490801 gives true. An unset time of 0
    // gives false.
    bool IsNewUserForNumberColor() const { return userData.regTimeStamp > 1635490800; }

    // ---- settings
    // After saving, the new state is reported to analytics.
    bool SoundOpened() const { return settingData.soundOpened; }
    void SetSoundOpened(bool v);
    bool MusicOpened() const { return settingData.musicOpened; }
    void SetMusicOpened(bool v);
    // Every write sends "update.award.red.tip", then saves.
    bool HasNewAward() const { return settingData.hasNewAwards; }
    void SetHasNewAward(bool v);
    bool GuideDiagonal() const { return settingData.isGuideDiagonal; }
    void SetGuideDiagonal(bool v);
    bool PopGDPR() const { return settingData.popGDPR; }
    // Init also calls this with true for early players, on each start, so a false stored for them
    // does not outlast a restart.
    void SetPopGDPR(bool v);
    bool ShakeOpened() const { return settingData.shakeOpened; }
    void SetShakeOpened(bool v);
    bool PopNoti() const { return settingData.popNoti; }
    void SetPopNoti(bool v);
    std::int32_t StageHintGuideCount() const { return settingData.stageHintGuideCount; }
    void SetStageHintGuideCount(std::int32_t v);
    bool DarkMode() const { return settingData.darkMode; }
    void SetDarkMode(bool v);

    // ---- saving
    void SaveUserData();
    // Writes the settings at once, whether or not profile saves are being held.
    void SaveSettingData();
    void SaveLogData();
    // The one way revenue added by AddTaichiRevenue reaches the disk; ClearTaichiRevenue uses it
    // to store the zero.
    void SaveGoogleAdsTaichiData();

    // ---- ad revenue
    float TaichiAdsRevenue() const { return taichiData.taichiAdsRevenue; }
    // Not saved until the next save of the revenue file.
    void AddTaichiRevenue(float adRevenue);
    // Sets the sum to zero and saves. Read TaichiAdsRevenue first if the amount is still needed.
    void ClearTaichiRevenue();

    // ---- one-shot log keys
    bool HasGuideLog(const std::string& eventKey) const;
    // Adds and saves a key not yet in the list; a known one logs an error and changes nothing.
    void AddGuideLog(const std::string& eventKey);
    bool HasLoginLog(const std::string& eventKey) const;
    // Works like AddGuideLog on a separate list, so a key known to one is still new to the other.
    void AddLoginLog(const std::string& eventKey);

    // The records as saved; change them only through the accessors above.
    UserData userData;
    // A direct write to any of these records stays in memory until something saves that record,
    // and it skips the item limits, notifications and reports of the setters.
    SettingData settingData;
    LogData logData;
    GoogleAdsTaichiData taichiData;
    // Names the revenue file; set in the constructor and used for both loading and saving it.
    save::Settings mGoogleAdsTaichiSettings;

private:
    // The first is true while Init runs and turns SaveUserData into a mere request; the second
    // remembers that such a request came. Outside Init both are false.
    bool mHoldUserSaves = false, mUserSaveHeld = false;
    // Takes the field as a member pointer, so one body serves every plain profile setter. The
    // value has its own type parameter and converts on assignment. There is no comparison with the
    // old value: setting the same one again still saves.
    template <class M, class V>
    void SetUser(M UserData::*field, V&& value) {
        userData.*field = std::forward<V>(value);
        SaveUserData();
    }
    // The same for the settings record, but without a hold: each call writes to disk.
    template <class M, class V>
    void SetSetting(M SettingData::*field, V&& value) {
        settingData.*field = std::forward<V>(value);
        SaveSettingData();
    }
};

}  // namespace Quendra
