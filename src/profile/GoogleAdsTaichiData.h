#pragma once
#include <cfloat>

#include "platform/save/Record.h"

namespace Quendra {

// Ad revenue accumulated and not yet reported, under "googleads.taichi.data.save.key" in its own file.
struct GoogleAdsTaichiData {
    float taichiAdsRevenue = 0.0f;
};

SAVE_RULES(GoogleAdsTaichiData, (taichiAdsRevenue, save::Between(0, FLT_MAX)))
SAVE_RECORD(GoogleAdsTaichiData, taichiAdsRevenue)

}  // namespace Quendra
