#pragma once
#include <nlohmann/json.hpp>

namespace Quendra {

// Ad revenue accumulated and not yet reported, under "googleads.taichi.data.save.key" in its own file.
struct GoogleAdsTaichiData {
    float taichiAdsRevenue = 0.0f;
};

void to_json(nlohmann::json& j, const GoogleAdsTaichiData& d);
void from_json(const nlohmann::json& j, GoogleAdsTaichiData& d);

}  // namespace Quendra
