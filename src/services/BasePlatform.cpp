#include "BasePlatform.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "frame/LogManager.h"
#include "frame/SingletonRegistry.h"
#include "platform/engine/Engine.h"

namespace Quendra {

std::unique_ptr<BasePlatform> BasePlatform::instance;

BasePlatform* BasePlatform::Instance() {
    if (!instance) {
        instance = std::make_unique<BasePlatform>();
        SingletonRegistry::Add([] { instance.reset(); });
    }
    instance->Init();
    return instance.get();
}

void BasePlatform::Init() { LogManager::Log("BasePlatform Init..."); }

std::string BasePlatform::GetPlatformName() { return "Android"; }

bool BasePlatform::IsNotchScreen() { return false; }

float BasePlatform::GetBottomNaviHeight() { return 0.0f; }

std::int64_t BasePlatform::LocalNowTicks() {
    constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000LL;
    auto& clock = engine::Engine::Current().clock();
    const double utc = clock.UtcNow();
    const double local = utc + static_cast<double>(engine::Clock::LocalOffsetAt(clock.UtcNowSeconds()));
    return kTicksAtUnixEpoch + static_cast<std::int64_t>(std::floor(local * 1e7));
}

std::string BasePlatform::MakeUdid(const std::array<std::uint8_t, 16>& guid, std::int64_t localTicks) {
    // Unsigned arithmetic: the product and the difference wrap around in 64 bits.
    std::uint64_t p = 1;
    for (std::uint8_t b : guid) p *= static_cast<std::uint64_t>(b) + 1;
    const std::uint64_t id = p - static_cast<std::uint64_t>(localTicks);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(id));
    return buf;
}

std::string BasePlatform::GetUdid() {
    // A GUID is meant to differ between devices, so it comes from the system's random device; a run
    // seeded on purpose makes the same player every time (id, A/B groups and boards repeat).
    const bool seeded = engine::Engine::HasCurrent() && engine::Engine::Current().seeded();
    static std::random_device device;
    std::array<std::uint8_t, 16> guid{};
    for (std::size_t i = 0; i < guid.size(); i += 4) {
        const std::uint32_t r = seeded ? static_cast<std::uint32_t>(engine::Engine::Current().random()()) : device();
        for (std::size_t k = 0; k < 4; ++k) guid[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    return MakeUdid(guid, seeded ? 0 : LocalNowTicks());
}

}  // namespace Quendra
