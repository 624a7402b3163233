#include "AdScriptCommands.h"

#include <string>
#include <vector>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/backend/headless/ScriptRunner.h"
#include "services/GameAdsManager.h"

namespace Quendra {

namespace {

bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
}

}  // namespace

void RegisterAdScriptCommands() {
    using Args = std::vector<std::string>;
    backend::ScriptRunner::AddCommand("adfill", [](const Args& args, std::string& error) {
        if (args.size() != 2) return Fail(error, "adfill: expected a format and loaded, empty or show_fails");
        ads::AdFormat format;
        if (args[0] == "interstitial") format = ads::AdFormat::Interstitial;
        else if (args[0] == "rewarded") format = ads::AdFormat::Rewarded;
        else if (args[0] == "banner") format = ads::AdFormat::Banner;
        else return Fail(error, "adfill: unknown format '" + args[0] + "'");
        ads::Fill fill;
        if (!ads::ParseFill(args[1], fill)) return Fail(error, "adfill: unknown fill '" + args[1] + "'");
        ads::LocalAdNetwork::Of().SetFill(format, fill);
        return true;
    });
    backend::ScriptRunner::AddCommand("rv", [](const Args& args, std::string& error) {
        if (args.size() != 1) return Fail(error, "rv: expected a placement");
        Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowRvAds(args[0]);
        return true;
    });
    backend::ScriptRunner::AddCommand("inter", [](const Args& args, std::string& error) {
        if (args.size() != 1) return Fail(error, "inter: expected a placement");
        Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowInterAds(args[0]);
        return true;
    });
}

}  // namespace Quendra
