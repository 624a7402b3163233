#include "NumGridData.h"

namespace Quendra {

void to_json(nlohmann::json& j, const NumGridData& d) {
    j = nlohmann::json{{"value", d.value}, {"color", static_cast<std::int32_t>(d.color)}, {"cleared", d.cleared}};
}

void from_json(const nlohmann::json& j, NumGridData& d) {
    d = NumGridData();
    if (!j.is_object()) return;
    if (auto it = j.find("value"); it != j.end() && it->is_number_integer()) d.value = it->get<std::int32_t>();
    if (auto it = j.find("color"); it != j.end() && it->is_number_integer())
        d.color = static_cast<MTColor>(it->get<std::int32_t>());
    if (auto it = j.find("cleared"); it != j.end() && it->is_boolean()) d.cleared = it->get<bool>();
}

}  // namespace Quendra
