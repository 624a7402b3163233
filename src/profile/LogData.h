#pragma once
#include <string>
#include <vector>

#include "platform/save/Record.h"

namespace Quendra {

// Analytics keys already sent once, under "log.data.save.key".
struct LogData {
    std::vector<std::string> guideLog;
    std::vector<std::string> loginLog;
};

SAVE_RECORD(LogData, guideLog, loginLog)

}  // namespace Quendra
