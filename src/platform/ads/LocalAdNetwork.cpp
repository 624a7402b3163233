/*
 * Plays the part of an ad service and a bidding service inside the game, with answers set by
 * knobs. For full-screen ads the path is LoadAd, a timer, the loaded callback, ShowAd, the
 * presenter, and then ReportClosed, which fires the closing callbacks. Each format has one
 * UnitState holding its flags and callbacks, and ready and showing decide which calls are
 * accepted. Banners skip loading and need CreateBanner before ShowBanner.
 */
#include "LocalAdNetwork.h"

#include "platform/rx/Timers.h"

namespace ads {

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
    }
    return "";
}

// On an unknown text, fill keeps its old value, so a caller can preset a default.
bool ParseFill(const std::string& text, Fill& fill) {
    if (text == "loaded") fill = Fill::Loaded;
    else if (text == "empty") fill = Fill::Empty;
    else if (text == "show_fails") fill = Fill::ShowFails;
    else return false;
    return true;
}

const char* FillName(Fill fill) {
    switch (fill) {
        case Fill::Loaded: return "loaded";
        case Fill::Empty: return "empty";
        case Fill::ShowFails: return "show_fails";
    }
    return "";
}

LocalAdNetwork::LocalAdNetwork(engine::Engine& eng) : mEng(eng) {
    // Banner keeps 0 seconds, since ShowAd turns that format away and its duration is never used.
    Unit(AdFormat::Interstitial).seconds = kInterstitialSeconds;
    Unit(AdFormat::Rewarded).seconds = kRewardedSeconds;
}

LocalAdNetwork::~LocalAdNetwork() {
    // The load timers capture this, so they must be ended before the network goes.
    for (auto& u : mUnits) u.pending.Dispose();
}

void LocalAdNetwork::InitializeSdk(std::function<void()> onInitialized) {
    mEng.RunAtEndOfFrame([this, onInitialized = std::move(onInitialized)] {
        // Set before the callback, so code run from it already sees IsInitialized as true.
        mInitialized = true;
        if (onInitialized) onInitialized();
    });
}

AdInfo LocalAdNetwork::Info(AdFormat format) const {
    AdInfo info;
    info.adUnitIdentifier = Unit(format).id;
    info.adFormat = FormatName(format);
    info.revenue = mRevenue;
    return info;
}

void LocalAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
    UnitState& u = Unit(format);
    u.id = adUnitId;
    ++u.loads;
    // A new load replaces the one still waiting: loads at 0 and 0.3 seconds give a single answer,
    // at 0.8, though both are counted in loads.
    u.pending.Dispose();
    u.pending = rx::Timer(kLoadSeconds).Subscribe([this, format](rx::Unit) {
        UnitState& unit = Unit(format);
        // The fill is read when the timer fires, so a change made during the wait still counts.
        // ShowFails takes the loaded path below and fails only in ShowAd.
        if (unit.fill == Fill::Empty) {
            unit.ready = false;
            if (unit.callbacks.onLoadFailed) unit.callbacks.onLoadFailed({204, "No Fill"});
            return;
        }
        unit.ready = true;
        if (unit.callbacks.onLoaded) unit.callbacks.onLoaded(Info(format));
    });
}

void LocalAdNetwork::PayImpression(AdFormat format) {
    const UnitState& u = Unit(format);
    if (u.callbacks.onRevenuePaid) u.callbacks.onRevenuePaid(Info(format));
}

void LocalAdNetwork::ShowAd(AdFormat format, const std::string& adUnitId) {
    UnitState& u = Unit(format);
    if (!u.ready || u.showing || format == AdFormat::Banner) return;
    u.id = adUnitId;
    // One load is good for one show, even a failed one; the next show needs a new LoadAd.
    u.ready = false;
    if (u.fill == Fill::ShowFails || !mPresenter) {
        // The failure is reported at the end of the frame, so the caller's code after ShowAd runs
        // before its failure callback.
        mEng.RunAtEndOfFrame([this, format] {
            const UnitState& unit = Unit(format);
            if (unit.callbacks.onDisplayFailed) unit.callbacks.onDisplayFailed({-23, "Display failed"}, Info(format));
        });
        return;
    }
    // Set before the presenter is called, because ReportClicked and ReportClosed ignore a format
    // that is not showing.
    u.showing = true;
    mPresenter->ShowFullscreen(format, u.seconds);
    if (u.callbacks.onDisplayed) u.callbacks.onDisplayed(Info(format));
    PayImpression(format);
}

void LocalAdNetwork::ReportClicked(AdFormat format) {
    const UnitState& u = Unit(format);
    if (u.showing && u.callbacks.onClicked) u.callbacks.onClicked(Info(format));
}

void LocalAdNetwork::ReportClosed(AdFormat format, bool watchedToEnd) {
    UnitState& u = Unit(format);
    if (!u.showing) return;
    // Cleared before the callbacks, so a second close report for the same ad cannot pay the reward
    // twice.
    u.showing = false;
    const AdInfo info = Info(format);
    // The reward comes before onHidden, so a listener can settle it by the time the ad is reported
    // gone.
    if (format == AdFormat::Rewarded && watchedToEnd && u.callbacks.onRewardReceived) u.callbacks.onRewardReceived(info);
    if (u.callbacks.onHidden) u.callbacks.onHidden(info);
}

void LocalAdNetwork::SetLocalExtraParameter(AdFormat format, const std::string& key, const std::string& value) {
    Unit(format).extras[key] = value;
}

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, float width, float height) {
    Unit(AdFormat::Banner).id = adUnitId;
    mBannerCreated = true;
    mBannerWidth = width;
    mBannerHeight = height;
}

void LocalAdNetwork::ShowBanner() {
    // Repeated calls while the banner is up stop here, so revenue is paid once per change from
    // hidden to visible.
    if (!mBannerCreated || mBannerVisible) return;
    // An empty banner unit shows nothing.
    if (Unit(AdFormat::Banner).fill != Fill::Loaded) return;
    mBannerVisible = true;
    if (mPresenter) mPresenter->SetBanner(true, mBannerWidth, mBannerHeight);
    PayImpression(AdFormat::Banner);
}

void LocalAdNetwork::HideBanner() {
    if (!mBannerVisible) return;
    mBannerVisible = false;
    if (mPresenter) mPresenter->SetBanner(false, mBannerWidth, mBannerHeight);
}

void LocalAdNetwork::ShowCmpForExistingUser(std::function<void(bool error)> done) {
    if (!mPresenter) {
        // With no presenter the error is reported at once, inside this call; otherwise done waits
        // for the player's answer.
        if (done) done(true);
        return;
    }
    mPresenter->ShowConsentFlow([done = std::move(done)] {
        if (done) done(false);
    });
}

// ---- header bidding

void LocalBidder::Initialize(const std::string&, const std::string&) { mInitialized = true; }

void LocalBidder::RequestVideo(int width, int height, const std::string& slotId, OnResponse ok, OnError fail) {
    Request("video", width, height, slotId, std::move(ok), std::move(fail));
}

void LocalBidder::RequestBanner(int width, int height, const std::string& slotId, OnResponse ok, OnError fail) {
    Request("banner", width, height, slotId, std::move(ok), std::move(fail));
}

void LocalBidder::Request(const char* kind, int width, int height, const std::string& slotId, OnResponse ok,
                          OnError fail) {
    ++mRequests;
    // Settled when the request is made: calling Initialize later in the same frame does not turn
    // this one into a bid. Refused requests still count in mRequests.
    const bool answered = mInitialized && !slotId.empty();
    // A 320 by 480 video request gives "local-bid:video:320x480".
    std::string response = std::string("local-bid:") + kind + ":" + std::to_string(width) + "x" + std::to_string(height);
    // Captures copies and not this, so the answer does not depend on the bidder's state when the
    // frame ends.
    mEng.RunAtEndOfFrame([answered, response, ok = std::move(ok), fail = std::move(fail)] {
        if (answered) {
            if (ok) ok(response);
        } else if (fail) {
            fail({1, "no bid: the slot is not configured"});
        }
    });
}

}  // namespace ads
