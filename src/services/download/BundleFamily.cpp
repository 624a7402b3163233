/*
 * Converts bundle records to and from JSON and answers, by a linear, case-sensitive search,
 * whether a bundle lists an asset.
 */
#include "BundleFamily.h"

#include <algorithm>

bool BundleFamily::Contains(const std::string& assetName) const {
    return std::find(assets.begin(), assets.end(), assetName) != assets.end();
}

void from_json(const nlohmann::json& j, BundleFamily& f) {
    // Without this check a JSON array or string would pass as a record of defaults, since find on
    // a non-object just returns end.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a bundle family is a JSON object", &j);
    if (auto it = j.find("bundleName"); it != j.end()) f.bundleName = it->get<std::string>();
    if (auto it = j.find("hashValue"); it != j.end()) f.hashValue = it->get<std::string>();
    if (auto it = j.find("assets"); it != j.end()) f.assets = it->get<std::vector<std::string>>();
}

void to_json(nlohmann::json& j, const BundleFamily& f) {
    j = {{"bundleName", f.bundleName}, {"hashValue", f.hashValue}, {"assets", f.assets}};
}
