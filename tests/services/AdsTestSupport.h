#pragma once
// What the advertisements were asked for, read from the analytics they report: an interstitial ask
// of a placement is either shown ("AdStep" imp inter) or reported as not loaded ("NoAdsLoad_Inter");
// a rewarded ask likewise ("AdStep" imp rv, or "NoAdsLoad_Rv", at most once per 30 s).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/engine/Engine.h"
#include "services/AdsManager.h"
#include "services/AnalyticsFiles.h"

namespace servicestest {

inline std::vector<std::string> AdAsks(const char* adType, const char* noFillEvent) {
    std::vector<std::string> asks;
    for (const auto& l : AnalyticsLines()) {
        const std::string name = l.value("event", "");
        if ((name == "AdStep" && Param(l, "step") == "imp" && Param(l, "adType") == adType) || name == noFillEvent)
            asks.push_back(Param(l, "pos").get<std::string>());
    }
    return asks;
}
inline std::vector<std::string> InterAsks() { return AdAsks("inter", "NoAdsLoad_Inter"); }
inline std::vector<std::string> RvAsks() { return AdAsks("rv", "NoAdsLoad_Rv"); }
inline int CountOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// Makes the local network serve a format and waits (in game time) until it is loaded.
inline bool LoadFormat(engine::Engine& eng, ads::AdFormat format) {
    auto& network = ads::LocalAdNetwork::Of(eng);
    network.SetFill(format, ads::Fill::Loaded);
    auto* ads = Quendra::AdsManager::Instance();
    // Up to the longest retry wait (64 s) and the load itself.
    for (int i = 0; i < 60 * 70 && !network.IsAdReady(format); ++i) {
        if (format == ads::AdFormat::Interstitial) ads->IsInterstitialAdReady();
        else ads->IsRewardedAdReady();
        eng.StepFrames(1);
    }
    return network.IsAdReady(format);
}

}  // namespace servicestest
