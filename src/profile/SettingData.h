#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

namespace Quendra {

// The saved settings and flags, under "setting.data.save.key".
struct SettingData {
    bool soundOpened = true;
    bool musicOpened = false;
    bool isGuideDiagonal = false;
    bool hasNewAwards = false;
    bool popGDPR = true;
    std::int32_t stageHintGuideCount = 0;
    bool darkMode = false;
    bool shakeOpened = true;
    bool popNoti = false;
};

void to_json(nlohmann::json& j, const SettingData& d);
void from_json(const nlohmann::json& j, SettingData& d);

}  // namespace Quendra
