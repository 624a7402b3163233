/*
 * Works out an effect's particles from elapsed time instead of storing them one by one. Update
 * advances the clock, while Play, Stop and Clear only move the marks that bound which bursts
 * count. ForEachLiveBurst turns clock and marks into burst ages, and both IsAlive and Particles
 * are built on it, so they agree on what is alive.
 */
#include "platform/engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {

int Renderer::sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName); }

void ParticleSystem::Play() {
    mToldByCode = true;
    if (mPlaying) return;
    mPlaying = true;
    mTime = 0;
    mEmitEnd = std::numeric_limits<float>::infinity();
    // Back below zero, because a burst is dropped when its time is at or before this mark; with 0
    // here the first burst of an undelayed system would vanish.
    mClearedAt = -1;
}

void ParticleSystem::Stop(bool clear) {
    mToldByCode = true;
    if (mPlaying) {
        mPlaying = false;
        mEmitEnd = mTime;
    }
    if (clear) Clear();
}

void ParticleSystem::Clear() { mClearedAt = mTime; }

template <class F>
void ParticleSystem::ForEachLiveBurst(F&& fn) const {
    if (burst.count <= 0 || burst.lifetime <= 0) return;
    float cycle = std::max(duration, 0.01f);
    float lastEmit = std::min(mTime, mEmitEnd);
    if (lastEmit < startDelay) return;
    int kMax = loop ? static_cast<int>(std::floor((lastEmit - startDelay) / cycle)) : 0;
    int kMin = loop ? std::max(0, static_cast<int>(std::floor((mTime - burst.lifetime - startDelay) / cycle))) : 0;
    // With cycle 1, lifetime 2.5, no delay and time 5.2, k runs from 2 to 5. The burst at 2 has
    // age 3.2 and is dropped below; those at 3, 4 and 5 live.
    for (int k = kMin; k <= kMax; ++k) {
        float at = startDelay + k * cycle;
        if (at <= mClearedAt || at > lastEmit) continue;
        float age = mTime - at;
        if (age < 0 || age >= burst.lifetime) continue;
        fn(age);
    }
}

bool ParticleSystem::IsAlive() const {
    if (mPlaying) return true;
    bool any = false;
    ForEachLiveBurst([&](float) { any = true; });
    return any;
}

std::vector<Particle> ParticleSystem::Particles() const {
    std::vector<Particle> out;
    ForEachLiveBurst([&](float age) {
        float life = age / burst.lifetime;
        float endSize = burst.endSize < 0 ? burst.size : burst.endSize;
        for (int i = 0; i < burst.count; ++i) {
            // A full circle divides by count so the last particle does not land on the first. A
            // narrower fan uses slice centres: 4 particles, spread 80 and direction 90 give 60,
            // 80, 100 and 120 degrees.
            float t = burst.spread >= 360 ? static_cast<float>(i) / burst.count : (i + 0.5f) / burst.count;
            float deg = burst.spread >= 360 ? burst.direction + 360 * t : burst.direction - burst.spread / 2 + burst.spread * t;
            float rad = deg * 0.017453292519943295f;
            Particle p;
            p.position = {std::cos(rad) * burst.speed * age, std::sin(rad) * burst.speed * age - 0.5f * burst.gravity * age * age};
            p.size = Mathf::Lerp(burst.size, endSize, life);
            p.color = burst.color;
            if (burst.fadeOut) p.color.a *= 1 - life;
            out.push_back(p);
        }
    });
    return out;
}

void ParticleSystem::Start() {
    if (playOnAwake && !mToldByCode) Play();
}

void ParticleSystem::Update() {
    // The clock keeps running after a stop until the last particle has died, since ages come from
    // it.
    if (!mPlaying && !IsAlive()) return;
    float speed = simulationSpeed > 0 ? simulationSpeed : 0;
    mTime += static_cast<float>(Engine::Current().time().deltaTime) * speed;
    if (mPlaying && !loop && mTime >= startDelay + duration) {
        mPlaying = false;
        mEmitEnd = startDelay + duration;
    }
}

}  // namespace engine
