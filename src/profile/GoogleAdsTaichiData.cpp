/*
 * Turns the ad revenue record into JSON and back, with the member name as the key.
 */
#include "GoogleAdsTaichiData.h"

#include "RecordFields.h"

namespace Quendra {

void to_json(nlohmann::json& j, const GoogleAdsTaichiData& d) { j = nlohmann::json{{"taichiAdsRevenue", d.taichiAdsRevenue}}; }

void from_json(const nlohmann::json& j, GoogleAdsTaichiData& d) {
    // Reset first, so a record that fails CheckRecord leaves zero revenue, not an old value.
    d = GoogleAdsTaichiData();
    constexpr const char* R = "GoogleAdsTaichiData";
    if (!CheckRecord(j, R)) return;
    ReadField(j, R, "taichiAdsRevenue", d.taichiAdsRevenue);
}

}  // namespace Quendra
