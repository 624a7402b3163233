/*
 * Converts the two lists of sent keys to JSON and back.
 */
#include "LogData.h"

#include "RecordFields.h"

namespace Quendra {

void to_json(nlohmann::json& j, const LogData& d) { j = nlohmann::json{{"guideLog", d.guideLog}, {"loginLog", d.loginLog}}; }

void from_json(const nlohmann::json& j, LogData& d) {
    // Starts from empty lists, so nothing from before the load survives a failed check.
    d = LogData();
    constexpr const char* R = "LogData";
    if (!CheckRecord(j, R)) return;
    ReadField(j, R, "guideLog", d.guideLog);
    ReadField(j, R, "loginLog", d.loginLog);
}

}  // namespace Quendra
