#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tween.h"

namespace QuendraGame {

// One floating "+score" label over a clear.
class ScoreItem : public engine::Component {
public:
    ENGINE_COMPONENT(ScoreItem)

    engine::Text* scoreText = nullptr;

    // "+" and the score, cyan in the dark skin and blue in the light one.
    void Init(std::int32_t score);
    // Fades in while rising and growing, holds, rises on while fading out, then hands itself to onDone
    // (the pool). A second call restarts the flight.
    void PlayFlyAnim(std::function<void()> onDone = {});
    // Stops the flight where it is.
    void Stop();
    bool IsFlying() const { return mFly.IsActive(); }

    static void RegisterType();

private:
    tween::Sequence mFly;
};

}  // namespace QuendraGame
