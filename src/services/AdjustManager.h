#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/Singleton.h"

namespace Parlow::Scripts {

// The attribution relay: starts the attribution service and sends attribution events by event token.
// The app token and the event tokens are account settings; they are checked for their form and never
// logged or written anywhere.
class AdjustManager : public Quendra::Singleton<AdjustManager> {
public:
    static constexpr const char* APP_TOKEN_SETTING = "adjust_app_token";

    // Reads the tokens, starts the service (only with a well-formed app token), then the advertisements.
    void Init() override;
    // Only the first token is used; `param` is the flat callback-parameter list, key and value alternating.
    void TrackEvent(const std::string& googleEventTokens, const std::string& amazonEventToken,
                    const std::string& iOSEventToken, const std::optional<std::vector<std::string>>& param);
    void TrackEvent(const std::string& eventToken);
    void GetAdjustAttributionInfo() {}
    void AttributionChangedDelegate(const std::string&) {}

    // The token of an attributed catalogue event ("StartNewGame", ...), read at Init; "" when it is not
    // set or not of the token's form.
    std::string EventToken(const std::string& eventName) const;
    // The settings key of an attributed event's token.
    static std::string EventTokenSetting(const std::string& eventName);
    // The nine attributed events.
    static const std::vector<std::string>& AttributedEvents();

private:
    friend class Quendra::Singleton<AdjustManager>;
    AdjustManager() = default;
    // The catalogue event a token was configured for: what the local record names instead of the token.
    std::string LabelOf(const std::string& token) const;

    std::string mAppToken;
    std::map<std::string, std::string> mEventTokens;  // event name -> token
};

}  // namespace Parlow::Scripts
