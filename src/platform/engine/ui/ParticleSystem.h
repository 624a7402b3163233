#pragma once
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"

namespace engine {

// Something drawn outside the canvas flow, sorted against canvases by its own layer and order.
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    int sortingLayerIndex() const;
};

// One live particle, in the local space of its system's object.
struct Particle {
    Vector2 position;
    float size = 0;
    Color color;
};

// A simple effect: bursts of particles flying out from the object's origin, emitted at the start of
// every cycle of `duration` seconds. Particles are derived from the burst description and the elapsed
// time, so the same frame always shows the same particles.
class ParticleSystem : public Renderer {
public:
    ENGINE_COMPONENT(ParticleSystem)

    struct Burst {
        int count = 10;
        float speed = 100;       // local units per second
        float lifetime = 1;      // seconds
        float size = 20;         // local units
        float endSize = -1;      // size at the end of life; negative = same as size
        Color color = Color::White();
        bool fadeOut = true;     // alpha falls to 0 over the lifetime
        SpritePtr sprite;        // null = a round dot
        float direction = 90;    // degrees, 0 = +x, 90 = up
        float spread = 360;      // degrees around the direction
        float gravity = 0;       // local units per second squared, downwards
    };

    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    float startDelay = 0;
    float simulationSpeed = 1;
    Burst burst;

    void Play();
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    bool isPlaying() const { return mPlaying; }
    // Playing, or particles still alive.
    bool IsAlive() const;
    // Seconds since Play.
    float time() const { return mTime; }
    std::vector<Particle> Particles() const;

    void Start() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

private:
    template <class F>
    void ForEachLiveBurst(F&& fn) const;

    bool mPlaying = false;
    bool mToldByCode = false;  // Play or Stop was called, so playOnAwake no longer applies
    float mTime = 0;
    float mEmitEnd = -1;    // bursts after this time are not emitted (none before the first Play)
    float mClearedAt = -1;  // bursts at or before this time were cleared
};

}  // namespace engine
