/*
 * Writes the settings as a flat JSON object and reads them back. The key strings are the saved
 * format: each must be spelled the same in both functions, or the setting falls back to its
 * default on the next load.
 */
#include "SettingData.h"

#include "RecordFields.h"

namespace Quendra {

void to_json(nlohmann::json& j, const SettingData& d) {
    j = nlohmann::json::object();
    j["soundOpened"] = d.soundOpened;
    j["musicOpened"] = d.musicOpened;
    j["isGuideDiagonal"] = d.isGuideDiagonal;
    j["hasNewAwards"] = d.hasNewAwards;
    j["popGDPR"] = d.popGDPR;
    j["stageHintGuideCount"] = d.stageHintGuideCount;
    j["darkMode"] = d.darkMode;
    j["shakeOpened"] = d.shakeOpened;
    j["popNoti"] = d.popNoti;
}

void from_json(const nlohmann::json& j, SettingData& d) {
    // The defaults go in before the check, so a rejected record still leaves a complete set of
    // settings.
    d = SettingData();
    constexpr const char* R = "SettingData";
    if (!CheckRecord(j, R)) return;
    ReadField(j, R, "soundOpened", d.soundOpened);
    ReadField(j, R, "musicOpened", d.musicOpened);
    ReadField(j, R, "isGuideDiagonal", d.isGuideDiagonal);
    ReadField(j, R, "hasNewAwards", d.hasNewAwards);
    ReadField(j, R, "popGDPR", d.popGDPR);
    ReadField(j, R, "stageHintGuideCount", d.stageHintGuideCount);
    ReadField(j, R, "darkMode", d.darkMode);
    ReadField(j, R, "shakeOpened", d.shakeOpened);
    ReadField(j, R, "popNoti", d.popNoti);
}

}  // namespace Quendra
