#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quendra {

// Analytics keys already sent once, under "log.data.save.key".
struct LogData {
    std::vector<std::string> guideLog;
    std::vector<std::string> loginLog;
};

void to_json(nlohmann::json& j, const LogData& d);
void from_json(const nlohmann::json& j, LogData& d);

}  // namespace Quendra
