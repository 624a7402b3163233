/*
 * Defines the saved profile: its fields, their start values and the ranges the numbers should keep
 * to. The start values matter beyond a new player, because from_json begins with them and a field
 * it does not read keeps the one given here. The field list is repeated in SAVE_RECORD below and
 * in to_json and from_json, so a new field has to be added in each of them.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameRecords.h"
#include "platform/save/Record.h"

namespace Quendra {

// Two counts at this limit add up to 2,000,000,000, which still fits a signed 32-bit integer
// (2,147,483,647).
inline constexpr double kMaxCount = 1'000'000'000;
// The range shared by the plain counters: zero is allowed, negative values are not.
inline constexpr save::Rule kCount = save::Between(0, kMaxCount);

// The saved profile, under "user.data.save.key".
struct UserData {
    std::int32_t curLevel = 0;
    std::int32_t chrisLevel = 0;
    // Its rule starts at -1 where the other counters start at 0, so -1 is a valid value here.
    std::int32_t curEventLevelId = 0;
    // The stock a new profile starts with. The unsigned 16-bit type holds 0 to 65535, and the
    // setters in UserProxy saturate to that range before storing.
    std::uint16_t undoItemNum = 10;
    std::uint16_t hintItemNum = 10;
    std::uint16_t bombItemNum = 5;
    std::uint16_t swapItemNum = 5;
    // Zero or less means not registered yet; UserProxy::Init then puts in the current time.
    std::int64_t regTimeStamp = 0;
    // Has no entry in the rules below, unlike the three round and time counters that follow.
    std::int32_t curAbility = 3;
    std::int32_t curAbilityRounds = 0;
    std::int32_t curAbilityWinRounds = 0;
    std::int32_t curAbilityPlayTime = 0;
    std::int64_t lastLoginTimeStamp = 0;
    std::int32_t winCount = 0;
    std::int32_t interAdWatched = 0;
    std::int32_t rvAdWatched = 0;
    bool canAdsShow = false;
    // Empty until UserProxy::Init fills it from the platform's device id.
    std::string userId;
    bool firstEnterGame = true;
    // Statistics by game mode; kept as saved, nothing reads or writes it through the profile.
    nlohmann::json statisticData = nlohmann::json::object();
    std::int64_t lastGetDailyBonusTime = 0;
    std::int32_t diffControlWinCnt = 0;
    std::int64_t lastOpenWheelTime = 0;
    std::int32_t freeWheelCount = 6;
    std::int32_t usedWheelCount = 0;
    // Segment index to weight. Empty by default.
    std::map<std::int32_t, std::int32_t> wheelWeights;
    std::vector<std::int32_t> wheelRewardCount;
    bool isUpgradeWheel = false;
    bool isViewChrisEnd = false;
    // Starts at 1, not 0. UserProxy::Init raises it to 3 for players with an early registration
    // time.
    std::int32_t passStageNum = 1;
    bool guideSessionEnd = false;
    std::int32_t viewNormalWinCount = 0;
    std::int32_t useHintCount = 0;
    std::int32_t useUndoCount = 0;
    std::int32_t challengeStartCount = 0;
    std::int64_t lastContinueGameLogTimeStamp = 0;
    // Capped by the game's own score limit, not by the general count limit.
    std::int32_t tempMaxScore = 0;
};

// Counts stop well below the 32-bit limit, so adding to a saved count never overflows.
SAVE_RULES(UserData, (curLevel, kCount), (chrisLevel, kCount), (curEventLevelId, save::Between(-1, kMaxCount)),
           (curAbilityRounds, kCount), (curAbilityWinRounds, kCount), (curAbilityPlayTime, kCount), (winCount, kCount),
           (interAdWatched, kCount), (rvAdWatched, kCount), (diffControlWinCnt, kCount), (freeWheelCount, kCount),
           (usedWheelCount, kCount), (wheelRewardCount, kCount), (passStageNum, kCount), (viewNormalWinCount, kCount),
           (useHintCount, kCount), (useUndoCount, kCount), (challengeStartCount, kCount),
           (tempMaxScore, save::Between(0, QuendraGame::kMaxScore)))
SAVE_RECORD(UserData, curLevel, chrisLevel, curEventLevelId, undoItemNum, hintItemNum, bombItemNum, swapItemNum,
            regTimeStamp, curAbility, curAbilityRounds, curAbilityWinRounds, curAbilityPlayTime, lastLoginTimeStamp,
            winCount, interAdWatched, rvAdWatched, canAdsShow, userId, firstEnterGame, statisticData,
            lastGetDailyBonusTime, diffControlWinCnt, lastOpenWheelTime, freeWheelCount, usedWheelCount, wheelWeights,
            wheelRewardCount, isUpgradeWheel, isViewChrisEnd, passStageNum, guideSessionEnd, viewNormalWinCount,
            useHintCount, useUndoCount, challengeStartCount, lastContinueGameLogTimeStamp, tempMaxScore)

}  // namespace Quendra
