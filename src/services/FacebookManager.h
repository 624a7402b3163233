#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/MonoSingleton.h"
#include "platform/analytics/JsonLine.h"

namespace Quendra {

// The social-network relay: activates the app with the social service and relays its app events,
// holding them back while the service is not initialised; every activation (start and each resume)
// flushes what was held.
class FacebookManager : public MonoSingleton<FacebookManager> {
public:
    ENGINE_COMPONENT(FacebookManager)
    using Params = std::map<std::string, analytics::Value>;

    static constexpr std::size_t kMaxHeldEvents = 1000;

    struct FacebookEventData {
        std::string eventKey;
        float valueToSum = 0;
        std::optional<Params> param;
    };

    void Init() override;
    void ActivateFacebook();
    void FBLogEvent(const std::string& eventKey, float valueToSum, std::optional<Params> param = std::nullopt);
    void SendSaveFacebookEvent();

    std::vector<FacebookEventData> saveEventData;

    void Awake() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

private:
    // Init without the base call; also run when the application resumes.
    void StartService();

    std::size_t mDroppedSinceReport = 0;
};

}  // namespace Quendra
