/*
 * Turns placement strings into shown advertisements and pays out what a finished rewarded one
 * earns. InitByAuth connects the mediation layer's events to this manager, so it has to run before
 * a show can lead to a reward. ShowRvAds remembers the placement and marks a reward as pending;
 * the completion event later finds that placement in a table and runs its grant. Interstitials
 * must pass a gap timer, restarted when either kind of advertisement finishes, and the profile's
 * ads-allowed flag. Revenue reports add up in the profile until they reach the reporting step.
 */
#include "GameAdsManager.h"

#include <cmath>

#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ui/UIManager.h"
#include "game/GameManager.h"
#include "platform/analytics/LocalServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "profile/UserProxy.h"
#include "progression/ItemManager.h"
#include "progression/RewardDataWrapper.h"
#include "services/AdsManager.h"
#include "services/GameAdsRecorder.h"
#include "services/GameLogManager.h"

namespace Parlow::Scripts::Ads {

using Game::ItemType;
using Quendra::AdsManager;

namespace {

// Null while the facade or its profile is absent, so callers test the result before using it.
Quendra::UserProxy* Profile() {
    auto* facade = Quendra::GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}

// Handlers of the mediation layer reach this manager only while it exists.
template <class F>
auto IfAlive(F f) {
    // The instance is looked up on each event rather than captured, so a handler that outlives the
    // manager does nothing. Event arguments, such as the revenue amount, follow the manager
    // pointer.
    return [f](auto&&... args) {
        if (GameAdsManager::HasInstance()) f(GameAdsManager::Instance(), args...);
    };
}

void Toast(const char* key) {
    if (auto* mgr = Quendra::UI::UIManager::Find(); mgr && mgr->IsInit()) mgr->PushMessage(Quendra::I18N::T(key));
}

void Notify(const char* name) {
    if (auto* facade = Quendra::GameFacade::Instance()) facade->SendNotification(name);
}

// Hands the item and count to the reward window and adds nothing to the inventory itself, unlike
// GrantItems.
void OpenRewardPopup(ItemType type, std::uint16_t count) {
    auto* mgr = Quendra::UI::UIManager::Find();
    if (!mgr || !mgr->IsInit()) return;
    if (auto* popup = mgr->OpenUIWindow("Quendra.UI.ChapRewardUI", true))
        popup->Refresh({Game::RewardDataWrapper(type, count), std::string("shop_rv")});
}

}  // namespace

double GameAdsManager::Now() { return engine::Engine::Current().clock().UtcNow(); }

void GameAdsManager::InitByAuth(bool) {
    Init();
    auto* ads = AdsManager::Instance();
    ads->InitAdUnits("", "", "");
    // A repeated call sets up the ad units again but must not subscribe again: with two handlers
    // each revenue report would be added twice.
    if (mSubscribed) return;
    mSubscribed = true;
    ads->SubscribeOnRewardedAdCompleted(IfAlive([](GameAdsManager* g) { g->OnRvAdCompleted(); }));
    ads->SubscribeOnRewardedAdClicked(IfAlive([](GameAdsManager* g) { g->OnRvAdClicked(); }));
    ads->SubscribeOnInterstitialAdClosed(IfAlive([](GameAdsManager* g) { g->OnInterAdCompleted(); }));
    ads->SubscribeOnInterstitialAdClicked(IfAlive([](GameAdsManager* g) { g->OnInterAdClicked(); }));
    ads->SubscribeOnAllAdRevenuePaidCallback(IfAlive([](GameAdsManager* g, double v) { g->OnTaichiAdRevenueCallback(v); }));
    // A rewarded advertisement that fails to show or is closed early pays nothing; a failure says so.
    ads->SubscribeOnRewardedAdShowFailed(IfAlive([](GameAdsManager* g) {
        g->mRewardPending = false;
        Toast("UI_COMMON_ADFAIL");
    }));
    // Because closing drops the pending reward, a completion event pays only when it comes before
    // the close event.
    ads->SubscribeOnRewardedAdClosed(IfAlive([](GameAdsManager* g) { g->mRewardPending = false; }));
}

void GameAdsManager::ShowInterAds(const std::string& pos) {
    GameAdsRecorder::Instance()->RecordInterAd(pos);
    auto* ads = AdsManager::Instance();
    if (ads->IsPlayingAd()) return;
    // The start value is the lowest double, so the first request always passes. A request exactly
    // AD_SHOW_GAP_TIME seconds after the last finish passes too.
    if (Now() - lastShowInterAdsTime < Quendra::ConstDefine::AD_SHOW_GAP_TIME) return;
    auto* user = Profile();
    if (!user || !user->CanAdsShow()) return;
    if (ads->IsInterstitialAdReady()) {
        // Interstitials are counted when the show is requested, while rewarded ones are counted in
        // OnRvAdCompleted.
        user->SetInterAdWatched(user->InterAdWatched() + 1);
        Log::GameLogManager::Instance()->SendAdStepLog("imp", "inter", pos);
        ads->ShowInterstitialAd();
    } else {
        Log::GameLogManager::Instance()->SendNoAdsLoadLog("NoAdsLoad_Inter", pos);
    }
}

// Neither the gap timer nor the profile's ads-allowed flag is consulted here: a rewarded
// advertisement depends only on none playing and one being loaded.
bool GameAdsManager::ShowRvAds(const std::string& pos) {
    GameAdsRecorder::Instance()->RecordRvAd(pos);
    auto* ads = AdsManager::Instance();
    // One advertisement at a time: a second request while one is on screen is refused without a word.
    if (ads->IsPlayingAd()) return false;
    if (ads->IsRewardedAdReady()) {
        Log::GameLogManager::Instance()->SendAdStepLog("imp", "rv", pos);
        // The placement and the pending flag are set before the show call, so an event raised from
        // within that call already finds them.
        rvPlayPos = pos;
        mRewardPending = true;
        ads->ShowRewardedAd();
        mIsRVPlayed = true;
        return true;
    }
    Toast("UI_COMMON_ADFAIL");
    const double now = Now();
    // The message appears on every failed request, but the log is spaced out. With failures at 0,
    // 30 and 31 seconds, those at 0 and 31 are logged, since 30 is not more than the gap.
    if (now - lastNoRvLoadLogTime > NO_RV_LOG_GAP) {
        Log::GameLogManager::Instance()->SendNoAdsLoadLog("NoAdsLoad_Rv", pos);
        lastNoRvLoadLogTime = now;
    }
    return false;
}

void GameAdsManager::OnRvAdCompleted() {
    // A repeated completion, or one after a close or failure, finds nothing pending and pays
    // nothing. The flag drops before the grant runs, so one show cannot pay twice.
    if (!mRewardPending) return;
    mRewardPending = false;
    if (auto* user = Profile()) user->SetRvAdWatched(user->RvAdWatched() + 1);
    Log::GameLogManager::Instance()->SendRvWatchedLog();
    GrantReward(rvPlayPos);
    // GrantReward receives this string by reference, so it may be emptied only after the grant.
    rvPlayPos.clear();
    // A finished rewarded advertisement also restarts the interstitial gap. Listeners are told
    // last, when the grant has already run.
    lastShowInterAdsTime = Now();
    OnRvAdCompletedCallback.Emit();
}

namespace {

void GrantItems(ItemType type, std::uint16_t count) {
    Game::ItemManager::Instance()->AddItem(type, count);
    Log::GameLogManager::Instance()->SendGetToolsLog(static_cast<int>(type), count, "shop_rv");
}

// The grants are lambdas without captures, as a plain function pointer requires, so they fetch the
// managers they need when called. A row with a null grant still counts as a rewarded placement; a
// string with no row does not.
struct RewardedPlacement {
    const char* pos;
    void (*grant)();  // null: shown, pays nothing
};

// Every rewarded placement the game asks for, with its reward.
const RewardedPlacement kRewardedPlacements[] = {
    {"lose_add_revive",
     [] {
         // A revive only brings back a lost game: one in the lose state, or whose lose window is up (the
         // game ends a lost event or challenge level in the win state, as a finished one).
         auto* gm = QuendraGame::GameManager::Instance();
         auto* ui = Quendra::UI::UIManager::Find();
         // Without a UI manager only the game state decides.
         const bool loseWindow = ui && (ui->GetUI(std::string(QuendraGame::GameManager::EVENT_LOSE_VIEW)) ||
                                        ui->GetUI(std::string(QuendraGame::GameManager::CALENDAR_LOSE_VIEW)));
         if (gm->GameState() == QuendraGame::GameState::Lose || loseWindow) gm->GameRevive();
     }},
    {"rv_get_Hint", [] { GrantItems(ItemType::Hint, 3); }},
    {"rv_get_Undo", [] { GrantItems(ItemType::Undo, 5); }},
    {"rv_get_Swap", nullptr},
    {"rv_get_Bomb", nullptr},
    {"pause_rv", [] { Notify(Quendra::NotiName::PAUSE_RV_ITEM_REWARD); }},
    {Quendra::ConstDefine::TWICE_REWARD, [] { Notify(Quendra::NotiName::JUST_RECEIVE_BY_CHAP_REWARD); }},
    {"spin_wheel_rv", [] { Notify(Quendra::NotiName::FREE_SPIN_RV); }},
    {"daily_bonus_double", [] { Notify(Quendra::NotiName::UPDATE_DAILY_BONUS_DOUBLE); }},
    {"shop_Hint", [] { OpenRewardPopup(ItemType::Hint, 3); }},
    {"shop_Undo", [] { OpenRewardPopup(ItemType::Undo, 5); }},
    // Swaps and bombs are not items a player owns, so their rows pay nothing.
    {"shop_Swap", nullptr},
    {"shop_Bomb", nullptr},
    {"survival_continue_play", nullptr},
};

const char* const kInterstitialPlacements[] = {
    "diagonal_game_start",    "diagonal_show_stage",    "challenge_win",
    "event_win",              "normal_win",             "game_win_back_to_home",
    "pause_back_to_home",     "game_lose_back_to_home", "survival_game_lose_back_to_home",
    "dynamic_game_start",
};

// The result points into the static table and stays valid; null means that the placement is
// unknown.
const RewardedPlacement* FindRewarded(const std::string& pos) {
    for (const auto& p : kRewardedPlacements)
        if (pos == p.pos) return &p;
    return nullptr;
}

}  // namespace

bool GameAdsManager::IsRewardedPlacement(const std::string& pos) { return FindRewarded(pos) != nullptr; }

bool GameAdsManager::IsInterstitialPlacement(const std::string& pos) {
    for (const char* p : kInterstitialPlacements)
        if (pos == p) return true;
    return false;
}

void GameAdsManager::GrantReward(const std::string& pos) {
    // Any other placement is shown but earns nothing.
    if (const RewardedPlacement* p = FindRewarded(pos); p && p->grant) p->grant();
}

void GameAdsManager::OnRvAdClicked() { Log::GameLogManager::Instance()->SendAdStepLog("click", "rv", "noUse"); }

// The gap is measured from the closing of the interstitial, not from its start.
void GameAdsManager::OnInterAdCompleted() { lastShowInterAdsTime = Now(); }

void GameAdsManager::OnTaichiAdRevenueCallback(double adRevenue) {
    // A NaN added to the total would make every later comparison with the step false, so nothing
    // would be reported again. Zero is accepted.
    if (!std::isfinite(adRevenue) || adRevenue < 0) {
        engine::LogError("ads: ignored a revenue report that is not a sum of money (", adRevenue, ")");
        return;
    }
    auto* user = Profile();
    if (!user) return;
    user->AddTaichiRevenue(static_cast<float>(adRevenue));
    // The whole total is sent, not just one step: starting from zero, three reports of 0.004 give
    // 0.004, 0.008 and 0.012, and the third sends about 0.012.
    if (user->TaichiAdsRevenue() >= TAICHI_REPORT_STEP) {
        analytics::AnalyticsService::Of().LogEvent(
            "Total_Ads_Revenue_001",
            std::vector<analytics::Parameter>{{"value", static_cast<double>(user->TaichiAdsRevenue())},
                                              {"currency", std::string("USD")}});
        user->ClearTaichiRevenue();
        return;
    }
    // Only reports that stay below the step are counted, and sending does not reset the count. The
    // 20th such report saves the running total.
    if (++taichiDataSaveCount >= TAICHI_SAVE_EVERY) {
        user->SaveGoogleAdsTaichiData();
        taichiDataSaveCount = 0;
    }
}

void GameAdsManager::ShowBanner() {
    GameAdsRecorder::Instance()->RecordBanner();
    auto* user = Profile();
    if (user && user->CanAdsShow()) AdsManager::Instance()->ShowBannerAd();
}

// Hiding skips the ads-allowed check, so a banner already on screen can be removed after the flag
// has changed.
void GameAdsManager::HideBanner() {
    GameAdsRecorder::Instance()->RecordHideBanner();
    AdsManager::Instance()->HideBannerAd();
}

}  // namespace Parlow::Scripts::Ads
