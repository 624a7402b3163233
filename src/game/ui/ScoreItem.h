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
    // Its flight in world units: it starts under the pair it scored, rises back onto it while growing,
    // holds, and drifts less than half a row while fading out, so it never covers the rows above.
    static constexpr float RISE = 0.6f;
    static constexpr float DRIFT = 0.35f;
    static constexpr float GROWTH = 1.3f;

    // Fades in while rising and growing, holds, drifts on while fading out, then hands itself to onDone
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
