/*
 * Converts the player profile to JSON and back. Writing builds a fresh object with one key per
 * field; reading resets the profile to its defaults and then fills in field by field, so whatever
 * is not read keeps its default. Most fields go through ReadField, while item counts, the
 * free-form statistics and the wheel weights each take their own path. The wheel weights need
 * helpers of their own because their integer keys have to become JSON strings and be parsed back.
 */
#include "UserData.h"

#include "RecordFields.h"

namespace Quendra {

namespace {
// Wheel weights are saved as an object with the segment index as key.
nlohmann::json WeightsToJson(const std::map<std::int32_t, std::int32_t>& weights) {
    // Starts as an object, so an empty map is saved as {} and not as null, which ReadWeights would
    // treat as missing.
    nlohmann::json o = nlohmann::json::object();
    // JSON object keys are strings: weights 0 to 5 and 3 to 10 are saved as {"0": 5, "3": 10}.
    for (const auto& [k, v] : weights) o[std::to_string(k)] = v;
    return o;
}

// The reverse of WeightsToJson. A missing, null or wrongly typed field leaves `out` untouched; a
// readable object replaces it whole.
void ReadWeights(const nlohmann::json& j, std::map<std::int32_t, std::int32_t>& out) {
    auto it = j.find("wheelWeights");
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) {
        engine::LogError("profile: field 'wheelWeights' of UserData is not a map; keeping its default");
        return;
    }
    // Collected on the side, so `out` changes in one step once the loop is through.
    std::map<std::int32_t, std::int32_t> read;
    for (const auto& [k, v] : it->items()) {
        // The try sits inside the loop, so one bad entry costs that entry and the rest are still
        // read. It also catches what std::stoi throws for text that is not a number or does not
        // fit an int.
        try {
            std::size_t used = 0;
            int key = std::stoi(k, &used);
            // std::stoi stops at the first character it cannot use: "3x" gives 3 with `used` 1,
            // but the key has 2 characters, so it is refused. A weight such as 1.5 or true is
            // refused too, as it is not an integer.
            if (used != k.size() || !v.is_number_integer()) throw std::invalid_argument("bad entry");
            read[key] = v.get<std::int32_t>();
        } catch (const std::exception&) {
            engine::LogError("profile: wheel weight '", k, "' is unreadable; skipped");
        }
    }
    // Replaces the old map even when each entry was skipped; the result is then empty.
    out = std::move(read);
}
}  // namespace

// Each key here has its counterpart in from_json. A key changed in one place alone would make the
// field load as its default.
void to_json(nlohmann::json& j, const UserData& d) {
    j = nlohmann::json::object();
    j["curLevel"] = d.curLevel;
    j["chrisLevel"] = d.chrisLevel;
    j["curEventLevelId"] = d.curEventLevelId;
    j["undoItemNum"] = d.undoItemNum;
    j["hintItemNum"] = d.hintItemNum;
    j["bombItemNum"] = d.bombItemNum;
    j["swapItemNum"] = d.swapItemNum;
    j["regTimeStamp"] = d.regTimeStamp;
    j["curAbility"] = d.curAbility;
    j["curAbilityRounds"] = d.curAbilityRounds;
    j["curAbilityWinRounds"] = d.curAbilityWinRounds;
    j["curAbilityPlayTime"] = d.curAbilityPlayTime;
    j["lastLoginTimeStamp"] = d.lastLoginTimeStamp;
    j["winCount"] = d.winCount;
    j["interAdWatched"] = d.interAdWatched;
    j["rvAdWatched"] = d.rvAdWatched;
    j["canAdsShow"] = d.canAdsShow;
    j["userId"] = d.userId;
    j["firstEnterGame"] = d.firstEnterGame;
    // Already JSON, so it is nested in the profile as it stands.
    j["statisticData"] = d.statisticData;
    j["lastGetDailyBonusTime"] = d.lastGetDailyBonusTime;
    j["diffControlWinCnt"] = d.diffControlWinCnt;
    j["lastOpenWheelTime"] = d.lastOpenWheelTime;
    j["freeWheelCount"] = d.freeWheelCount;
    j["usedWheelCount"] = d.usedWheelCount;
    j["wheelWeights"] = WeightsToJson(d.wheelWeights);
    j["wheelRewardCount"] = d.wheelRewardCount;
    j["isUpgradeWheel"] = d.isUpgradeWheel;
    j["isViewChrisEnd"] = d.isViewChrisEnd;
    j["passStageNum"] = d.passStageNum;
    j["guideSessionEnd"] = d.guideSessionEnd;
    j["viewNormalWinCount"] = d.viewNormalWinCount;
    j["useHintCount"] = d.useHintCount;
    j["useUndoCount"] = d.useUndoCount;
    j["challengeStartCount"] = d.challengeStartCount;
    j["lastContinueGameLogTimeStamp"] = d.lastContinueGameLogTimeStamp;
    j["tempMaxScore"] = d.tempMaxScore;
}

void from_json(const nlohmann::json& j, UserData& d) {
    // Clears what `d` held before, so fields absent from the JSON do not keep values of an earlier
    // profile.
    d = UserData();
    constexpr const char* R = "UserData";
    // On a failed check the caller gets the plain defaults and no field is read.
    if (!CheckRecord(j, R)) return;
    ReadField(j, R, "curLevel", d.curLevel);
    ReadField(j, R, "chrisLevel", d.chrisLevel);
    ReadField(j, R, "curEventLevelId", d.curEventLevelId);
    // The four item counts are the 16-bit fields and have their own reader.
    ReadItemCount(j, R, "undoItemNum", d.undoItemNum);
    ReadItemCount(j, R, "hintItemNum", d.hintItemNum);
    ReadItemCount(j, R, "bombItemNum", d.bombItemNum);
    ReadItemCount(j, R, "swapItemNum", d.swapItemNum);
    ReadField(j, R, "regTimeStamp", d.regTimeStamp);
    ReadField(j, R, "curAbility", d.curAbility);
    ReadField(j, R, "curAbilityRounds", d.curAbilityRounds);
    ReadField(j, R, "curAbilityWinRounds", d.curAbilityWinRounds);
    ReadField(j, R, "curAbilityPlayTime", d.curAbilityPlayTime);
    ReadField(j, R, "lastLoginTimeStamp", d.lastLoginTimeStamp);
    ReadField(j, R, "winCount", d.winCount);
    ReadField(j, R, "interAdWatched", d.interAdWatched);
    ReadField(j, R, "rvAdWatched", d.rvAdWatched);
    ReadField(j, R, "canAdsShow", d.canAdsShow);
    ReadField(j, R, "userId", d.userId);
    ReadField(j, R, "firstEnterGame", d.firstEnterGame);
    // Copied whole, with no check of its type or content. Missing or null keeps the empty object
    // from the defaults.
    if (auto it = j.find("statisticData"); it != j.end() && !it->is_null()) d.statisticData = *it;
    ReadField(j, R, "lastGetDailyBonusTime", d.lastGetDailyBonusTime);
    ReadField(j, R, "diffControlWinCnt", d.diffControlWinCnt);
    ReadField(j, R, "lastOpenWheelTime", d.lastOpenWheelTime);
    ReadField(j, R, "freeWheelCount", d.freeWheelCount);
    ReadField(j, R, "usedWheelCount", d.usedWheelCount);
    ReadWeights(j, d.wheelWeights);
    ReadField(j, R, "wheelRewardCount", d.wheelRewardCount);
    ReadField(j, R, "isUpgradeWheel", d.isUpgradeWheel);
    ReadField(j, R, "isViewChrisEnd", d.isViewChrisEnd);
    ReadField(j, R, "passStageNum", d.passStageNum);
    ReadField(j, R, "guideSessionEnd", d.guideSessionEnd);
    ReadField(j, R, "viewNormalWinCount", d.viewNormalWinCount);
    ReadField(j, R, "useHintCount", d.useHintCount);
    ReadField(j, R, "useUndoCount", d.useUndoCount);
    ReadField(j, R, "challengeStartCount", d.challengeStartCount);
    ReadField(j, R, "lastContinueGameLogTimeStamp", d.lastContinueGameLogTimeStamp);
    ReadField(j, R, "tempMaxScore", d.tempMaxScore);
}

}  // namespace Quendra
