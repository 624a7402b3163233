/*
 * Lets scripts steer the local ad network and ask for advertisements. Each command checks its
 * arguments first and acts only when all of them are valid; otherwise it fills the error text and
 * returns false. The two show commands go through the game's ads manager, so they take the same
 * path as a request made through that manager, while adfill sets the network directly.
 */
#include "AdScriptCommands.h"

#include <string>
#include <vector>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/engine/ScriptCommands.h"
#include "services/GameAdsManager.h"

namespace Quendra {

namespace {

using Parlow::Scripts::Ads::GameAdsManager;
using Args = std::vector<std::string>;

// Returns false so that a command can set its error and leave in one statement.
bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
}

// A placement the game asks for; a misspelt one would silently show an ad that pays nothing.
bool PlacementArg(const char* cmd, const Args& args, bool (*known)(const std::string&), std::string& error) {
    // The count is checked before args[0] is read, which an empty list would not have.
    if (args.size() != 1) return Fail(error, std::string(cmd) + ": expected one placement");
    if (!known(args[0])) return Fail(error, std::string(cmd) + ": unknown placement '" + args[0] + "'");
    return true;
}

}  // namespace

void RegisterAdScriptCommands() {
    engine::ScriptCommands::Add("adfill", [](const Args& args, std::string& error) {
        if (args.size() != 2) return Fail(error, "adfill: expected a format and loaded, empty or show_fails");
        ads::AdFormat format;
        if (args[0] == "interstitial") format = ads::AdFormat::Interstitial;
        else if (args[0] == "rewarded") format = ads::AdFormat::Rewarded;
        else if (args[0] == "banner") format = ads::AdFormat::Banner;
        else return Fail(error, "adfill: unknown format '" + args[0] + "'");
        ads::Fill fill;
        // Both words are parsed before the network is touched, so a bad second word leaves the
        // format's fill unchanged.
        if (!ads::ParseFill(args[1], fill)) return Fail(error, "adfill: unknown fill '" + args[1] + "'");
        ads::LocalAdNetwork::Of().SetFill(format, fill);
        return true;
    });
    engine::ScriptCommands::Add("rv", [](const Args& args, std::string& error) {
        if (!PlacementArg("rv", args, &GameAdsManager::IsRewardedPlacement, error)) return false;
        GameAdsManager::Instance()->ShowRvAds(args[0]);
        // True means that the request was made, not that an advertisement was shown; the result of
        // the call is not looked at.
        return true;
    });
    engine::ScriptCommands::Add("inter", [](const Args& args, std::string& error) {
        if (!PlacementArg("inter", args, &GameAdsManager::IsInterstitialPlacement, error)) return false;
        GameAdsManager::Instance()->ShowInterAds(args[0]);
        return true;
    });
}

}  // namespace Quendra
