#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/rx/Disposable.h"

namespace ads {

// No advertisement network exists on this machine. This one stands in for a mediation service with
// its shape: initialise, per ad unit load / is-ready / show with their callbacks, revenue per
// impression, a banner, a tablet query and a consent flow. Its fill per format is a knob (settings,
// script commands, tests); what it shows is drawn by the game through the Presenter, plainly marked
// as a stand-in. One per engine.
enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };
const char* FormatName(AdFormat format);  // "BANNER", "INTER", "REWARDED"

// What a load or a show does: loads and shows, loads nothing, or loads but fails to show.
enum class Fill { Loaded, Empty, ShowFails };
// "loaded", "empty", "show_fails"; false for any other text.
bool ParseFill(const std::string& text, Fill& fill);
const char* FillName(Fill fill);

struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName = "LocalStandIn";
    std::string adFormat;
    std::string placement;
    double revenue = 0;
};

struct ErrorInfo {
    int code = 0;
    std::string message;
};

// The callbacks of one format; each may be empty.
struct AdCallbacks {
    std::function<void(const AdInfo&)> onLoaded;
    std::function<void(const ErrorInfo&)> onLoadFailed;
    std::function<void(const ErrorInfo&, const AdInfo&)> onDisplayFailed;
    std::function<void(const AdInfo&)> onDisplayed;
    std::function<void(const AdInfo&)> onClicked;
    std::function<void(const AdInfo&)> onHidden;
    std::function<void(const AdInfo&)> onRewardReceived;
    std::function<void(const AdInfo&)> onRevenuePaid;
};

// Draws what the network shows. The game answers with ReportClicked and ReportClosed.
class Presenter {
public:
    virtual ~Presenter() = default;
    // A full-screen ad lasting `seconds` of game time.
    virtual void ShowFullscreen(AdFormat format, double seconds) = 0;
    // The banner strip at the bottom centre, `width` x `height` canvas units; hidden when !visible.
    virtual void SetBanner(bool visible, float width, float height) = 0;
    // The consent flow for an existing player; calls done when the player has answered.
    virtual void ShowConsentFlow(std::function<void()> done) = 0;
};

class LocalAdNetwork {
public:
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kRewardedSeconds = 5;
    static constexpr double kInterstitialSeconds = 3;

    explicit LocalAdNetwork(engine::Engine& eng);
    ~LocalAdNetwork();
    static LocalAdNetwork& Of(engine::Engine& eng = engine::Engine::Current()) { return eng.Service<LocalAdNetwork>(); }

    void SetSdkKey(const std::string& key) { mHasSdkKey = !key.empty(); }
    // Reports itself initialised at the end of a frame, never inside the call.
    void InitializeSdk(std::function<void()> onInitialized);
    bool IsInitialized() const { return mInitialized; }

    void SetCallbacks(AdFormat format, AdCallbacks callbacks) { Unit(format).callbacks = std::move(callbacks); }
    // Answers loaded or load failed after kLoadSeconds of game time.
    void LoadAd(AdFormat format, const std::string& adUnitId);
    bool IsAdReady(AdFormat format) const { return Unit(format).ready; }
    // Only a ready ad shows; anything else is ignored.
    void ShowAd(AdFormat format, const std::string& adUnitId);
    // A local extra of an ad unit: its text form is kept (tests read it).
    void SetLocalExtraParameter(AdFormat format, const std::string& key, const std::string& value);
    const std::map<std::string, std::string>& LocalExtras(AdFormat format) const { return Unit(format).extras; }

    // Banner
    void CreateBanner(const std::string& adUnitId, float width, float height);
    void ShowBanner();
    void HideBanner();
    bool BannerVisible() const { return mBannerVisible; }

    bool IsTablet() const { return mTablet; }
    bool ConsentFlowGeographyIsGdpr() const { return mGdpr; }
    void ShowCmpForExistingUser(std::function<void(bool error)> done);

    // From the presenter.
    void ReportClicked(AdFormat format);
    // `watchedToEnd`: the countdown ran out; a rewarded ad then pays before it hides.
    void ReportClosed(AdFormat format, bool watchedToEnd);

    // Knobs.
    void SetFill(AdFormat format, Fill fill) { Unit(format).fill = fill; }
    Fill GetFill(AdFormat format) const { return Unit(format).fill; }
    void SetRevenuePerImpression(double usd) { mRevenue = usd; }
    void SetTablet(bool tablet) { mTablet = tablet; }
    void SetGdprRegion(bool gdpr) { mGdpr = gdpr; }
    void SetPresenter(Presenter* presenter) { mPresenter = presenter; }
    Presenter* GetPresenter() const { return mPresenter; }
    void SetFullscreenSeconds(AdFormat format, double seconds) { Unit(format).seconds = seconds; }

    // What was asked of it, for tests and scripts.
    int LoadRequests(AdFormat format) const { return Unit(format).loads; }
    bool IsShowing(AdFormat format) const { return Unit(format).showing; }

private:
    struct UnitState {
        std::string id;
        Fill fill = Fill::Loaded;
        bool ready = false;
        bool showing = false;
        int loads = 0;
        double seconds = 0;
        std::map<std::string, std::string> extras;
        AdCallbacks callbacks;
        rx::Subscription pending;
    };
    UnitState& Unit(AdFormat f) { return mUnits[static_cast<std::size_t>(f)]; }
    const UnitState& Unit(AdFormat f) const { return mUnits[static_cast<std::size_t>(f)]; }
    AdInfo Info(AdFormat format) const;
    void PayImpression(AdFormat format);

    engine::Engine& mEng;
    std::array<UnitState, 3> mUnits;
    bool mInitialized = false;
    bool mHasSdkKey = false;
    bool mBannerCreated = false;
    bool mBannerVisible = false;
    float mBannerWidth = 0, mBannerHeight = 0;
    double mRevenue = 0;
    bool mTablet = false;
    bool mGdpr = false;
    Presenter* mPresenter = nullptr;
};

// Stands in for the header-bidding service: a bid request by size and slot answers, at the end of a
// frame, with a response when the slot is set and an error otherwise.
class LocalBidder {
public:
    explicit LocalBidder(engine::Engine& eng) : mEng(eng) {}
    static LocalBidder& Of(engine::Engine& eng = engine::Engine::Current()) { return eng.Service<LocalBidder>(); }

    void Initialize(const std::string& appId, const std::string& adNetwork);
    using OnResponse = std::function<void(const std::string& response)>;
    using OnError = std::function<void(const ErrorInfo& error)>;
    void RequestVideo(int width, int height, const std::string& slotId, OnResponse ok, OnError fail);
    void RequestBanner(int width, int height, const std::string& slotId, OnResponse ok, OnError fail);
    int Requests() const { return mRequests; }

private:
    void Request(const char* kind, int width, int height, const std::string& slotId, OnResponse ok, OnError fail);
    engine::Engine& mEng;
    bool mInitialized = false;
    int mRequests = 0;
};

}  // namespace ads
