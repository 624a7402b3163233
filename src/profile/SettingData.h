/*
 * Declares the settings record with its start values and the allowed range of its one number.
 * These values are what a player without a saved record starts with.
 */
#pragma once
#include <cstdint>

#include "platform/save/Record.h"

namespace Quendra {

// The saved settings and flags, under "setting.data.save.key".
struct SettingData {
    bool soundOpened = true;
    bool musicOpened = false;
    bool isGuideDiagonal = false;
    bool hasNewAwards = false;
    bool popGDPR = true;
    // The one number among the flags, and so the one field with a range rule.
    std::int32_t stageHintGuideCount = 0;
    bool darkMode = false;
    bool shakeOpened = true;
    bool popNoti = false;
};

SAVE_RULES(SettingData, (stageHintGuideCount, save::Between(0, 1'000'000'000)))
SAVE_RECORD(SettingData, soundOpened, musicOpened, isGuideDiagonal, hasNewAwards, popGDPR, stageHintGuideCount, darkMode,
            shakeOpened, popNoti)

}  // namespace Quendra
