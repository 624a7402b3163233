#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quendra {

// The saved profile, under "user.data.save.key".
struct UserData {
    std::int32_t curLevel = 0;
    std::int32_t chrisLevel = 0;
    std::int32_t curEventLevelId = 0;
    std::uint16_t undoItemNum = 10;
    std::uint16_t hintItemNum = 10;
    std::uint16_t bombItemNum = 5;
    std::uint16_t swapItemNum = 5;
    std::int64_t regTimeStamp = 0;
    std::int32_t curAbility = 3;
    std::int32_t curAbilityRounds = 0;
    std::int32_t curAbilityWinRounds = 0;
    std::int32_t curAbilityPlayTime = 0;
    std::int64_t lastLoginTimeStamp = 0;
    std::int32_t winCount = 0;
    std::int32_t interAdWatched = 0;
    std::int32_t rvAdWatched = 0;
    bool canAdsShow = false;
    std::string userId;
    bool firstEnterGame = true;
    // Statistics by game mode; kept as saved, nothing reads or writes it through the profile.
    nlohmann::json statisticData = nlohmann::json::object();
    std::int64_t lastGetDailyBonusTime = 0;
    std::int32_t diffControlWinCnt = 0;
    std::int64_t lastOpenWheelTime = 0;
    std::int32_t freeWheelCount = 6;
    std::int32_t usedWheelCount = 0;
    std::map<std::int32_t, std::int32_t> wheelWeights;
    std::vector<std::int32_t> wheelRewardCount;
    bool isUpgradeWheel = false;
    bool isViewChrisEnd = false;
    std::int32_t passStageNum = 1;
    bool guideSessionEnd = false;
    std::int32_t viewNormalWinCount = 0;
    std::int32_t useHintCount = 0;
    std::int32_t useUndoCount = 0;
    std::int32_t challengeStartCount = 0;
    std::int64_t lastContinueGameLogTimeStamp = 0;
    std::int32_t tempMaxScore = 0;
};

void to_json(nlohmann::json& j, const UserData& d);
void from_json(const nlohmann::json& j, UserData& d);

}  // namespace Quendra
