/*
 * Relays app events to the social service and activates the app with it, at Init and again on each
 * resume. Events logged before the service is initialised wait in a bounded list. Activation sets
 * the tracking flag first and then flushes that list, so held events go out under the current
 * consent.
 */
#include "FacebookManager.h"

#include "frame/GameFacade.h"
#include "platform/analytics/LocalServices.h"
#include "platform/engine/Log.h"
#include "platform/rx/Timers.h"
#include "profile/UserProxy.h"

namespace Quendra {

void FacebookManager::Awake() {
    engine::Weak<FacebookManager> self(this);
    rx::OnApplicationPause()
        .Subscribe([self](bool paused) {
            if (FacebookManager* fb = self.get(); fb && !paused) fb->StartService();
        })
        .AddTo(gameObject());
}

void FacebookManager::Init() {
    MonoSingleton<FacebookManager>::Init();
    StartService();
}

// An initialised service is activated at once; otherwise activation waits for the service's
// callback. The weak handle lets that callback find the component gone and do nothing.
void FacebookManager::StartService() {
    auto& service = analytics::SocialService::Of();
    if (service.IsInitialized()) {
        ActivateFacebook();
        return;
    }
    engine::Weak<FacebookManager> self(this);
    service.Init([self] {
        if (FacebookManager* fb = self.get()) fb->ActivateFacebook();
    });
}

void FacebookManager::ActivateFacebook() {
    auto& service = analytics::SocialService::Of();
    service.ActivateApp();
    // Tracking only with the player's consent.
    auto* facade = GameFacade::Instance();
    auto* user = facade ? facade->UserProxy() : nullptr;
    // Without a facade or a user profile tracking is switched off.
    service.SetAdvertiserTrackingEnabled(user && user->PopGDPR());
    SendSaveFacebookEvent();
}

void FacebookManager::SendSaveFacebookEvent() {
    if (saveEventData.empty()) return;
    // Taken out first: an event held again while flushing goes behind, never into the list being walked.
    auto held = std::move(saveEventData);
    saveEventData.clear();
    for (auto& e : held) FBLogEvent(e.eventKey, e.valueToSum, std::move(e.param));
}

void FacebookManager::FBLogEvent(const std::string& eventKey, float valueToSum, std::optional<Params> param) {
    auto& service = analytics::SocialService::Of();
    if (!service.IsInitialized()) {
        // At 1000 held events the oldest makes room, so the list never grows past the limit and
        // the newest events survive.
        if (saveEventData.size() >= kMaxHeldEvents) {
            saveEventData.erase(saveEventData.begin());
            ++mDroppedSinceReport;
        }
        saveEventData.push_back({eventKey, valueToSum, std::move(param)});
        return;
    }
    // An event with an empty key may have been held, but it is discarded here when flushed.
    if (eventKey.empty()) return;
    // No parameters at all reach the service as a null pointer, while an empty map arrives as an
    // empty list.
    if (!param) {
        service.LogAppEvent(eventKey, valueToSum, nullptr);
        return;
    }
    std::vector<analytics::Parameter> list;
    list.reserve(param->size());
    for (auto& [k, v] : *param) list.push_back({k, v});
    service.LogAppEvent(eventKey, valueToSum, &list);
}

// Drops are only counted when they happen and reported here, so a burst of them gives one log
// line.
void FacebookManager::Update() {
    if (mDroppedSinceReport == 0) return;
    engine::LogError("social: more than ", kMaxHeldEvents, " events held back; dropped the ", mDroppedSinceReport,
                     " oldest");
    mDroppedSinceReport = 0;
}

}  // namespace Quendra
