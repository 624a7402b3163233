#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "FirebaseParameterWrapper.h"
#include "frame/MonoSingleton.h"

namespace Quendra {

// The analytics relay: named events with typed parameters go to the analytics service, held back
// until the service has answered its dependency check with "available".
class FirebaseManager : public MonoSingleton<FirebaseManager> {
public:
    ENGINE_COMPONENT(FirebaseManager)
    using Parameters = std::vector<Parlow::Scripts::Log::FirebaseParameterWrapper>;

    // Held back at most this many events; beyond it the oldest go.
    static constexpr std::size_t kMaxHeldEvents = 1000;
    // The status the local service answers its check with (0: available), so a run can see the relay
    // when the service never becomes ready.
    static constexpr const char* DEPENDENCY_STATUS_SETTING = "analytics_dependency_status";

    void Init() override;
    // Only the relay's own flush uses the bare form.
    void LogFirebaseEvent(const std::string& name);
    void LogFirebaseEvent(const std::string& name, Parameters mjParameters);
    // Sends what was held back, in arrival order, and forgets it.
    void SendSaveFirebaseLog();
    void RegisterCloudMessagingCallback() {}
    void RemoveCloundMessagingCallback() {}

    bool isFirebaseInitSucceed = false;

    // One held-back event: a bare name, or a name with its parameters.
    struct HeldEvent {
        std::string name;
        std::optional<Parameters> parameters;
    };
    const std::deque<HeldEvent>& HeldEvents() const { return mHeldEvents; }

    void Update() override;
    bool WantsUpdate() const override { return true; }

    // The answer of the dependency check, on the main thread.
    void OnDependencyAnswer(int status, int generation);

private:
    void Hold(HeldEvent event);
    static void Send(const std::string& name, const Parameters* params);

    // Both queues of the relay in one, so that a flush keeps the order in which events arrived.
    std::deque<HeldEvent> mHeldEvents;
    std::size_t mDroppedSinceReport = 0;
    int mCheckGeneration = 0;
};

}  // namespace Quendra
